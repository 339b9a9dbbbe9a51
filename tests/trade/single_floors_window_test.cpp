// The basket's window: the level bar and its items as the kicks stand, kicks by tap and by hold
// (faster and faster, stopped by the release, the material's end or the window's close), the
// purchase window when the wheat runs out, claims paying every reward, the time left, the help and
// the rating; and the window as a player sees it.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/lang.h"
#include "engine/engine.h"
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/scene.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "events/event_icon_manager.h"
#include "input/replace.h"
#include "events/game_rating_manager.h"
#include "kick_buildings/single_floors.h"
#include "kick_buildings/single_floors_window.h"
#include "offers/purchase_window.h"
#include "periphery/login_notice_window.h"
#include "progression/help_window.h"
#include "social/social_networking.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "support/golden.h"
#include "support/scratch.h"
#include "support/ui_tap.h"
#include "trade_fixture.h"
#include "ui/reward_button.h"
#include "ui/window_manager.h"

namespace sky {
void RegisterKickBuildingComponents();
}

namespace sky::test {
namespace {
namespace json = boost::json;
using SingleFloorsWindowSystem::ItemEffectType;

// With SetUp's clock at kT0 + 10 this leaves 990 s, or 16 min 30 s, which is where the "00:16:" of
// the time test comes from.
constexpr int kBasketEnd = kT0 + 1000;

// Baskets of wheat (10) with levels at 10, 20 and 30 kicks; level 2 pays 20 coins and 2 xp (its item
// shows the xp, the last entry). A kick pays one coin of "sfBonus". 940 timed and simple, 941
// permanent rating, 942 timed with days left, 943 of one level.
std::string BasketConfig() {
  // The fragment ends in a comma and a space because basket() pastes it straight before the next
  // key. In level 2 the reward order matters: "4" stands after "3", so the item shows the xp.
  const std::string levels = R"("levels": {"1": {"score": "10", "reward": {"3": "10"}, "preview": "coins"},
      "2": {"score": "20", "reward": {"3": "20", "4": "2"}, "preview": "experience"},
      "3": {"score": "30", "reward": {"5": "1"}, "preview": "gems"}}, )";
  // Both extra and lv are raw JSON members and must each end in ", ", since "rootMaterial" follows
  // them without a separator. An empty extra would also do.
  const auto basket = [&](const char* sid, const std::string& extra, const std::string& lv) {
    return "\"" + std::string(sid) + R"(": {"type": "SingleFloors", "title": "Basket", "area": {"w": "2", "h": "2"},
      "description": "storage:3175:description", "BSView": "single_basket", )" + lv + extra +
           R"("rootMaterial": "10", "bonus": "sfBonus", "IconView": "single_mark"})";
  };
  // The times are written as JSON strings. The start is kT0, so the clock set in SetUp already
  // lies inside the window.
  const auto window = [](int end) {
    return R"("tstartAndroid": ")" + std::to_string(kT0) + R"(", "tendAndroid": ")" + std::to_string(end) + R"(", )";
  };
  // 942 ends 3 days and 500 s after kT0. At kT0 + 10 that leaves 3 days and 490 s, so the label
  // has whole days to show.
  return "{" + basket("940", window(kBasketEnd), levels) + ", " + basket("941", R"("isTimer": "0", "fType": "1", )", levels) +
         ", " + basket("942", window(kT0 + 3 * 86400 + 500), levels) + ", " +
         basket("943", window(kBasketEnd), R"("levels": {"1": {"score": "2", "reward": {"3": "5"}}}, )") + "}";
}

