// The bank: the bonus check, the special window's packs and its hand-over to the full window, the
// full window's packs, marks and title, the pages and arrows, the countdown, buying through the
// store, a player's road from the HUD to a bought pack, and the looks against the stored pictures.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/purchases.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/grid.h"
#include "engine/ui/sprite.h"
#include "offers/bank_windows.h"
#include "offers/reward_controller.h"
#include "save/user_controller.h"
#include "stock/bonus_item_resource.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/island_fixture.h"
#include "offer_scene.h"
#include "support/recording_camera_control.h"
#include "support/ui_tap.h"
#include "ui/no_internet_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// Lies 100000 s before the dated bonus of the config starts, so no bonus runs unless a test moves
// the clock or sets the time of a bonus level. It fits an int, which the stored preferences need.
constexpr std::int64_t kBankNow = 1'700'000'000;

// Six coin packs and six gem packs (the special window shows gem tiers 10, 20, 5 and coin tiers
// 2, 10, 5 in this key order), a bonus level of 24 hours and a dated bonus from level 5.
constexpr const char* kBankConfig = R"({
  "storage": {
    "2": {"type": "Material", "preview": "energy", "title": "Energy"},
    "3": {"type": "Material", "preview": "coins", "title": "Coins"},
    "5": {"type": "Material", "preview": "gems", "title": "Gems"},
    "223": {"type": "Coins", "view": "coins", "order": "1", "title": "Stack", "preview": "coins_01",
            "price": {"3": "2000"}, "extra": {"3": "500"}, "socialprice": {"Android": "2"}, "discount": "25"},
    "224": {"type": "Coins", "view": "coins", "order": "3", "title": "Bowl", "preview": "coins_03",
            "price": {"3": "12000"}, "extra": {"3": "3000"}, "socialprice": {"Android": "10"}, "discount": "25"},
    "225": {"type": "Coins", "view": "coins", "order": "2", "title": "Purse", "preview": "coins_02",
            "price": {"3": "5500"}, "extra": {"3": "1400"}, "socialprice": {"Android": "5"}, "discount": "25"},
    "226": {"type": "Coins", "view": "coins", "order": "4", "title": "Bag", "preview": "coins_04",
            "price": {"3": "26000"}, "extra": {"3": "6500"}, "socialprice": {"Android": "20"}, "discount": "25"},
    "227": {"type": "Coins", "view": "coins", "order": "5", "title": "Sack", "preview": "coins_05",
            "price": {"3": "70000"}, "extra": {"3": "17500"}, "socialprice": {"Android": "50"}, "discount": "25"},
    "228": {"type": "Coins", "view": "coins", "order": "6", "title": "Pot", "preview": "coins_06",
            "price": {"3": "150000"}, "extra": {"3": "37500"}, "socialprice": {"Android": "100"}, "discount": "25"},
    "229": {"type": "Reals", "view": "crystal", "order": "3", "title": "Pot", "preview": "crystal_03",
            "price": {"5": "120"}, "extra": {"5": "30"}, "socialprice": {"Android": "10"}, "discount": "25"},
    "230": {"type": "Reals", "view": "crystal", "order": "4", "title": "Sack", "preview": "crystal_04",
            "price": {"5": "260"}, "extra": {"5": "65"}, "socialprice": {"Android": "20"}, "discount": "25"},
    "231": {"type": "Reals", "view": "crystal", "order": "2", "title": "Bag", "preview": "crystal_02",
            "price": {"5": "55"}, "extra": {"5": "14"}, "socialprice": {"Android": "5"}, "discount": "25"},
    "232": {"type": "Reals", "view": "crystal", "order": "5", "title": "Purse", "preview": "crystal_05",
            "price": {"5": "700"}, "extra": {"5": "175"}, "socialprice": {"Android": "50"}, "discount": "30"},
    "233": {"type": "Reals", "view": "crystal", "order": "6", "title": "Bowl", "preview": "crystal_06",
            "price": {"5": "1500"}, "extra": {"5": "375"}, "socialprice": {"Android": "100"}, "discount": "40"},
    "234": {"type": "Reals", "view": "crystal", "order": "1", "title": "Handful", "preview": "crystal_01",
            "price": {"5": "30"}, "extra": {"5": "8"}, "socialprice": {"Android": "3"}, "discount": "25"}
  },
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 1000000}],
  "money": [{"enabled": "1", "duration": "24", "date_from": "1700100000", "date_to": "1700200000",
             "clevel": "5", "level": ["4"]}]
})";

