// The timed offers as a new player meets them on the shipped game, through the pointer stream: the
// top panel's strip shows the built-in offers by their order, each with its countdown or its
// label; a tap on the welcome offer opens its window; once its day has gone it leaves the strip at
// the next evaluation, the level-up that brings the level-2 offer with its arrow; and a new start
// keeps the per-player offer's start. A pack served by the local server is bought through the
// local store from its promo window; the served premium sale opens on its character and sells its
// goods, and a served character offer opens the promo window on its panel. The served
// cross-promotion opens the other game's address and pays its coins once; the served big sale sells
// one of its packs. The pig sale opens on its panel and is bought with its bonus, and the offer for
// players who never paid leaves.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/platform/platform.h"
#include "engine/platform/url_opener.h"
#include "engine/store.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/character_panels.h"
#include "offers/offer_windows.h"
#include "offers/promo_window.h"
#include "offers/sales_manager.h"
#include "playthrough_fixture.h"
#include "stock/stock.h"
#include "tutorial/arrow_ui_tip.h"
#include "ui/hud_strip_items.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

class OffersInPlay : public PlaythroughTest {
 protected:
  static std::vector<SaleScrollItem*> Strip() {
    std::vector<SaleScrollItem*> out;
    TopPanel* top = TopPanel::instance();
    if (!top || !top->salesGrid) return out;
    top->salesGrid->Reposition();
    for (eng::GameObject* g : top->salesGrid->GetChildList())
      if (auto* s = g->GetComponent<SaleScrollItem>()) out.push_back(s);
    return out;
  }
  static SaleScrollItem* Icon(const std::string& key) {
    for (SaleScrollItem* s : Strip())
      if (SalesItem::OfferKey(s->sid, s->actType) == key) return s;
    return nullptr;
  }
  static std::vector<std::string> Keys() {
    std::vector<std::string> out;
    for (SaleScrollItem* s : Strip()) out.push_back(SalesItem::OfferKey(s->sid, s->actType));
    return out;
  }
};

TEST_F(OffersInPlay, TheStripShowsTheOffersTheirWindowsOpenAndTheyEndAndComeByTheirRules) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  ASSERT_TRUE(RunUntil([] { return SalesManager::instance()->loaded(); }, 10)) << "the offers are read";
  RunSeconds(1.5);
  // By "order", highest first: the energy festival (60), the welcome coins (50), the bakery sale
  // (35), the baker's basket of the open quest "2" (30) and the farmer's sets (25).
  ASSERT_EQ(Keys(), (std::vector<std::string>{"104_actions", "101_actions", "201_sales", "103_actions", "301_bulks"}));
  EXPECT_EQ(Icon("104_actions")->label->text(), "Offer!") << "months to run: the label";
  EXPECT_EQ(Icon("101_actions")->label->text().substr(0, 3), "23:") << "its day counts down";
  EXPECT_NE(Icon("201_sales")->label->text().find(" d"), std::string::npos) << "its days";
  Shot("offers_strip");

  SaleScrollItem* welcome = Icon("101_actions");
  Tap(ScreenOfWidget(welcome->gameObject()));
  RunSeconds(0.6);
  PromoWindow* promo = offer_windows::promoWindow();
  ASSERT_TRUE(promo && promo->isShown()) << "the offer's window opens";
  EXPECT_EQ(promo->saleId, "101");
  Shot("offers_promo_window");
  Tap(ScreenOfWidget(promo->closeButton));
  RunSeconds(0.6);
  EXPECT_FALSE(promo->isShown());
  const std::int64_t start = (*SalesManager::instance()->actionsArchive.Find("101"))->startTime;

  // The day passes; the level-up's evaluation drops the welcome offer and brings the level-2 one.
  UnixTime::instance()->serverTime += 24 * 3600 + 1;
  Stock::instance()->Add(Stock::EXP, 20, false);
  RunSeconds(0.5);
  ASSERT_TRUE(TakeLevelUp());
  RunSeconds(1);
  EXPECT_EQ(Icon("101_actions"), nullptr) << "its day is over";
  SaleScrollItem* gems = Icon("102_actions");
  ASSERT_NE(gems, nullptr) << "the level-2 offer";
  EXPECT_NE(gems->gameObject()->GetComponentInChildren<ArrowUITip>(true), nullptr) << "with its arrow";
  Shot("offers_level_two");

  ASSERT_TRUE(RestartGame());
  ASSERT_TRUE(RunUntil([] { return SalesManager::instance()->loaded(); }, 10));
  const auto* record = SalesManager::instance()->actionsArchive.Find("101");
  ASSERT_NE(record, nullptr) << "the ended offer keeps its record";
  EXPECT_EQ((*record)->startTime, start) << "a per-player offer keeps its start";
  // The new start reads the server's clock again, a day earlier than the one moved above: by it the
  // welcome offer's day still runs from the same start, and the level-2 offer with it.
  RunSeconds(1);
  EXPECT_NE(Icon("101_actions"), nullptr);
  EXPECT_NE(Icon("102_actions"), nullptr);
}