// Builds an island whose storage also holds the test baskets, with the windows and managers that a
// kick or a claim touches. A test makes a basket with Basket(), opens it through Open() by the
// same click a player makes, then taps or holds widgets and reads the window, the basket and the
// stock.
class SingleFloorsWindowTest : public TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    RegisterKickBuildingComponents();
    json::value config = *eng::json::parse(kTradeConfig);
    const json::value baskets = *eng::json::parse(BasketConfig());
    // The baskets are merged into the shared trade configuration, and an entry with the same sid
    // would be replaced. The merged text is registered before LoadIsland, so the island is loaded
    // with the baskets known.
    for (const auto& [sid, entry] : baskets.as_object())
      config.as_object()["storage"].as_object()[sid] = entry;
    config.as_object()["storage"].as_object()["4"].as_object()["title"] = "Experience";
    config.as_object()["storage"].as_object()["3"].as_object()["title"] = "Coins";
    eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
    // The shipped English table is loaded, so the expected "Collect", "Buy" and "Time left:" are
    // its texts. Rewording them in en.json means changing the expectations here too.
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/lang/en.json");
    std::stringstream text;
    text << in.rdbuf();
    Lang::SetTableFromJson(text.str(), "en");
    LoadIsland({{"tPhase", -1}, {"levels", 2}});
    // One item, count 1, probability 100 and one try make the bonus certain: each kick pays
    // exactly one coin. That lets the tests expect coins + 1 instead of a range.
    Treasures::instance()->treasures.UpdateData(*eng::json::parse(
        R"({"treasures": {"sfBonus": {"sfBonus": {"item": ["3"], "count": ["1"], "probability": ["100"], "try": ["1"]}}}})"));
    wm = AddWindows({"SingleFloorsWindow", "PurchaseWindow", "HelpWindow", "LoginNoticeWindow"});
    auto* icons = eng::GameObject::Create("EventIconManager")->AddComponent<EventIconManager>();
    icons->eventButton = eng::GameObject::Create("EventButton");
    icons->eventButton->AddComponent<RewardButton>();
    eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
    SetNow(kT0 + 10);
    // The record of openings is static and outlives a test. Without this reset the count of 1
    // expected after a single tap would include openings from earlier tests.
    PurchaseWindow::ForgetOpenings();
  }
  // Basket SID with CAPACITY kicks made and the claim flags LIST.
  SingleFloors* Basket(const std::string& sid, int capacity, std::vector<std::string> list = {"0", "0", "0"}) {
    // The record stores the number of claimed levels beside the flags, so it is derived from them
    // to keep the two in agreement. For example {"1", "0", "1"} gives 2.
    int claimed = 0;
    for (const std::string& f : list) claimed += f == "1";
    UnitData record(sid, 7, 4, 4, 1, claimed, 0, 0, {}, capacity, "Island1");
    // The list is moved away here, so it must have been counted before this line.
    record.formulaId = std::move(list);
    // The cast gives null when the restored object is not a SingleFloors.
    return dynamic_cast<SingleFloors*>(RestoreRecord(SingleFloors::kTypeName, record));
  }
  // Returns null when the click opened nothing or the window is not showing, so callers assert the
  // result before using it. The 0.6 s lets the opening animation end, so that later taps hit
  // widgets in their final places.
  SingleFloorsWindow* Open(SingleFloors* basket) {
    basket->Clicked();
    RunSeconds(0.6);  // scaled in
    auto* w = wm->GetTyped<SingleFloorsWindow>(SingleFloorsWindow::kTemplateName);
    return w && w->isShown() ? w : nullptr;
  }
  // The effects the level items show, "-" for none, e.g. "Enough Enough Actual".
  static std::string Effects(const SingleFloorsWindow* w) {
    // A space goes before every entry but the first, so the string has no space at either end and
    // can be compared whole with a case's text.
    std::string s;
    for (const auto& [key, item] : w->items)
      s += std::string(s.empty() ? "" : " ") +
           (item->effectShown ? SingleFloorsWindowSystem::ItemEffectTypeName(item->shownEffect) : "-");
    return s;
  }
  // Pointer events are in screen coordinates while widgets are placed in UI ones, hence the
  // conversion through the first UI root. The position is read at the moment of the call, so a
  // widget still moving would be missed later.
  static eng::Vec2 ScreenAt(eng::GameObject* widget) {
    return eng::ui::Root::all().front()->UiToScreen(eng::ui::Xform::of(widget).pos);
  }
  // Sends the Down phase alone and runs no frame. The caller decides how long the hold lasts by
  // the time it runs before Release, which uses the same pointer 0.
  static void Press(eng::GameObject* widget) {
    eng::Input::Push({0, eng::PointerPhase::Down, ScreenAt(widget)});
  }
  static void Release(eng::GameObject* widget) {
    eng::Input::Push({0, eng::PointerPhase::Up, ScreenAt(widget)});
  }
  // Without a top panel here the icons stay under the window, hidden with it.
  static int Icons() { return static_cast<int>(eng::FindObjectsOfType<CollectedItem>(true).size()); }
  WindowManager* wm = nullptr;
};