// Gives the offer fixture the bank's config and a fixed start time. A test calls Load, changes the
// config if it needs to, and then opens the bank, since the windows build their packs from the
// config as it stands at that point.
class BankTest : public OfferWindowTest {
 protected:
  BankTest() : OfferWindowTest(kBankConfig, kBankNow) {}
  void SetUp() override {
    OfferWindowTest::SetUp();
    // The count of openings and the last currency are static and outlive a window, so they are
    // cleared here. Otherwise the expected counts would depend on which tests ran before.
    BankWindowSpecial::ForgetOpenings();
  }
  // A reference into the live config, so a test can alter one pack. The change must come before
  // the window opens.
  static json::object& Storage() { return App::jsonData().as_object()["storage"].as_object(); }
  static json::object& Money() { return App::jsonData().as_object()["money"].as_array()[0].as_object(); }
  BankWindowSpecial* special() { return wm->GetTyped<BankWindowSpecial>("BankWindowSpecial"); }
  BankWindow* full() { return wm->GetTyped<BankWindow>("BankWindow"); }
  // Opens the bank on PAGE and runs the opening and the hand-over.
  BankWindow* Open(const std::string& page) {
    // Show starts with the special window, which passes on to the full one within the next frames.
    // That is why the full window is returned, and callers reach the special one through
    // special().
    BankWindowSpecial::Show(page);
    RunFrames(3);
    RunSeconds(0.6);  // the pages come to rest
    return full();
  }
  // The packs of one currency in the order the window made them. Laid gives the order on the
  // screen, which can differ.
  static std::vector<std::string> Ids(const std::vector<BankItemBase*>& items, bool gems) {
    std::vector<std::string> out;
    for (BankItemBase* i : items)
      if (i->isGems() == gems) out.push_back(i->id);
    return out;
  }
  // The ids of GRID's items in the order the grid lays them out.
  static std::vector<std::string> Laid(eng::GameObject* grid) {
    std::vector<std::string> out;
    // Goes through the grid's own child list, so the result reflects its sorting. Children that
    // are no packs are left out.
    for (eng::GameObject* go : grid->GetComponent<eng::ui::Grid>()->GetChildList())
      if (auto* item = go->GetComponent<BankItemBase>()) out.push_back(item->id);
    return out;
  }
  template <class Item>
  static Item* ItemOf(BankWindowBase* w, const std::string& id) {
    // Takes the first pack with the id. The result is null both when there is none and when the
    // pack is not of the asked kind, so asking the full window for a BankItemSpecial finds
    // nothing.
    for (BankItemBase* i : w->bankItems)
      if (i->id == id) return dynamic_cast<Item*>(i);
    return nullptr;
  }
  // Reads the count from the saved user record and not from the live stock. A result of -1 means
  // that nothing is saved for the item, which keeps that apart from a saved 0.
  static int SavedCount(int sid) {
    const auto doc = eng::json::parse(eng::Prefs::GetString("User", "{}"));
    const json::value* v = doc ? eng::json::path(*doc, {"stock", std::to_string(sid)}) : nullptr;
    return v ? int(eng::json::asInt64(*v)) : -1;
  }
  // A bonus level lasts 24 hours, so 3600 leaves 82800 s of it, 86395 leaves 5 and 86400 leaves
  // none.
  void BonusLevelSecondsAgo(std::int64_t s) { eng::Prefs::SetInt("TimeWhenBonusLevelTake", int(kBankNow - s)); }
};

// ---- the bonus ----