// ---- A timed pack bought for real money: the local server serves the built-in packs
// (assets/LocalServer), their icons show in the strip; a tap on one opens the promo window with its
// goods, its bonus and the store's price; a tap on buy goes through the local store, which confirms:
// the windows close, and the goods are in the stock and in the save. ----

namespace fs = std::filesystem;

class PromoInPlay : public OffersInPlay {
 protected:
  PromoInPlay() {
    dataDir_ = fs::temp_directory_path() / ("sky_promo_in_play_" + std::to_string(::getpid()));
    fs::create_directories(dataDir_);
    fs::copy_file(fs::path(SKY_SOURCE_DIR) / "assets/LocalServer/user_actions.json", dataDir_ / "user_actions.json",
                  fs::copy_options::overwrite_existing);
    serverArgs_ = {"--data", dataDir_.string()};
  }
  ~PromoInPlay() override {
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }
  fs::path dataDir_;
};

TEST_F(PromoInPlay, APackFromTheOfferStripIsBoughtThroughTheStoreAndItsGoodsAreKept) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  ASSERT_TRUE(RunUntil([] { return SalesManager::instance()->loaded() && Icon("112_actions"); }, 10))
      << "the served packs show in the strip";
  RunSeconds(1);
  for (const char* key : {"111_actions", "113_actions"}) EXPECT_NE(Icon(key), nullptr) << key;

  Tap(ScreenOfWidget(Icon("112_actions")->gameObject()));
  RunSeconds(1);
  PromoWindow* promo = offer_windows::promoWindow();
  ASSERT_TRUE(promo && promo->isShown()) << "the pack's window opens";
  ASSERT_EQ(promo->cards().size(), 3u) << "two goods and a bonus";
  EXPECT_TRUE(promo->cards()[2]->isBonus);
  EXPECT_EQ(promo->buyButtonLabel->text(), "$4.99");
  Shot("promo_window");

  const int gems = Held(Stock::GEMS), apples = Held(40), bread = Held(21);
  Tap(ScreenOfWidget(promo->buyButton));
  ASSERT_TRUE(RunUntil([&] { return Held(Stock::GEMS) == gems + 60; }, 5)) << "the store confirms";
  EXPECT_FALSE(promo->isShown());
  EXPECT_TRUE(WindowManager::instance()->openWindows.empty()) << "the purchase closes the windows";
  EXPECT_EQ(Held(40), apples + 10);
  EXPECT_EQ(Held(21), bread + 5) << "the bonus level's goods";
  const boost::json::value saved = SavedUser();
  EXPECT_EQ(StoredCount(saved, Stock::GEMS), gems + 60) << "saved with the purchase";
  EXPECT_EQ(StoredCount(saved, 21), bread + 5);
  RunSeconds(1);
  EXPECT_EQ(Icon("112_actions"), nullptr) << "a bought pack leaves the strip";
  Shot("promo_bought");
}