// Each case restores a basket at a given number of kicks and compares everything the window
// derives from it: type, count, bar, item effects and the buttons.
TEST_F(SingleFloorsWindowTest, TheBarTheCountAndTheItemsFollowTheKicks) {
  struct Case {
    const char* sid;
    int kicks;
    std::vector<std::string> claims;
    const char* count;
    // Simple baskets divide the bar by the 3 levels: at 25 kicks, two full thirds plus half a
    // third less 0.041 give about 0.792. The rating basket divides it by levels + 1: (2 + 0.5) / 4
    // = 0.625. At the last score both are full.
    float bar;
    const char* effects;
    // The simple basket loses its kick button at 30 of 30, while the rating basket keeps it at 30
    // and beyond, where its count also drops the target and reads "44".
    bool kickShown;
  };
  const Case cases[] = {
      {"940", 25, {"0", "0", "0"}, "25/30", 2.f / 3 + 0.5f / 3 - 0.041f, "Enough Enough Actual", true},
      {"940", 25, {"1", "0", "0"}, "25/30", 2.f / 3 + 0.5f / 3 - 0.041f, "AlredyComplete Enough Actual", true},
      {"940", 0, {"0", "0", "0"}, "0/10", 0, "Actual - -", true},
      // On the first level the bar runs behind by a share of its own fill.
      {"940", 5, {"0", "0", "0"}, "5/10", 0.5f / 3 - 0.5f * 0.05f, "Actual - -", true},
      {"940", 30, {"1", "1", "0"}, "30/30", 1, "AlredyComplete AlredyComplete Enough", false},
      {"941", 25, {"0", "0", "0"}, "25/30", (2 + 0.5f) / 4, "Enough Enough Actual", true},
      {"941", 30, {"0", "0", "0"}, "30", 1, "Enough Enough Enough", true},
      {"941", 44, {"1", "1", "1"}, "44", 1, "AlredyComplete AlredyComplete AlredyComplete", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sid) + " at " + std::to_string(c.kicks));
    SingleFloors* basket = Basket(c.sid, c.kicks, c.claims);
    ASSERT_TRUE(basket);
    // The rating basket opens its window for a logged-in player, so the login comes before Open
    // and is taken back at the end of the case.
    if (basket->IsRating()) eng::Platform::LocalSocial()->SetLoggedIn(true);
    SingleFloorsWindow* w = Open(basket);
    ASSERT_TRUE(w) << "the basket's tap opens its window";
    EXPECT_EQ(w->curType(), basket->IsRating() ? SingleFloorsWindow::SFtype::rating : SingleFloorsWindow::SFtype::simple);
    EXPECT_EQ(w->progressBarCountLabel->text(), c.count);
    EXPECT_NEAR(w->barValue(), c.bar, 1e-5);
    EXPECT_EQ(Effects(w), c.effects);
    EXPECT_EQ(w->kickButtonShown(), c.kickShown);
    EXPECT_EQ(w->RatingButton->activeSelf(), basket->IsRating());
    // A claim button is active exactly when its item shows Enough, that is, when the score is
    // reached and the reward not yet taken. Items with no effect or with a claimed level must not
    // offer it.
    for (const auto& [key, item] : w->items)
      EXPECT_EQ(item->claimButton()->activeSelf(), item->effectShown && item->shownEffect == ItemEffectType::Enough)
          << "the claim button of level " << key;
    w->CloseWindow();
    eng::Platform::LocalSocial()->SetLoggedIn(false);
    // The basket is removed and a frame run before the next case, so that two restored baskets
    // never stand on the same cell.
    eng::Destroy(basket->gameObject());
    RunFrames(1);
  }
}

// Level 2 pays {"3": "20", "4": "2"}. The item has room for one reward and takes the last entry,
// so sid 4 with count 2 is expected, and the title comes from the storage entry of sid 4.
TEST_F(SingleFloorsWindowTest, ALevelItemShowsItsLastRewardAndTheGridSpreadsThemOverTheBar) {
  SingleFloorsWindow* w = Open(Basket("940", 0));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->itemsData.at(2).rewardSid, 4) << "the last of the level's rewards";
  EXPECT_EQ(w->itemsData.at(2).rewardCount, 2);
  EXPECT_EQ(w->items.at(2)->title->text(), "Experience");
  EXPECT_EQ(w->items.at(1)->buttonLabel->text(), "Collect");
  // The picture is fitted into a box of 150 by 202, so both sides are checked as upper limits and
  // not as exact sizes.
  EXPECT_LE(w->items.at(3)->itemSprite->width(), 150);
  EXPECT_LE(w->items.at(3)->itemSprite->height(), 202);
  EXPECT_EQ(w->kickMaterialCount->text(), std::to_string(stock->GetMaterialCount(10)));
  EXPECT_TRUE(w->BS->loaded()) << "the big picture of \"BSView\"";
  // The grid's cell width is read only after this short wait, which gives the layout time to
  // settle.
  RunSeconds(0.15);
  auto* grid = w->grid->GetComponent<eng::ui::Grid>();
  // Three levels give four cells, and the width is rounded down to a whole number.
  EXPECT_FLOAT_EQ(grid->cellWidth, std::floor(w->proggresBarBackSprite->width() / 4)) << "bar / (levels + 1)";
}