TEST(BankBonus, LevelBonusAndDatedBonusAtTheirEnds) {
  constexpr std::int64_t now = 1'000'000;
  struct Case {
    const char* what;
    const char* money;
    std::int64_t taken;
    int level;
    bool show, afterLevel;
    std::int32_t left;
  };
  // Around the test's present of 1000000 this dated bonus began 1000 s ago and has 3600 s to go,
  // for players from level 5.
  const std::string dated = R"("date_from": "999000", "date_to": "1003600", "clevel": "5")";
  const std::string on = R"({"enabled": "1", "duration": "24", )" + dated + "}";
  const std::string off = R"({"enabled": "0", "duration": "24", )" + dated + "}";
  const std::string later = R"({"enabled": "1", "duration": "24", "date_from": "1000000", "date_to": "1003600", "clevel": "5"})";
  const std::string over = R"({"enabled": "1", "duration": "24", "date_from": "990000", "date_to": "1000000", "clevel": "5"})";
  // Both bonuses run in the first rows and the level bonus wins: 86400 - 3600 = 82800 s left, even
  // for a player of level 1, as clevel limits the dated bonus alone. At exactly 86400 s it is over
  // and the dated one takes its place.
  const Case cases[] = {
      {"a bonus level an hour ago", on.c_str(), now - 3600, 1, true, true, 82800},
      {"one second before its end", on.c_str(), now - 86399, 1, true, true, 1},
      {"at its end the dated bonus", on.c_str(), now - 86400, 5, true, false, 3600},
      {"at its end below clevel", on.c_str(), now - 86400, 4, false, false, 0},
      {"disabled: only the dated bonus", off.c_str(), now - 3600, 5, true, false, 3600},
      {"disabled below clevel", off.c_str(), now - 3600, 4, false, false, 0},
      {"at date_from", later.c_str(), 0, 9, false, false, 0},
      {"one second after date_from", later.c_str(), 1, 9, false, false, 0},
      {"at date_to", over.c_str(), 0, 9, false, false, 0},
      {"no money section", nullptr, now - 3600, 9, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The parsed value is kept in a local because Check gets a pointer to it. A row without a
    // money text passes null, which must give no bonus.
    const auto money = c.money ? eng::json::parse(c.money) : std::nullopt;
    const BankBonus b = BankBonus::Check(money ? &*money : nullptr, c.taken, now, c.level);
    EXPECT_EQ(b.show, c.show);
    EXPECT_EQ(b.afterLevel, c.afterLevel);
    // The time left counts only while a bonus is shown, so the 0 in the other rows is not
    // compared.
    if (c.show) EXPECT_EQ(b.leftTime, c.left);
  }
  // A second before the dated bonus ends, and the level bonus's end time.
  const auto m = eng::json::parse(off);
  // With the level bonus disabled, the dated one still shows in its last second: 1003600 - 1003599
  // = 1.
  EXPECT_EQ(BankBonus::Check(&*m, 0, 1003599, 5).leftTime, 1);
  EXPECT_EQ(BankBonus::Check(&*m, 0, 1003599, 5).endTime, 1003600);
  const auto withLevel = eng::json::parse(on);
  // The end is a point in time and not a duration: a bonus level at 500 ends at 500 + 86400 =
  // 86900, whatever the present is.
  EXPECT_EQ(BankBonus::Check(&*withLevel, 500, 600, 1).endTime, 500 + 86400);
}

// ---- what the items show ----

TEST(BankItem, FormattedCounts) {
  // Only the last three digits are split off, so 1234567 reads "1234 567" with no second gap.
  // Counts below 1000 get two leading spaces and larger ones a single space; 0 gives the spaces
  // alone, without a digit.
  const std::pair<int, const char*> cases[] = {
      {0, "  "}, {100, "  100"}, {1500, " 1 500"}, {999999, " 999 999"}, {1234567, " 1234 567"}, {5, "  5"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(BankItem::GetFormattedString(n), text) << n;
}

TEST(BankItem, StarsPerId) {
  struct Case {
    const char* id;
    bool stars, purple;
    float x, y;
  };
  // Purple marks the gem packs that have stars. Tier 2 has none in either currency, and the place
  // is then empty, not a star at 0, 0.
  const Case cases[] = {{"100_coins", true, false, -19.9f, 29.6f}, {"3_gems", true, true, -17.5f, 0},
                        {"10_gems", true, true, 6.7f, 30.1f},      {"5_coins", true, false, -3.4f, 41.7f},
                        {"2_coins", false, false, 0, 0},           {"2_gems", false, false, 0, 0}};
  for (const Case& c : cases) {
    const auto place = BankItemBase::StarOf(c.id);
    ASSERT_EQ(place.has_value(), c.stars) << c.id;
    // An expected absence has just been confirmed, and reading a place that is not there must be
    // avoided.
    if (!place) continue;
    EXPECT_EQ(place->purple, c.purple) << c.id;
    EXPECT_FLOAT_EQ(place->x, c.x) << c.id;
    EXPECT_FLOAT_EQ(place->y, c.y) << c.id;
  }
}

TEST(BankIAPItem, PackTypesAndPaths) {
  struct Case {
    int outSid;
    const char* tier;
    const char* type;  // "" for none
  };
  // A pack type needs both a currency (3 for coins, 5 for gems) and a tier sold in it. Tier 2
  // exists for coins but not for gems, tier 7 for neither, and an empty tier gives the empty type
  // as well.
  const Case cases[] = {{3, "2", "Coins2"}, {3, "100", "Coins100"}, {5, "3", "Gems3"}, {5, "100", "Gems100"},
                        {5, "2", ""},       {3, "7", ""},           {5, "", ""}};
  for (const Case& c : cases) {
    const BankIAPItem item("226", c.outSid, c.tier);
    EXPECT_EQ(item.GetIapType().Name(), c.type) << c.outSid << " " << c.tier;
  }
  // The store's name puts the tier first, "20_coins", the same form as the ids by which the window
  // tests find their packs.
  const BankIAPItem bag("226", 3, "20");
  EXPECT_EQ(bag.GetIapType().IapName(), "20_coins");
  EXPECT_EQ(bag.GetPath(), "storage/226/price");
  EXPECT_EQ(bag.GetSidPath(), "storage/226");
  EXPECT_EQ(bag.itemSid, BankItemSid::BagOfCoins);
}

// ---- the special window ----

TEST_F(BankTest, TheSpecialWindowShowsThreeTiersPerPageWithTheirRibbons) {
  Load();
  BankWindowSpecial* w = special();
  ASSERT_NE(w, nullptr);
  // Switched on directly, since Show would end in the hand-over to the full window, and the
  // special window's own contents are to be looked at here.
  w->gameObject()->SetActive(true);
  RunFrames(1);
  // Keys 229, 230 and 231 carry tiers 10, 20 and 5, which gives this order. The packs' "order"
  // values, 3, 4 and 2, would give another one.
  EXPECT_EQ(Ids(w->bankItems, true), (std::vector<std::string>{"10_gems", "20_gems", "5_gems"}))
      << "in key order; a gem pack of tier 50 is not shown";
  EXPECT_EQ(Ids(w->bankItems, false), (std::vector<std::string>{"2_coins", "10_coins", "5_coins"}));
  struct Look {
    const char* id;
    const char* name;
    const char* ribbon;
    const char* text;
    bool choice;
  };
  // Name and ribbon go by the place within a page, not by the tier: first A with Popular, second B
  // with Best buy, third C with Hot offer. The count starts again for each currency, so 2_coins is
  // an A too.
  const Look looks[] = {{"10_gems", "A", "BankPinkRibbon", "Popular", false},
                        {"20_gems", "B", "BankBlueRibbon", "Best buy", true},
                        {"5_gems", "C", "BankPinkRibbon", "Hot offer", false},
                        {"2_coins", "A", "BankPinkRibbon", "Popular", false}};
  for (const Look& l : looks) {
    SCOPED_TRACE(l.id);
    auto* item = ItemOf<BankItemSpecial>(w, l.id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->gameObject()->name(), l.name);
    EXPECT_EQ(item->ribbon->spriteName(), l.ribbon);
    EXPECT_EQ(item->ribbonLabel->text(), l.text);
    EXPECT_EQ(item->usersChoice->activeSelf(), l.choice);
    EXPECT_EQ(item->frame->activeSelf(), l.choice);
  }
  EXPECT_EQ(w->windowTitle->text(), "Bank");
  EXPECT_EQ(w->timerTitle->text(), "Bonus ends in:");
  EXPECT_EQ(w->timerTitle->fontSize(), 50) << "more than 9 characters";
  EXPECT_FALSE(w->arrows[1]->activeSelf()) << "the left arrow is hidden";
  auto* stack = ItemOf<BankItemSpecial>(w, "2_coins");
  EXPECT_EQ(stack->buttonSprite->spriteName(), "YellowBttnSliced");
  EXPECT_EQ(stack->currencySprite->spriteName(), "coins");
  // The text comes from the store; the config's own figure for this pack is a plain 2.
  EXPECT_EQ(stack->priceLabel->text(), "$1.99") << "the store's price";
  EXPECT_EQ(ItemOf<BankItemSpecial>(w, "10_gems")->currencySprite->spriteName(), "RubyIco");
  EXPECT_EQ(ItemOf<BankItemSpecial>(w, "10_gems")->buttonSprite->spriteName(), "BankGemBttn");
  RunSeconds(1);
  EXPECT_EQ(stack->starsMade, 0) << "a coin pack of tier 2 has no stars";
  w->CloseWindow();
}

TEST_F(BankTest, FourGemPacksOfTheShownTiersGetThreeRibbonsAndANineCharacterTitleIsLarge) {
  Load();
  // Turns the pack of tier 50, which the special window leaves out, into a second one of tier 10.
  // That makes four gem packs for three ribbons.
  Storage()["232"].as_object()["socialprice"].as_object()["Android"] = "10";
  // "Bonus in:" has exactly 9 characters, the longest title that still gets the large font of 65.
  // The longer default text drops to 50.
  Lang::SetTableFromJson(R"({"flash:1382952379996": "Bonus in:"})", "en");
  BankWindowSpecial* w = special();
  w->gameObject()->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(Ids(w->bankItems, true), (std::vector<std::string>{"10_gems", "20_gems", "5_gems", "10_gems"}));
  std::vector<std::string> names;
  for (BankItemBase* i : w->bankItems)
    if (i->isGems()) names.push_back(i->gameObject()->name());
  // Letters are given to the first three packs. The fourth, key 232, is still called by its order,
  // "5".
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "5"})) << "the fourth keeps its order's name";
  // Index 3 counts on the gem packs standing ahead of the coin packs in the list.
  EXPECT_FALSE(static_cast<BankItemSpecial*>(w->bankItems[3])->ribbon->gameObject()->activeSelf());
  EXPECT_EQ(w->timerTitle->fontSize(), 65);
  w->CloseWindow();
}