TEST_F(PromoInPlay, ThePremiumSaleSellsItsGoodsAndACharacterOfferOpensOnItsPanel) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  ASSERT_TRUE(RunUntil([] { return SalesManager::instance()->loaded() && Icon("121_actions"); }, 10))
      << "the served premium sale shows in the strip";
  RunSeconds(1);
  Tap(ScreenOfWidget(Icon("121_actions")->gameObject()));
  RunSeconds(1);
  PremiumSaleWindow* premium = offer_windows::premiumsaleWindow();
  ASSERT_TRUE(premium && premium->isShown()) << "the premium sale opens";
  EXPECT_FALSE(offer_windows::promoWindow()->isShown());
  EXPECT_EQ(premium->loadedSprite, "BigSprites/fury_master");
  EXPECT_TRUE(premium->persSrite->loaded());
  EXPECT_EQ(premium->titleDecorLabel->text(), "Bread") << "the last good's title";
  EXPECT_EQ(premium->buyButtonLabel->text(), "$9.99");
  Shot("premium_sale");

  const int coins = Held(Stock::COINS), gems = Held(Stock::GEMS), bread = Held(21);
  Tap(ScreenOfWidget(premium->buyButton));
  ASSERT_TRUE(RunUntil([&] { return Held(21) == bread + 25; }, 5)) << "the store confirms";
  EXPECT_EQ(Held(Stock::COINS), coins + 3000);
  EXPECT_EQ(Held(Stock::GEMS), gems + 80);
  EXPECT_FALSE(premium->isShown());
  RunSeconds(1);
  EXPECT_EQ(Icon("121_actions"), nullptr) << "the bought offer leaves the strip";

  ASSERT_NE(Icon("133_actions"), nullptr);
  Tap(ScreenOfWidget(Icon("133_actions")->gameObject()));
  RunSeconds(1);
  PromoWindow* promo = offer_windows::promoWindow();
  ASSERT_TRUE(promo && promo->isShown());
  auto* zerozazu = promo->uniqueWindowRoot->GetComponentInChildren<ZerozazuWindow>(true);
  ASSERT_NE(zerozazu, nullptr);
  EXPECT_TRUE(promo->uniqueWindow);
  EXPECT_TRUE(zerozazu->gameObject()->activeInHierarchy()) << "the promo window hosts its panel";
  EXPECT_GT(zerozazu->leftTime, 0);
  EXPECT_EQ(zerozazu->timer->text(), TimeConverter::timeToString(zerozazu->leftTime)) << "its countdown";
  Shot("promo_zerozazu");
}

// ---- The cross-promotion and the big sale as the local server serves them: only those two, so that
// both icons stand within the strip's clip. ----

class CrossPromoAndBigSaleInPlay : public PromoInPlay {
 protected:
  CrossPromoAndBigSaleInPlay() {
    std::ifstream in(fs::path(SKY_SOURCE_DIR) / "assets/LocalServer/user_actions.json");
    std::stringstream text;
    text << in.rdbuf();
    const boost::json::value all = boost::json::parse(text.str());
    boost::json::object served;
    served["actions"] = boost::json::object{{"141", all.at("actions").at("141")}};
    served["bigsale"] = all.at("bigsale");
    std::ofstream(dataDir_ / "user_actions.json") << boost::json::serialize(served);
  }
};

TEST_F(CrossPromoAndBigSaleInPlay, TheCrossPromotionPaysOnceAndTheBigSaleSellsOnePack) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  ASSERT_TRUE(RunUntil([] { return SalesManager::instance()->loaded() && Icon("141_actions") && Icon("51_bigsale"); }, 10))
      << "both show in the strip";
  RunSeconds(1);
  Tap(ScreenOfWidget(Icon("141_actions")->gameObject()));
  RunSeconds(1);
  CrossPromoRewardWindow* cross = offer_windows::crossPromoRewardWindow();
  ASSERT_TRUE(cross && cross->isShown()) << "the cross-promotion opens";
  EXPECT_EQ(cross->title->text(), "Visit Sunny Farmstead");
  EXPECT_EQ(cross->rewardCount->text(), "x35");
  EXPECT_EQ(cross->loadedSprite, "BigSprites/CrossPromoFarm_eng");
  EXPECT_TRUE(cross->leftTimePanel->activeSelf());
  Shot("cross_promo");

  const std::size_t opened = eng::Platform::LocalUrl()->Opened().size();
  const int coins = Held(Stock::COINS);
  Tap(ScreenOfWidget(cross->goButton));
  ASSERT_TRUE(RunUntil([&] { return !cross->isShown(); }, 3)) << "it closes after paying";
  ASSERT_EQ(eng::Platform::LocalUrl()->Opened().size(), opened + 1);
  EXPECT_EQ(eng::Platform::LocalUrl()->Opened().back(),
            "https://play.google.com/store/apps/details?id=com.example.sunnyfarmstead");
  EXPECT_EQ(Held(Stock::COINS), coins + 35);
  RunSeconds(1);
  EXPECT_EQ(Icon("141_actions"), nullptr) << "the paid offer leaves the strip";

  Tap(ScreenOfWidget(Icon("51_bigsale")->gameObject()));
  RunSeconds(1);
  BigsaleWindow* big = offer_windows::bigsaleWindow();
  ASSERT_TRUE(big && big->isShown()) << "the big sale opens";
  ASSERT_EQ(big->promotionItems.size(), 4u);
  EXPECT_EQ(big->loadedSprite, "BigSprites/dragon");
  EXPECT_EQ(big->promotionItems[1]->buyPriceLabel->text(), "$2.99");
  Shot("big_sale");
  const int coinsBefore = Held(Stock::COINS), gems = Held(Stock::GEMS), bread = Held(21);
  Tap(ScreenOfWidget(big->promotionItems[1]->buyButton));
  ASSERT_TRUE(RunUntil([&] { return Held(Stock::GEMS) == gems + 60; }, 5)) << "the store confirms";
  EXPECT_FALSE(big->isShown());
  EXPECT_EQ(Held(Stock::COINS), coinsBefore) << "only the bought pack's goods";
  EXPECT_EQ(Held(21), bread);
  EXPECT_EQ(StoredCount(SavedUser(), Stock::GEMS), gems + 60) << "saved with the purchase";
}