// Starting at 29 of 30, one tap makes the last kick. The simple and the rating basket must agree
// on the cost, the bonus and the full bar, and differ in whether the kick button stays.
TEST_F(SingleFloorsWindowTest, ATapKicksOnceAndTheLastScoreTakesTheSimpleKickButtonAway) {
  for (const char* sid : {"940", "941"}) {
    SCOPED_TRACE(sid);
    stock->SetStockValue(10, 5);
    SingleFloors* basket = Basket(sid, 29);
    if (basket->IsRating()) eng::Platform::LocalSocial()->SetLoggedIn(true);
    SingleFloorsWindow* w = Open(basket);
    ASSERT_TRUE(w);
    // Coins and icons are counted before the tap and compared as differences, so what the island
    // starts with, or what an earlier case left, does not matter.
    const int coins = stock->GetMaterialCount(3);
    const int icons = Icons();
    TapWidget(w->kickButton);
    EXPECT_EQ(basket->capacity, 30) << "one kick a tap";
    EXPECT_EQ(stock->GetMaterialCount(10), 4);
    EXPECT_EQ(stock->GetMaterialCount(3), coins + 1) << "the kick's bonus";
    EXPECT_EQ(Icons(), icons + 1) << "its icon flies from the window";
    EXPECT_EQ(w->kickMaterialCount->text(), "4");
    EXPECT_EQ(w->kickButtonShown(), basket->IsRating()) << "only the rating basket kicks past its last score";
    EXPECT_EQ(w->items.at(3)->shownEffect, ItemEffectType::Enough);
    EXPECT_NEAR(w->barValue(), 1, 1e-5);
    w->CloseWindow();
    eng::Platform::LocalSocial()->SetLoggedIn(false);
    eng::Destroy(basket->gameObject());
    RunFrames(1);
  }
}

TEST_F(SingleFloorsWindowTest, HoldingTheKickButtonKicksFasterUntilTheWheatRunsOutThenOffersMore) {
  stock->SetStockValue(10, 3);
  SingleFloors* basket = Basket("940", 0);
  SingleFloorsWindow* w = Open(basket);
  ASSERT_TRUE(w);
  Press(w->kickButton);
  // One frame handles the press and makes the first kick, before the timed steps begin.
  RunFrames(1);
  // Kicks at 0, 0.25 and 0.4625 s; at 0.643 s the wheat is out.
  const std::vector<std::pair<double, int>> steps = {{0.2, 1}, {0.1, 2}, {0.15, 2}, {0.1, 3}};
  // The waits shrink by a factor of 0.85: 0.25 s, then 0.2125 s, then about 0.181 s. The checks
  // fall at about 0.2, 0.3, 0.45 and 0.55 s, between the kicks, so a small shift in frame time
  // does not change the counts.
  for (const auto& [seconds, kicks] : steps) {
    RunSeconds(seconds);
    EXPECT_EQ(basket->capacity, kicks);
  }
  EXPECT_TRUE(w->isShown());
  // This brings the hold to about 0.75 s, past the fourth attempt at 0.643 s. That attempt finds
  // no wheat, so it makes no kick and opens the purchase window.
  RunSeconds(0.2);
  EXPECT_FALSE(w->isShown()) << "the window gives way";
  EXPECT_EQ(PurchaseWindow::lastView, "10") << "to the purchase window of the wheat";
  EXPECT_EQ(PurchaseWindow::lastTitle, "Buy");
  EXPECT_FALSE(w->kicking());
  EXPECT_EQ(basket->capacity, 3);
  // The pointer is still down although the window has gone. It is lifted here so that no held
  // press is left behind.
  Release(w->kickButton);
  RunFrames(1);
}