TEST_F(BankTest, PacksThatCannotBeShownAreLeftOut) {
  Load();
  // The view decides which page a pack belongs to, so one with an unknown view has no page to go
  // on. This takes out the coin pack of tier 10.
  Storage()["224"].as_object()["view"] = "gold";                          // neither coins nor crystal
  // A tier without a pack type could not be bought from the store. This takes out the former coin
  // pack of tier 20.
  Storage()["226"].as_object()["socialprice"].as_object()["Android"] = "7";  // no pack type
  BankWindow* w = Open("Coins");
  EXPECT_EQ(Ids(w->bankItems, false), (std::vector<std::string>{"2_coins", "5_coins", "50_coins", "100_coins"}));
  // The special window follows the same two rules on top of its own choice of tiers, so 2 and 5
  // are what is left of 2, 10 and 5.
  EXPECT_EQ(Ids(special()->bankItems, false), (std::vector<std::string>{"2_coins", "5_coins"}));
  w->CloseWindow();
}

TEST_F(BankTest, TheOpeningHandsOverToTheFullWindowOnThePageAsked) {
  // The first name is the page asked for, the second the view that comes up. A page that is
  // neither of the two currencies, such as Energy, falls back to the gems.
  const std::pair<const char*, const char*> cases[] = {{"Coins", "coins"}, {"Gems", "gems"}, {"Energy", "gems"}};
  Load();
  std::vector<std::string> short_;
  // The handler writes to a local by reference and the signal is static, so the token is kept and
  // the handler removed before the test ends.
  const auto token = BankWindowSpecial::ValuesNotEnough().Add([&](const std::string& c) { short_.push_back(c); });
  auto* camera = eng::Camera::main()->GetComponent<RecordingCameraControl>();
  for (const auto& [page, view] : cases) {
    SCOPED_TRACE(page);
    // Empties the record of the round before, so the switches read below belong to this opening.
    camera->switches.clear();
    BankWindow* w = Open(page);
    ASSERT_NE(w, nullptr);
    // The page is remembered as it was asked for: after Energy it stays "Energy", although the
    // view is that of the gems.
    EXPECT_EQ(BankWindowSpecial::lastCurrency, page);
    EXPECT_FALSE(special()->isShown()) << "the special window hands over";
    EXPECT_TRUE(w->isShown());
    EXPECT_EQ(w->currentView, view);
    EXPECT_EQ(special()->currentView, view);
    const bool gems = std::string(view) == "gems";
    // Each page shows one arrow, the one leading to the other page: index 0 goes right from the
    // gems to the coins, index 1 goes left back to the gems.
    EXPECT_EQ(w->arrows[0]->activeSelf(), gems) << "the right arrow on the gem page";
    EXPECT_EQ(w->arrows[1]->activeSelf(), !gems);
    ASSERT_FALSE(camera->switches.empty());
    EXPECT_TRUE(camera->switches.back()) << "the camera is off";
    // The special window must leave the list as it hands over. If it stayed there, closing the
    // full window would not free the camera.
    EXPECT_EQ(wm->openWindows.size(), 1u);
    w->CloseWindow();
    EXPECT_TRUE(wm->openWindows.empty());
    EXPECT_FALSE(camera->switches.back()) << "given back once no window is open";
  }
  // One opening for each Show; the hand-over to the full window does not count as another.
  EXPECT_EQ(BankWindowSpecial::opened, 3);
  BankWindowSpecial::ValuesNotEnough().Remove(token);
  EXPECT_EQ(short_, (std::vector<std::string>{"Coins", "Gems"})) << "raised for the two currencies only";
}