// ---- The pig sale: the local server serves the pig and the sheep offers alone, so that they lead
// the strip. ----

class PigSaleInPlay : public PromoInPlay {
 protected:
  PigSaleInPlay() {
    std::ifstream in(dataDir_ / "user_actions.json");
    std::stringstream text;
    text << in.rdbuf();
    boost::json::value served = boost::json::parse(text.str());
    boost::json::object only;
    for (const char* id : {"161", "162"}) only[id] = served.at("actions").at(id);
    served.as_object()["actions"] = only;
    std::ofstream(dataDir_ / "user_actions.json") << boost::json::serialize(served);
  }
};

TEST_F(PigSaleInPlay, ThePigSaleOpensOnItsPanelAndIsBoughtWithItsBonusAndTheNonPayersOfferLeaves) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  ASSERT_TRUE(RunUntil([] { return SalesManager::instance()->loaded() && Icon("161_actions"); }, 10))
      << "the served pig sale shows in the strip";
  RunSeconds(1);
  ASSERT_NE(Icon("162_actions"), nullptr) << "the sheep sale for players who never paid";
  EXPECT_EQ(eng::Prefs::GetInt("vip", 0), 0);

  Tap(ScreenOfWidget(Icon("161_actions")->gameObject()));
  RunSeconds(1);
  PromoWindow* promo = offer_windows::promoWindow();
  ASSERT_TRUE(promo && promo->isShown()) << "the pig sale's window opens";
  auto* pig = promo->uniqueWindowRoot->GetComponentInChildren<SalePigWindow>(true);
  ASSERT_NE(pig, nullptr);
  EXPECT_TRUE(promo->uniqueWindow);
  EXPECT_TRUE(pig->gameObject()->activeInHierarchy()) << "the promo window hosts the pig panel";
  EXPECT_TRUE(pig->picture->loaded());
  EXPECT_FLOAT_EQ(pig->picture->height(), 325);
  EXPECT_EQ(promo->buyButtonLabel->text(), "$2.99");
  Shot("promo_pig");

  const int piglets = Held(2207), coins = Held(Stock::COINS);
  Tap(ScreenOfWidget(promo->buyButton));
  ASSERT_TRUE(RunUntil([&] { return Held(2207) == piglets + 1; }, 5)) << "the store confirms";
  EXPECT_EQ(Held(Stock::COINS), coins + 2000 + 500) << "the goods and the bonus level's extra coins";
  EXPECT_FALSE(promo->isShown());
  EXPECT_TRUE(WindowManager::instance()->openWindows.empty()) << "the purchase closes the windows";
  EXPECT_GT(eng::Prefs::GetInt("vip", 0), 0) << "the time of the purchase";
  const boost::json::value saved = SavedUser();
  EXPECT_EQ(StoredCount(saved, 2207), piglets + 1) << "saved with the purchase";
  EXPECT_EQ(StoredCount(saved, Stock::COINS), coins + 2500);
  RunSeconds(1);
  EXPECT_EQ(Icon("161_actions"), nullptr) << "the bought sale leaves the strip";
  EXPECT_EQ(Icon("162_actions"), nullptr) << "a paying player is offered no sale for those who never paid";
  Shot("promo_pig_bought");
}


}  // namespace
}  // namespace sky::test