TEST_F(SingleFloorsWindowTest, AReleaseOrTheWindowsCloseStopsTheHold) {
  for (const bool byClose : {false, true}) {
    SCOPED_TRACE(byClose ? "closed" : "released");
    // With 20 wheat the hold cannot end for lack of material, so a stop can come only from the
    // release or the close.
    stock->SetStockValue(10, 20);
    SingleFloors* basket = Basket("940", 0);
    SingleFloorsWindow* w = Open(basket);
    ASSERT_TRUE(w);
    Press(w->kickButton);
    // By 0.3 s the kicks at 0 and 0.25 s are made and the one at 0.4625 s is not, so the hold is
    // cut between two kicks.
    RunSeconds(0.3);
    EXPECT_EQ(basket->capacity, 2);
    if (byClose)
      w->CloseWindow();
    else
      Release(w->kickButton);
    // A hold still running would make several more kicks in this second, so an unchanged count of
    // 2 shows that it ended.
    RunSeconds(1);
    EXPECT_EQ(basket->capacity, 2);
    EXPECT_EQ(stock->GetMaterialCount(10), 18);
    EXPECT_FALSE(w->kicking());
    // In the closing case the pointer is still down, and it must be lifted before the next press.
    if (byClose) Release(w->kickButton);
    w->CloseWindow();
    eng::Destroy(basket->gameObject());
    RunFrames(1);
  }
}

TEST_F(SingleFloorsWindowTest, ATapWithoutWheatOnlyOpensThePurchaseWindow) {
  stock->SetStockValue(10, 0);
  SingleFloors* basket = Basket("940", 4);
  SingleFloorsWindow* w = Open(basket);
  ASSERT_TRUE(w);
  // The button wears its empty look from the opening on, before any tap.
  EXPECT_EQ(w->kickButton->GetComponent<eng::ui::Button>()->normalSprite, SingleFloorsWindow::kEmptyLook);
  TapWidget(w->kickButton);
  EXPECT_EQ(basket->capacity, 4);
  EXPECT_FALSE(w->isShown());
  EXPECT_EQ(PurchaseWindow::opened, 1);
  EXPECT_TRUE(wm->GetWindow(PurchaseWindow::kTemplateName)->isShown());
}

// Levels 1 and 3 are already claimed, so level 2 is the last claim left. Taking it must pay 20
// coins and 2 xp, close the window and remove the finished basket.
TEST_F(SingleFloorsWindowTest, AClaimPaysEveryRewardOfTheLevelAndTheLastSimpleClaimClosesTheWindow) {
  SingleFloors* basket = Basket("940", 30, {"1", "0", "1"});
  // The handle turns false once the object is destroyed. The raw pointer must not be touched after
  // the claim, so the last check goes through the handle.
  eng::Handle<SingleFloors> alive(basket);
  SingleFloorsWindow* w = Open(basket);
  ASSERT_TRUE(w);
  const int coins = stock->GetMaterialCount(3), xp = stock->GetMaterialCount(4);
  const int icons = Icons();
  SingleFloorsWindowSystem::SingleFloorsWindowItem* second = w->items.at(2);
  ASSERT_TRUE(second->claimButton()->activeSelf());
  TapWidget(second->claimButton());
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 20);
  EXPECT_EQ(stock->GetMaterialCount(4), xp + 2) << "both rewards, though the item shows one";
  EXPECT_EQ(Icons(), icons + 2) << "and both fly";
  EXPECT_FALSE(w->isShown()) << "the last claim of the simple basket closes the window";
  // The basket's removal is complete only after a frame, so the handle is checked after it.
  RunFrames(1);
  EXPECT_FALSE(alive) << "and the basket is gone";
}

TEST_F(SingleFloorsWindowTest, AClaimThatLeavesLevelsShowsTheItemCompletedAfterItsTurn) {
  // 12 kicks reach level 1 at 10 but not level 2 at 20, so there is one claim to make and the
  // basket lives on after it.
  SingleFloors* basket = Basket("940", 12);
  SingleFloorsWindow* w = Open(basket);
  ASSERT_TRUE(w);
  SingleFloorsWindowSystem::SingleFloorsWindowItem* first = w->items.at(1);
  TapWidget(first->claimButton());
  EXPECT_TRUE(w->isShown());
  EXPECT_EQ(basket->formulaId, (std::vector<std::string>{"1", "0", "0"}));
  // Right after the tap the item is in a passing state: the claim is already written to the basket
  // and its button is gone, but the completed mark waits for the turn.
  EXPECT_EQ(first->shownEffect, ItemEffectType::StartComplete);
  EXPECT_FALSE(first->claimButton()->activeSelf());
  EXPECT_FALSE(first->completeMark->activeSelf());
  RunSeconds(0.75);
  EXPECT_TRUE(first->completeMark->activeSelf()) << "the mark 0.7 s after the turn starts";
}