// ---- the full window ----

TEST_F(BankTest, TheFullWindowListsEveryPackInNameOrderWithItsMarks) {
  Load();
  BankWindow* w = Open("Gems");
  // Sorted by each pack's order and not by its config key. Key 234, the last in the config, has
  // order 1 and so comes first.
  EXPECT_EQ(Laid(w->realsGrid), (std::vector<std::string>{"3_gems", "5_gems", "10_gems", "20_gems", "50_gems", "100_gems"}));
  EXPECT_EQ(Laid(w->coinsGrid),
            (std::vector<std::string>{"2_coins", "5_coins", "10_coins", "20_coins", "50_coins", "100_coins"}));
  EXPECT_EQ(w->windowTitle->text(), "Bank");
  // At this time no bonus level has been taken and the dated bonus has not begun.
  EXPECT_FALSE(w->timer->activeSelf()) << "no bonus runs";
  for (BankItemBase* base : w->bankItems) {
    SCOPED_TRACE(base->id);
    auto* item = static_cast<BankItem*>(base);
    // The part of the id before the underscore, so "100_gems" gives "100". The marks depend on it
    // alone and are the same in both currencies.
    const std::string tier = base->id.substr(0, base->id.find('_'));
    EXPECT_EQ(item->usersChoice->activeSelf(), tier == "20");
    EXPECT_EQ(item->bestDeal->activeSelf(), tier == "100");
    EXPECT_FALSE(item->extraCountLabel->gameObject()->activeSelf());
    // The discount is hidden through its parent, so the label's own state would not tell whether
    // it can be seen.
    EXPECT_FALSE(item->discountLabel->gameObject()->parent()->activeSelf());
    EXPECT_FALSE(item->bonusLevelNow);
  }
  auto* bowl = ItemOf<BankItem>(w, "100_gems");
  EXPECT_EQ(bowl->countLabel->text(), " 1 500");
  // The texts are filled in even though no bonus runs and this label is hidden; a bonus only has
  // to show them.
  EXPECT_EQ(bowl->discountLabel->text(), "+40 %");
  EXPECT_EQ(bowl->bonusLabel->text(), "+375");
  EXPECT_EQ(bowl->currencySprite->spriteName(), "GemIco");
  EXPECT_EQ(ItemOf<BankItem>(w, "2_coins")->currencySprite->spriteName(), "CoinIco");
  // The place without a bonus. During one the picture moves to {42, 130, 0}, as the next test
  // checks.
  EXPECT_EQ(bowl->currencyObj->localPosition(), (eng::Vec3{35, 115, 0}));
  EXPECT_EQ(w->specBttnLabel->text(), "Top packs");
  w->CloseWindow();
}

TEST_F(BankTest, TheTitleAndTheBonusCountsFollowTheBonus) {
  struct Case {
    const char* what;
    std::int64_t bonusLevelAgo;  // -1: none
    std::int64_t now;
    const char* title;
    bool bonus;
  };
  // The second row's time lies between the two dates of the config, 1700100000 and 1700200000. The
  // third is at exactly 24 hours, where the level bonus has ended and the dated one has not begun.
  const Case cases[] = {
      {"a bonus level an hour ago", 3600, kBankNow, "Level bonus!", true},
      {"the dated bonus only", -1, 1'700'150'000, "Bank", true},
      {"the bonus over", 86400, kBankNow, "Bank", false},
  };
  Load();
  // The dated bonus starts at level 5, so a lower player would see no bonus in the second row.
  uc->userLevel = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No bonus level is written as time 0, so far back that its 24 hours are long over.
    eng::Prefs::SetInt("TimeWhenBonusLevelTake", c.bonusLevelAgo < 0 ? 0 : int(kBankNow - c.bonusLevelAgo));
    // Set before the bank opens, because the bonus is worked out at the opening.
    clock->serverTime = c.now;
    BankWindow* w = Open("Gems");
    // Only the level bonus changes the title. With the dated one the extra counts appear under the
    // plain title.
    EXPECT_EQ(w->windowTitle->text(), c.title);
    EXPECT_EQ(w->timer->activeSelf(), c.bonus);
    auto* pot = ItemOf<BankItem>(w, "10_gems");
    EXPECT_EQ(pot->extraCountLabel->gameObject()->activeSelf(), c.bonus);
    EXPECT_EQ(pot->discountLabel->gameObject()->parent()->activeSelf(), c.bonus);
    EXPECT_EQ(pot->bonusLevelNow, c.bonus);
    EXPECT_EQ(pot->usersChoice->activeSelf(), false);
    // The mark on tier 20 gives way while a bonus runs and returns once it is over.
    EXPECT_EQ(ItemOf<BankItem>(w, "20_gems")->usersChoice->activeSelf(), !c.bonus);
    // A plus sign before the formatted count: 30 is formatted with two leading spaces, which stay
    // in.
    if (c.bonus) EXPECT_EQ(pot->extraCountLabel->text(), "+  30");
    EXPECT_EQ(pot->currencyObj->localPosition(), c.bonus ? (eng::Vec3{42, 130, 0}) : (eng::Vec3{35, 115, 0}));
    w->CloseWindow();
  }
}

TEST_F(BankTest, TheSpecialVersionButtonReopensTheBankOnTheSamePage) {
  Load();
  BankWindow* w = Open("Coins");
  // Goes back through the special window, which hands over to the full one again. A few frames are
  // needed for the whole round trip.
  TapWidget(w->versionButton);
  RunFrames(4);
  EXPECT_TRUE(w->isShown());
  EXPECT_FALSE(special()->isShown());
  EXPECT_EQ(w->currentView, "coins");
  // The view is called "coins" and the page "Coins", so the button has to turn one into the other
  // for the bank to come back on the same page.
  EXPECT_EQ(BankWindowSpecial::lastCurrency, "Coins");
  EXPECT_EQ(wm->openWindows.size(), 1u);
  w->CloseWindow();
}