TEST_F(SingleFloorsWindowTest, TheTimeLeftShowsDaysOrTheClockAndTheWindowClosesAtTheEnd) {
  struct Case {
    const char* sid;
    const char* shown;
  };
  for (const Case& c : {Case{"942", "3d"}, Case{"940", "00:16:"}}) {
    SCOPED_TRACE(c.sid);
    SingleFloors* basket = Basket(c.sid, 0);
    SingleFloorsWindow* w = Open(basket);
    ASSERT_TRUE(w);
    // rfind from position 0 gives 0 only when the label starts with the expected text. The seconds
    // are left out of the comparison because they change while the window opens.
    EXPECT_EQ(w->leftTimeLabel->text().rfind(c.shown, 0), 0u) << w->leftTimeLabel->text();
    EXPECT_EQ(w->leftTimeDescriptionLabel->text(), "Time left:");
    w->CloseWindow();
    eng::Destroy(basket->gameObject());
    RunFrames(1);
  }
  SingleFloorsWindow* w = Open(Basket("940", 0));
  ASSERT_TRUE(w);
  // The clock jumps straight to the end and nobody calls CloseWindow, so the window has to notice
  // the end by itself in the time run next.
  SetNow(kBasketEnd);
  RunSeconds(1.1);
  EXPECT_FALSE(w->isShown()) << "closed once the clock reaches the end";
}

TEST_F(SingleFloorsWindowTest, HelpMaterialHelpAndRatingCloseTheWindowWhereTheyLead) {
  SingleFloorsWindow* w = Open(Basket("940", 0));
  ASSERT_TRUE(w);
  TapWidget(w->helpButton);
  EXPECT_FALSE(w->isShown());
  EXPECT_TRUE(wm->GetWindow("HelpWindow")->isShown()) << "the building's help";
  // The help window is closed first, so it does not cover the next window and its buttons.
  wm->CloseAllWindows();
  RunFrames(1);

  // The scene's rating manager, with no rating configured (asleep, its first frame never comes).
  eng::GameObject* ratingManager = eng::GameObject::Create("GameRatingManager");
  ratingManager->SetActive(false);
  ratingManager->AddComponent<GameRatingManager>();
  eng::Platform::LocalSocial()->SetLoggedIn(true);
  SingleFloors* rating = Basket("941", 0);
  w = Open(rating);
  ASSERT_TRUE(w) << "the rating basket opens for a logged-in player";
  {
    // The capture is limited to this block, so the error is looked for among the messages logged
    // around this one tap.
    LogCapture log;
    TapWidget(w->RatingButton);
    EXPECT_FALSE(w->isShown());
    EXPECT_TRUE(log.has(eng::log::Level::Error, "GameRatingData is null")) << "no rating is set up yet";
  }
  w = Open(rating);
  ASSERT_TRUE(w);
  // The player is logged out while the window is open, so the login has to be checked at the tap
  // and not just at the opening.
  eng::Platform::LocalSocial()->SetLoggedIn(false);
  TapWidget(w->RatingButton);
  EXPECT_TRUE(wm->GetWindow("LoginNoticeWindow")->isShown()) << "logged out, the rating asks for the login";
}

TEST_F(SingleFloorsWindowTest, TheWindowWithTwoLevelsReachedAndOneClaimed) {
  stock->SetStockValue(10, 7);
  // 24 kicks give one item of each kind: level 1 claimed, level 2 ready to claim, and level 3 at 4
  // of its 10 kicks.
  SingleFloorsWindow* w = Open(Basket("940", 24, {"1", "0", "0"}));
  ASSERT_TRUE(w);
  // Animations must come to rest before the frame is compared, or the picture would depend on the
  // moment it is taken.
  RunSeconds(1);
  ExpectFrameMatchesGolden("single_floors_window_two_reached", 720, 1280);
}

TEST_F(SingleFloorsWindowTest, TheRatingWindow) {
  stock->SetStockValue(10, 12);
  eng::Platform::LocalSocial()->SetLoggedIn(true);
  // 33 kicks lie past the last score of 30, with level 3 still to claim, so the picture holds a
  // full bar together with a claim button and a kick button.
  SingleFloorsWindow* w = Open(Basket("941", 33, {"1", "1", "0"}));
  ASSERT_TRUE(w);
  RunSeconds(1);
  ExpectFrameMatchesGolden("single_floors_window_rating", 720, 1280);
}

}  // namespace
}  // namespace sky::test