TEST_F(BankTest, ArrowsAndThePageStripChooseThePageAndOnlyThePageInFocusPlaysItsStars) {
  Load();
  BankWindow* w = Open("Gems");
  auto* gem = ItemOf<BankItem>(w, "10_gems");
  auto* coin = ItemOf<BankItem>(w, "10_coins");
  // Only the packs of the page in focus may play. The flag must change on both pages at each turn,
  // or stars would go on out of sight.
  EXPECT_TRUE(gem->play);
  EXPECT_FALSE(coin->play);
  TapWidget(w->arrows[0]);
  EXPECT_EQ(w->currentView, "coins");
  EXPECT_FALSE(gem->play);
  EXPECT_TRUE(coin->play);
  EXPECT_FALSE(w->arrows[0]->activeSelf());
  TapWidget(w->arrows[1]);
  EXPECT_EQ(w->currentView, "gems");
  // The strip's position decides the page: at -500 and below it is the coins, anything above it
  // the gems. The last entry, 0, leaves the gems in focus for the star count that follows.
  const std::pair<float, const char*> strip[] = {{-500, "coins"}, {-499.9f, "gems"}, {-660, "coins"}, {0, "gems"}};
  for (const auto& [x, view] : strip) {
    w->CheckArrow(x);
    EXPECT_EQ(w->currentView, view) << x;
  }
  const int before = gem->starsMade, coinBefore = coin->starsMade;
  // Longer than the longest pause of 6 s, so at least one star is due on the gem page whatever
  // pauses come up.
  RunSeconds(7);
  EXPECT_GT(gem->starsMade, before) << "a star every 3 to 6 seconds";
  EXPECT_EQ(coin->starsMade, coinBefore) << "the page out of focus plays none";
  w->CloseWindow();
}

TEST_F(BankTest, TheCountdownClosesTheBankWhenTheBonusEndsAndFollowsTheServerTime) {
  Load();
  // Leaves 5 of the 86400 seconds.
  BonusLevelSecondsAgo(86400 - 5);
  BankWindow* w = Open("Gems");
  EXPECT_EQ(w->leftTime, 4) << "the first second is shown at once";
  // Two seconds pass on the server while the window has counted only one. RefreshTime works out
  // the rest anew, 5 - 2 = 3, and does not simply take one off.
  clock->serverTime = kBankNow + 2;
  w->RefreshTime();
  EXPECT_EQ(w->leftTime, 3);
  // Less than the 3 s left, so the bank must still be open here; the 3 s that follow carry it past
  // 0.
  RunSeconds(1.5);
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(w->timerLabel->text(), TimeConverter::timeToString(w->leftTime));
  RunSeconds(3);
  EXPECT_FALSE(w->isShown()) << "closed at 0";
  EXPECT_FALSE(w->showBonus);
  EXPECT_TRUE(wm->openWindows.empty());
}

// ---- buying ----

TEST_F(BankTest, OnlyAPurchaseTheStoreReportsIsGranted) {
  using O = eng::platform::PurchaseOutcome;
  struct Case {
    const char* what;
    bool online;
    O outcome;
    int coins;
    bool asked;
  };
  // The last row would succeed at the store, so the missing connection alone must stop it, and
  // before the store is asked.
  const Case cases[] = {
      {"cancelled", true, O::Cancelled, 0, true},
      {"failed", true, O::Failed, 0, true},
      {"purchased", true, O::Purchased, 12000, true},
      {"offline", false, O::Purchased, 0, false},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    online = c.online;
    Store().SetOutcome(c.outcome);
    // A granted purchase writes its time here. The value is put back to 0 in each round, so that
    // the time of the purchase cannot be mistaken for a later one.
    eng::Prefs::SetInt("vip", 0);
    BankWindow* w = Open("Coins");
    const int before = stock->GetMaterialCount(Stock::COINS);
    // The store's record of calls runs on through the rounds, so the difference is checked and not
    // the total.
    const std::size_t buys = Store().Count("Buy");
    TapWidget(ItemOf<BankItem>(w, "10_coins")->buyButton);
    RunFrames(3);
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS) - before, c.coins);
    EXPECT_EQ(Store().Count("Buy") - buys, c.asked ? 1u : 0u);
    EXPECT_FALSE(w->isShown()) << "the bank closes";
    EXPECT_EQ(wm->noInternetWindow()->isShown(), !c.online);
    // The time of the purchase is noted only when coins were granted; a cancelled or failed one
    // leaves it at 0.
    EXPECT_EQ(eng::Prefs::GetInt("vip"), c.coins ? kBankNow : 0);
    if (c.coins) {
      // Keeps just what had been saved by now, so the count read next shows that the purchase did
      // not wait for a later save.
      store_->SimulateCrash();
      EXPECT_EQ(SavedCount(Stock::COINS), stock->GetMaterialCount(Stock::COINS)) << "saved at once";
    }
    // The window is switched off without being closed in the usual way, so the list of open
    // windows is emptied by hand. A window left in it would carry over into the next round.
    if (wm->noInternetWindow()->isShown()) wm->noInternetWindow()->gameObject()->SetActive(false);
    wm->openWindows.clear();
  }
}

TEST_F(BankTest, APackTheStoreDoesNotSellShowsNoPriceAndBuysNothing) {
  Load();
  // Load has already started the store with the full range. It is reset and the catalogue filled
  // again before the names are read, so that the store can start with one pack fewer.
  eng::Platform::Reset();
  IapPurchase::FillLocalCatalogue();
  std::vector<std::string> sold = IapExtensions::GetStaticTypes();
  // The bank still lists the pack, since its config is untouched; only the store no longer knows
  // it.
  std::erase(sold, std::string("5_coins"));
  Store().Init(sold, nullptr);
  RunFrames(2);
  BankWindow* w = Open("Coins");
  auto* purse = ItemOf<BankItem>(w, "5_coins");
  // The label stays empty and does not fall back to the config's own figure, 5.
  EXPECT_EQ(purse->priceLabel->text(), "");
  const std::size_t buys = Store().Count("Buy");
  const int before = stock->GetMaterialCount(Stock::COINS);
  // The button still takes the tap, so it is the purchase itself that must end without asking the
  // store.
  TapWidget(purse->buyButton);
  RunFrames(3);
  EXPECT_EQ(Store().Count("Buy"), buys);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), before);
}

// A player taps the HUD's gem counter, turns to the coins, buys a pack, during a bonus too.
TEST_F(BankTest, APlayerBuysCoinsFromTheHudsGemCounter) {
  Store().SetOutcome(eng::platform::PurchaseOutcome::Purchased);
  Load();
  for (const bool bonus : {false, true}) {
    SCOPED_TRACE(bonus ? "during a bonus" : "no bonus");
    // The second round runs on the same scene, with 23 hours of the level bonus left.
    if (bonus) BonusLevelSecondsAgo(3600);
    RunSeconds(0.5);  // the HUD settles
    eng::GameObject* gems = eng::FindObject("Gems");
    ASSERT_NE(gems, nullptr);
    TapWidget(gems);
    RunFrames(3);
    RunSeconds(0.6);
    // Counts on from round to round, as the fixture clears it once per test.
    EXPECT_EQ(BankWindowSpecial::opened, bonus ? 2 : 1) << "the gem counter opens the bank";
    BankWindow* w = full();
    ASSERT_TRUE(w && w->isShown());
    EXPECT_EQ(w->currentView, "gems");
    TapWidget(w->arrows[0]);
    RunSeconds(0.5);
    EXPECT_EQ(w->currentView, "coins");
    auto* bowl = ItemOf<BankItem>(w, "10_coins");
    EXPECT_EQ(bowl->countLabel->text(), " 12 000");
    EXPECT_EQ(bowl->extraCountLabel->gameObject()->activeSelf(), bonus);
    // The formatted 3000 brings one leading space, which gives "+ 3 000".
    if (bonus) EXPECT_EQ(bowl->extraCountLabel->text(), "+ 3 000");
    const int before = stock->GetMaterialCount(Stock::COINS);
    eng::Prefs::SetInt("vip", 0);
    TapWidget(bowl->buyButton);
    RunFrames(3);
    EXPECT_FALSE(w->isShown());
    EXPECT_TRUE(wm->openWindows.empty()) << "every window closes";
    // During the bonus the pack's extra is added to its price entry: 12000 + 3000 = 15000.
    EXPECT_EQ(stock->GetMaterialCount(Stock::COINS) - before, bonus ? 15000 : 12000);
    EXPECT_EQ(SavedCount(Stock::COINS), stock->GetMaterialCount(Stock::COINS));
    EXPECT_EQ(eng::Prefs::GetInt("vip"), kBankNow);
    RunSeconds(0.5);
    // Looked up half a second after the purchase, while the icons are still on their way to the
    // counter.
    const auto icons = eng::FindObjectsOfType<BonusItemResource>();
    EXPECT_TRUE(std::any_of(icons.begin(), icons.end(), [](const BonusItemResource* i) { return i->sid == Stock::COINS; }))
        << "coin icons drop and fly to the counter";
    // Lets the icons finish their flight before the next round uses the HUD again.
    RunSeconds(2);
  }
}

// ---- looks ----

TEST_F(BankTest, TheFullBankOnTheGemPage) {
  Load();
  Open("Gems");
  RunSeconds(1);
  ExpectFrameMatchesGolden("bank_full_gems", 720, 1280);
}

TEST_F(BankTest, TheFullBankOnTheCoinPageDuringABonus) {
  Load();
  // An hour into the level bonus, so the picture shows the extra counts, the discounts and the
  // countdown. The countdown's digits depend on the seconds run before the comparison.
  BonusLevelSecondsAgo(3600);
  BankWindow* w = Open("Coins");
  RunSeconds(1);
  // Stops here if the wrong page is up, which says more than a picture that does not match.
  ASSERT_EQ(w->currentView, "coins");
  ExpectFrameMatchesGolden("bank_full_coins_bonus", 720, 1280);
}

}  // namespace
}  // namespace sky::test
