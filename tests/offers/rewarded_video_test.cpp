// The rewarded video: the video building's daily series (levels, its end at the UTC midnight after
// the first video, the lock of a series still running at the start), its window's slots, the video's
// results through the local advertising service, the draw of different goods; the chest-pick gift
// window; the manager's offer window and its own reward; and the looks against stored pictures.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/lang.h"
#include "core/settings.h"
#include "core/material_sprite_manager.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/store.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/platform/platform.h"
#include "engine/platform/rewarded_video.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "input/replace.h"
#include "offer_scene.h"
#include "offers/ads_building.h"
#include "offers/ads_gift_window.h"
#include "offers/ads_windows.h"
#include "offers/rewarded_video_example.h"
#include "offers/rewarded_video_manager.h"
#include "save/user_controller.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "support/golden.h"
#include "support/island_fixture.h"
#include "support/recording_camera_control.h"
#include "support/ui_tap.h"
#include "ui/hud.h"
#include "ui/simple_window.h"
#include "ui/top_panel.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/notification_sample.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace sky {
// Declared by hand so that the fixture's SetUp can call them. The definitions must stay in
// namespace sky with this exact signature, or the test no longer links.
void RegisterWindowComponents();
void RegisterStockComponents();
}  // namespace sky

namespace sky::test {
namespace {

namespace json = boost::json;
using eng::platform::AdResult;

// A UTC midnight, and 13:20 UTC of that day.
constexpr int kMidnight = 1'700'006'400;
// 1,700,006,400 + 46,800 + 1,200 = 1,700,054,400. The next UTC midnight is 1,700,092,800, so
// 38,400 seconds of the day remain, enough for tests that add minutes or an hour without crossing
// it.
constexpr int kAfternoon = kMidnight + 13 * 3600 + 20 * 60;

// The video building 3620 of five levels, 3621 without its treasure list, 3622 of one level whose
// treasure holds six goods with gems among them.
constexpr const char* kAdsConfig = R"({
  "storage": {
    "2": {"type": "Material", "preview": "energy", "title": "Energy"},
    "3": {"type": "Material", "preview": "coins", "title": "Coins"},
    "4": {"type": "Material", "preview": "experience", "title": "Experience"},
    "5": {"type": "Material", "preview": "gems", "title": "Gems"},
    "7": {"type": "Material", "preview": "wheat", "title": "Wheat"},
    "9": {"type": "Material", "preview": "bread", "title": "Bread"},
    "11": {"type": "Material", "preview": "apple", "title": "Apple"},
    "13": {"type": "Material", "preview": "wood", "title": "Wood"},
    "3620": {"type": "AdsBuilding", "title": "Video hall", "area": {"w": "2", "h": "2"},
             "treasures": ["lv1", "lv2", "lv3", "lv4", "lv5"]},
    "3621": {"type": "AdsBuilding", "title": "Empty hall", "area": {"w": "2", "h": "2"}},
    "3622": {"type": "AdsBuilding", "title": "Six hall", "area": {"w": "2", "h": "2"}, "treasures": ["six"]}
  },
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 1000000}]
})";

// Each level's goods come whole with every roll; "six" is the window's order case.
constexpr const char* kAdsTreasures = R"({"treasures": {
  "lv1": {"lv1": {"item": ["3", "7", "9", "11"], "count": ["40", "2", "1", "3"], "probability": ["100", "100", "100", "100"], "try": ["1", "1", "1", "1"]}},
  "lv2": {"lv2": {"item": ["3", "9"], "count": ["60", "2"], "probability": ["100", "100"], "try": ["1", "1"]}},
  "lv3": {"lv3": {"item": ["3", "11", "13"], "count": ["80", "1", "1"], "probability": ["100", "100", "100"], "try": ["1", "1", "1"]}},
  "lv4": {"lv4": {"item": ["3", "7", "13"], "count": ["90", "1", "1"], "probability": ["100", "100", "100"], "try": ["1", "1", "1"]}},
  "lv5": {"lv5": {"item": ["3", "5", "9"], "count": ["99", "1", "1"], "probability": ["100", "100", "100"], "try": ["1", "1", "1"]}},
  "six": {"six": {"item": ["3", "7", "5", "9", "11", "13"], "count": ["1", "2", "3", "4", "5", "6"], "probability": ["100", "100", "100", "100", "100", "100"], "try": ["1", "1", "1", "1", "1", "1"]}},
  "one": {"one": {"item": ["9"], "count": ["4"], "probability": ["100"], "try": ["1"]}},
  "rvideo_first": {"rvideo_first": {"item": ["9"], "count": ["4"], "probability": ["100"], "try": ["1"]}},
  "rvideo_1": {"rvideo_1": {"item": ["11"], "count": ["1"], "probability": ["100"], "try": ["1"]}},
  "rvideo_2": {"rvideo_2": {"item": ["11"], "count": ["2"], "probability": ["100"], "try": ["1"]}},
  "rvideo_3": {"rvideo_3": {"item": ["11"], "count": ["3"], "probability": ["100"], "try": ["1"]}}
}})";

// Loads an island with the ads manager in its scene and a local advertising service whose results
// the tests script. A test usually places a building, plays videos with Watch, then looks at the
// building, its saved record, the stock and the windows.
class RewardedVideoTest : public IslandTest {
 protected:
  RewardedVideoTest() : IslandTest(kAdsConfig) {}
  // The order matters: component types are registered and the service is initialised before the
  // island loads, while the treasures and the window manager are taken from their instances after
  // it. The treasure table given here replaces what the load left, so the rolls are known.
  void SetUp() override {
    IslandTest::SetUp();
    RegisterWindowComponents();
    RegisterHudComponents();
    RegisterStockComponents();
    RegisterRewardedVideoComponents();
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
    eng::Platform::Reset();
    // The service as the manager's start leaves it: initialised, a video ready.
    eng::Platform::Ads().Init("1537390", false);
    LoadIsland();
    Treasures::instance()->treasures.UpdateData(*eng::json::parse(kAdsTreasures));
    wm = WindowManager::instance();
  }
  // Puts the manager object into the scene but does not start it by hand. Its own start comes
  // about two seconds later, so short tests of the building run without its reward.
  void AddToScene(eng::GameObject* camera, eng::GameObject*) override {
    AddOfferScene(camera, kAfternoon);
    eng::GameObject::Create("RewardedVideoManager")->AddComponent<RewardedVideoManager>();
  }

  // Sets the game's clock directly. Running frames does not move it: a test can wait seconds of
  // frame time one second before a deadline and still be before it. Deadlines are reached by
  // calling this, then running frames so the periodic checks notice.
  static void SetNow(int t) { UnixTime::instance()->serverTime = t; }

  // The building SID as the island restores it with its saved LEVEL and series end UPGRADE; it
  // starts at the next frame.
  AdsBuilding* Place(const std::string& sid, int level = 0, int upgrade = 0) {
    auto* go = eng::GameObject::Create(sid + "(Clone)", eng::FindObject("Island1"));
    go->setLayer(eng::LayerMask::NameToLayer("Unit"));
    auto* picture = go->AddComponent<SpriteRenderer>();
    picture->sprite = "unit_" + sid;
    picture->bounds = {-0.5f, 0, 1, 1};
    go->AddComponent<eng::BoxCollider>()->size = {1, 1, 1};
    auto* b = go->AddComponent<AdsBuilding>();
    b->sid = sid;
    b->element1 = eng::GameObject::Create("Sign", go);
    go->AddComponent<Replace>();
    const int id = ++ids_;
    // Ids count up from 101, and each step moves the building three cells: 101 stands at 5, 102 at
    // 8. As the buildings are two cells wide, several placed in one test do not overlap.
    const UnitData record(sid, id, 2 + 3 * (id - 100), 2, 1, level, upgrade, 0, {}, 0, "Island1");
    UnitPool::Instance()->RegistrateLoadUnits(1);
    island->PlaceOnIsland(go, record);
    go->GetComponent<Replace>()->blockState = IReplace::BlockState::FREE;
    // The same record goes into the player's saved units under the id as text, which is the key
    // Saved() looks up after a video.
    uc->unitData.Set(std::to_string(id), record);
    RunFrames(2);
    return b;
  }
  // One video of the building played to its end (or to RESULT) through the local service.
  static void Watch(AdsBuilding* b, AdResult result = AdResult::Finished) {
    // The result is scripted before the video is asked for; Flush then delivers it, and two frames
    // let the building and the windows react.
    eng::Platform::LocalAds()->SetNextResult(result);
    b->ShowAds();
    eng::Platform::Flush();
    RunFrames(2);
  }
  static bool Bubble(const AdsBuilding* b) {
    return b->gameObject()->GetComponentInChildren<NotificationSample>(true) != nullptr;
  }
  AdsGiftWindow* Gift() const { return wm->GetTyped<AdsGiftWindow>(AdsGiftWindow::kTemplateName); }
  AdsBuildingWindow* BuildingWindow() const {
    return wm->GetTyped<AdsBuildingWindow>(AdsBuildingWindow::kTemplateName);
  }
  static bool Shown(const Window* w) { return w && w->isShown(); }
  // Counts only icons that are active in the hierarchy, so icons kept but switched off do not
  // count as flying.
  static int FlyingIcons() {
    int n = 0;
    for (CollectedItem* c : eng::FindObjectsOfType<CollectedItem>())
      if (c->gameObject()->activeInHierarchy()) ++n;
    return n;
  }
  int Held(int sid) const { return stock->GetMaterialCount(sid); }
  // The saved record of unit B: its level and series end.
  std::pair<int, int> Saved(const AdsBuilding* b) const {
    // A missing record gives {-1, -1}, which no saved unit in these tests has, so it cannot be
    // mistaken for a fresh building at level 0.
    const UnitData* d = uc->unitData.Find(std::to_string(b->replace()->id));
    return d ? std::pair{d->level, d->upgrade} : std::pair{-1, -1};
  }
  // Plays the gift window's game: the first chest picked, the reveal, the close.
  void PickAndWait(int chest = 0) {
    ASSERT_GT(Gift()->pickItems.size(), static_cast<std::size_t>(chest));
    Gift()->pickItems[chest]->Pick();
    RunSeconds(8);
  }

  WindowManager* wm = nullptr;
  int ids_ = 100;
};

// ---- the series ----

TEST_F(RewardedVideoTest, FiveVideosFromTheAfternoonUseTheSeriesUpAndMidnightOpensItAgain) {
  // With no saved level and no series end the building starts open: it can be watched, its sign is
  // on and the bubble hangs over it. The same marks are checked again once the five levels are
  // used up.
  AdsBuilding* b = Place("3620");
  EXPECT_TRUE(b->canWatch);
  EXPECT_EQ(b->maxLevel, 5);
  EXPECT_TRUE(b->element1->activeSelf());
  EXPECT_TRUE(Bubble(b));

  b->Clicked();
  RunFrames(2);
  ASSERT_TRUE(Shown(BuildingWindow())) << "a tap on the open building opens its window";
  Watch(b);
  EXPECT_EQ(b->unitLevel, 1);
  EXPECT_EQ(b->upgrade, kMidnight + 86400) << "the first video ends the series at the next UTC midnight";
  EXPECT_EQ(Saved(b), (std::pair{1, kMidnight + 86400}));
  EXPECT_FALSE(Shown(BuildingWindow())) << "the reward flow closes the building window";
  EXPECT_TRUE(Shown(Gift()));
  // The clock moves ten minutes per video, so the fifth plays at 14:10. That is still the same UTC
  // day, so the series' end set by the first video must not move.
  for (int video = 2; video <= 5; ++video) {
    SetNow(kAfternoon + video * 600);
    Watch(b);
    EXPECT_EQ(b->unitLevel, video);
  }
  EXPECT_EQ(b->upgrade, kMidnight + 86400) << "later videos keep the series' end";
  EXPECT_FALSE(b->element1->activeSelf());
  EXPECT_FALSE(Bubble(b));
  wm->CloseAllWindows();
  RunFrames(2);

  b->Clicked();
  RunFrames(2);
  SimpleWindow* message = wm->simpleWindow();
  ASSERT_TRUE(Shown(message)) << "used up, a tap says so";
  EXPECT_EQ(message->titleLabel->text(), "Well, well, what have we here");
  EXPECT_FALSE(Shown(BuildingWindow()));
  message->CloseWindow();

  // Set to exactly the series' end, not a second past it, so the end itself must already count as
  // over. The frames run afterwards give the building's periodic check time to see it.
  SetNow(kMidnight + 86400);
  RunSeconds(1.5);
  EXPECT_EQ(b->unitLevel, 0) << "the series' end starts it again";
  EXPECT_TRUE(b->canWatch);
  b->Clicked();
  RunFrames(2);
  EXPECT_TRUE(Shown(BuildingWindow()));
}

// Restores a building from different saved states and compares what a player would see and what a
// tap does. It shows that the saved end decides first: once it has passed, the saved level no
// longer matters.
TEST_F(RewardedVideoTest, TheBuildingStartsFromItsSavedLevelAndSeriesEnd) {
  struct Case {
    const char* what;
    int level, upgrade;
    int level0;
    bool canWatch, sign, opensWindow;
  };
  // The two running rows differ in their looks: with levels left the sign and bubble stay, used up
  // they go. In both a tap opens neither window, unlike a series used up while the building was
  // running, which answers with a message. An end one second in the past already counts as over.
  const Case cases[] = {
      {"no series yet", 0, 0, 0, true, true, true},
      {"two of five, still running: shown but locked", 2, kAfternoon + 3600, 2, false, true, false},
      {"a saved end in the past: level 0 whatever was saved", 3, kAfternoon - 1, 0, true, true, true},
      {"used up and ended", 5, kAfternoon - 60, 0, true, true, true},
      {"used up and running", 5, kAfternoon + 3600, 5, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdsBuilding* b = Place("3620", c.level, c.upgrade);
    EXPECT_EQ(b->unitLevel, c.level0);
    EXPECT_EQ(b->canWatch, c.canWatch);
    EXPECT_EQ(b->element1->activeSelf(), c.sign);
    EXPECT_EQ(Bubble(b), c.sign);
    b->Clicked();
    RunFrames(2);
    EXPECT_EQ(Shown(BuildingWindow()) || Shown(wm->simpleWindow()), c.opensWindow);
    wm->CloseAllWindows();
    RunFrames(2);
  }
}

// Restored at level 5 with thirty seconds to go, the building starts locked. It must open without
// being placed again, as soon as the clock reaches the end and its check has run.
TEST_F(RewardedVideoTest, ALockedUsedUpSeriesOpensAtItsEndWhileTheSceneRuns) {
  AdsBuilding* b = Place("3620", 5, kAfternoon + 30);
  EXPECT_FALSE(b->canWatch);
  SetNow(kAfternoon + 30);
  RunSeconds(1.5);
  EXPECT_TRUE(b->canWatch);
  EXPECT_EQ(b->unitLevel, 0);
}

TEST_F(RewardedVideoTest, TheReloadAfterTwoVideosKeepsTheLevelAndTheSeriesEnd) {
  AdsBuilding* b = Place("3620");
  Watch(b);
  Watch(b);
  // The values saved by the first building are fed into a second one, which stands for loading the
  // game again. At level 2 of 5 with the end still ahead, the second building keeps its level and
  // sign but is locked.
  const auto [level, end] = Saved(b);
  EXPECT_EQ(level, 2);
  AdsBuilding* again = Place("3620", level, end);
  EXPECT_EQ(again->unitLevel, 2);
  EXPECT_FALSE(again->canWatch) << "until the building starts again after the series' end";
  EXPECT_TRUE(again->element1->activeSelf());
}

// ---- the building window ----

TEST_F(RewardedVideoTest, GemsTakeTheFifthSlot) {
  struct Case {
    std::map<int, int> goods;
    std::vector<int> order;
  };
  // The goods arrive sorted by id, which puts gems, good 5, second after coins. The order moves
  // them to the fifth place: 3, 5, 7, 9, 11, 13 becomes 3, 7, 9, 11, 5, 13. With fewer than five
  // goods there is no fifth place, so they go last: 3, 5, 7 becomes 3, 7, 5.
  const Case cases[] = {
      {{{3, 1}, {7, 1}, {5, 1}, {9, 1}, {11, 1}, {13, 1}}, {3, 7, 9, 11, 5, 13}},
      {{{3, 1}, {5, 1}, {7, 1}, {9, 1}, {11, 1}}, {3, 7, 9, 11, 5}},
      {{{3, 1}, {5, 1}, {7, 1}}, {3, 7, 5}},
      {{{5, 1}}, {5}},
      {{{3, 1}, {7, 1}}, {3, 7}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(AdsSlotOrder(c.goods), c.order);
}

TEST_F(RewardedVideoTest, TheWindowShowsTheLevelsGoodsInTheirSlotsAndTheProgress) {
  AdsBuilding* six = Place("3622");
  six->Clicked();
  RunFrames(2);
  AdsBuildingWindow* w = BuildingWindow();
  ASSERT_TRUE(Shown(w));
  std::vector<std::string> shown;
  // Reads the slots in window order and skips hidden ones. A slot's first child holds the picture
  // and its second the count, so changing the order of children in the window breaks this reading.
  for (eng::GameObject* slot : w->rewardItems)
    if (slot->activeSelf())
      shown.push_back(slot->children()[0]->GetComponent<eng::ui::Sprite>()->spriteName() + " " +
                      slot->children()[1]->GetComponent<eng::ui::Label>()->text());
  // The counts follow the treasure's own listing, where gems come third with 3. Only their slot
  // changes, not their number, so "gems x3" stands fifth here.
  EXPECT_EQ(shown, (std::vector<std::string>{"coins x1", "wheat x2", "bread x4", "apple x5", "gems x3", "wood x6"}));
  EXPECT_EQ(w->countLabel->text(), "0/1");
  wm->CloseAllWindows();

  // Two videos bring the second building to level 2. The same window object must then show
  // progress 2/5 and the goods of the next level, lv3, whose three goods leave the other slots
  // hidden.
  AdsBuilding* b = Place("3620");
  Watch(b);
  Watch(b);
  wm->CloseAllWindows();
  RunFrames(2);
  b->Clicked();
  RunFrames(2);
  EXPECT_EQ(w->countLabel->text(), "2/5");
  EXPECT_EQ(std::count_if(w->rewardItems.begin(), w->rewardItems.end(), [](auto* s) { return s->activeSelf(); }), 3)
      << "the third level's three goods";
}

TEST_F(RewardedVideoTest, ABuildingWithoutTreasuresOpensNothing) {
  AdsBuilding* b = Place("3621");
  // The hall's configuration has no "treasures" at all, which must read as an empty list. A tap
  // then has no goods to show and leaves the screen without any window.
  EXPECT_TRUE(b->treasures.empty());
  b->Clicked();
  RunFrames(2);
  EXPECT_TRUE(wm->openWindows.empty());
}

// ---- the video ----

TEST_F(RewardedVideoTest, OnlyAVideoWatchedToTheEndPaysAndRaisesTheLevel) {
  struct Case {
    const char* what;
    bool ready;
    AdResult result;
    int level, shown;
    bool windowStays;
  };
  // The shown column tells apart a video that ran badly from one that never ran: skipped and
  // failed videos still count as shown once, a video that was not ready counts 0. In those three
  // cases the building window stays open, so the player can try again.
  const Case cases[] = {
      {"watched", true, AdResult::Finished, 1, 1, false},
      {"skipped", true, AdResult::Skipped, 0, 1, true},
      {"failed", true, AdResult::Failed, 0, 1, true},
      {"no video ready", false, AdResult::Finished, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The local service counts the videos it has shown, so it is reset before each case; it then
    // has to be initialised again before its readiness is set.
    eng::Platform::Reset();
    eng::Platform::Ads().Init("1537390", false);
    eng::Platform::LocalAds()->SetReady(c.ready);
    AdsBuilding* b = Place("3620");
    const int coins = Held(3);
    b->Clicked();
    RunFrames(2);
    Watch(b, c.result);
    EXPECT_EQ(b->unitLevel, c.level);
    EXPECT_EQ(eng::Platform::LocalAds()->Shown(), c.shown);
    // The first level holds four goods but a video pays three different ones. Taken in the order
    // of their ids, these are coins, wheat and bread, so the 40 coins are part of the reward.
    EXPECT_EQ(Held(3), coins + (c.level ? 40 : 0)) << "the level's goods go into the stock";
    EXPECT_EQ(Shown(BuildingWindow()), c.windowStays);
    EXPECT_EQ(Shown(Gift()), !c.windowStays);
    wm->CloseAllWindows();
    RunFrames(2);
  }
}

TEST_F(RewardedVideoTest, TheDraftTakesDifferentGoodsAndGivesUpAfterFiftyRolls) {
  struct Case {
    const char* what;
    std::vector<std::map<int, int>> rolls;  // repeated from the start when used up
    std::map<int, int> reward;
    int rollsUsed;
  };
  // In the second row the first roll gives 40 coins; the second repeats coins, whose first count
  // stays, and adds wheat; the third gives nothing; the fourth adds bread and completes three. The
  // last two rows can never reach three goods, so the limit on rolls ends the loop and what was
  // gathered, even nothing, is returned.
  const Case cases[] = {
      {"one roll of four goods", {{{3, 40}, {7, 2}, {9, 1}, {11, 3}}}, {{3, 40}, {7, 2}, {9, 1}}, 1},
      {"rolls until three differ", {{{3, 40}}, {{3, 10}, {7, 2}}, {}, {{9, 1}}}, {{3, 40}, {7, 2}, {9, 1}}, 4},
      {"a treasure of one good", {{{9, 4}}}, {{9, 4}}, AdsBuilding::kMaxDraftRolls},
      {"a treasure that rolls nothing", {{}}, {}, AdsBuilding::kMaxDraftRolls},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int used = 0;
    // The counter both picks the roll and records how many were asked for. The remainder starts a
    // short list again from its first roll, so a treasure can repeat itself up to the limit.
    const auto reward = AdsBuilding::Draft(3, [&] { return c.rolls[static_cast<std::size_t>(used++) % c.rolls.size()]; });
    EXPECT_EQ(reward, c.reward);
    EXPECT_EQ(used, c.rollsUsed);
  }
}

TEST_F(RewardedVideoTest, AVideoEndingAfterTheLastLevelDrawsNothing) {
  AdsBuilding* b = Place("3620");
  for (int i = 0; i < 5; ++i) Watch(b);
  wm->CloseAllWindows();
  RunFrames(2);
  const int coins = Held(3);
  // The result is handed to the building directly, as if a video asked for earlier ended late. At
  // level 5 of 5 there is no further treasure to draw, so a finished video must change neither
  // level nor stock.
  b->VideoResult(true);
  RunFrames(2);
  EXPECT_EQ(b->unitLevel, 5);
  EXPECT_EQ(Held(3), coins);
  EXPECT_FALSE(Shown(Gift()));
}

// ---- the gift window ----

TEST_F(RewardedVideoTest, TheGiftWindowRevealsTheLastGoodAndFliesIconsOfTheFirst) {
  struct Case {
    const char* what;
    std::map<int, int> reward;
    std::string count, title;
    int icons;
  };
  // The number of icons is not always the count: 40 coins fly as 15 icons, while 3 breads fly as 3
  // and a count of 0 as none. The last row shows that text and icons come from different goods:
  // the text names bread, the highest id, and the 15 icons belong to the coins.
  const Case cases[] = {
      {"40 coins", {{3, 40}}, "x40", "Coins", 15},
      {"three goods", {{9, 3}}, "x3", "Bread", 3},
      {"a count of 0", {{9, 0}}, "x0", "Bread", 0},
      {"two goods", {{3, 40}, {9, 2}}, "x2", "Bread", 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Icons left by the previous case are destroyed, and a frame is run so that they are gone
    // before the next count.
    for (CollectedItem* icon : eng::FindObjectsOfType<CollectedItem>()) eng::Destroy(icon->gameObject());
    RunFrames(1);
    const int coins = Held(3);
    RewardedVideoReward::instance()->GiveReward(c.reward);
    RunFrames(2);
    AdsGiftWindow* w = Gift();
    ASSERT_TRUE(Shown(w));
    ASSERT_EQ(w->pickItems.size(), 3u);
    AdsItem* picked = w->pickItems[1];
    picked->Pick();
    // Four seconds after the pick the chest is open and its text can be read. Four more and the
    // window has closed and let the icons fly, so the checks are split between the two moments.
    RunSeconds(4);
    EXPECT_EQ(picked->itemCount->text(), c.count);
    EXPECT_EQ(picked->itemTitle->text(), c.title);
    EXPECT_TRUE(picked->itemSprite->gameObject()->activeSelf());
    RunSeconds(4);
    EXPECT_FALSE(Shown(w)) << "the window closes by itself";
    EXPECT_EQ(FlyingIcons(), c.icons);
    // Paying is the caller's task: GiveReward was called with goods in hand and the stock must not
    // change, or a video would pay twice.
    EXPECT_EQ(Held(3), coins) << "the window only shows the reward";
    EXPECT_TRUE(wm->openWindows.empty());
  }
}

// Follows one pick through its stages: a second pick after 0.2 s is ignored, after about 1 s the
// reward is being given and a third pick is ignored too, and after about 2.2 s the chests not
// picked have faded while the chosen one is still visible.
TEST_F(RewardedVideoTest, OnlyTheFirstPickCounts) {
  RewardedVideoReward::instance()->GiveReward({{3, 5}});
  RunFrames(2);
  AdsGiftWindow* w = Gift();
  w->pickItems[2]->Pick();
  RunSeconds(0.2);
  w->pickItems[0]->Pick();
  EXPECT_EQ(w->pickId, 2);
  RunSeconds(0.8);
  EXPECT_TRUE(w->gettingReward);
  w->pickItems[1]->Pick();
  EXPECT_EQ(w->pickId, 2);
  RunSeconds(1.2);
  EXPECT_LT(w->pickItems[0]->chestSprite->alpha(), 0.01f) << "the others fade";
  EXPECT_GT(w->pickItems[2]->chestSprite->alpha(), 0.9f);
}

TEST_F(RewardedVideoTest, TheGiftWindowClosesTheOpenWindowsAndFliesAtOnceWhenClosedEarly) {
  SimpleWindow* message = wm->simpleWindow();
  message->gameObject()->SetActive(true);
  message->Initialization("title", "text", "", false, "");
  ASSERT_TRUE(Shown(message));
  RewardedVideoReward::instance()->GiveReward({{9, 6}});
  RunFrames(2);
  EXPECT_FALSE(Shown(message)) << "other windows close first";
  EXPECT_TRUE(Shown(Gift()));
  EXPECT_EQ(wm->openWindows.size(), 1u);

  // No chest has been picked at this point, so closing cuts the game short. The reward's icons
  // must still fly, here 6 for 6 breads, and the list of chests is emptied for the next opening.
  wm->CloseAllWindows();
  RunFrames(2);
  EXPECT_FALSE(Shown(Gift()));
  EXPECT_EQ(FlyingIcons(), 6) << "closed before its reveal, the icons fly at once";
  EXPECT_TRUE(Gift()->pickItems.empty());
}

TEST_F(RewardedVideoTest, AnEmptyRewardClosesTheGiftWindowWithoutIcons) {
  // Nothing to reveal means nothing to pick: the window must not stay open waiting for a choice,
  // nor remain in the list of open windows.
  RewardedVideoReward::instance()->GiveReward({});
  RunFrames(2);
  EXPECT_FALSE(Shown(Gift()));
  EXPECT_EQ(FlyingIcons(), 0);
  EXPECT_TRUE(wm->openWindows.empty());
}

// ---- the manager ----

class RewardedVideoManagerTest : public RewardedVideoTest {
 protected:
  // Starts the manager by hand with a small setup: treasures lv2 and lv3, an hour of cooldown,
  // three videos in a series and "one" as the first treasure. The level is set before
  // Initialization. The setup is put in after it, replacing any data loaded there, and the record
  // is reset last so that it belongs to setup 7 with the first reward still unpaid.
  RewardedVideoManager* Manager(int level = 5) {
    uc->userLevel = level;
    RewardedVideoManager* m = RewardedVideoManager::instance();
    m->Initialization();
    m->data = RewardedVideoDataAsset{7, {"lv2", "lv3"}, 3600, 3, "one"};
    m->ResetSaveData(false);
    return m;
  }
};

TEST_F(RewardedVideoManagerTest, TheOfferWindowShowsTheNextVideosGoodsAndItsButtonPlaysIt) {
  RewardedVideoManager* m = Manager();
  m->ShowWindow();
  RunFrames(2);
  auto* w = wm->GetTyped<AdsMainWindow>(AdsMainWindow::kTemplateName);
  ASSERT_TRUE(Shown(w)) << "level 5, the service ready";
  eng::GameObject* first = w->grid->children()[0];
  // The record is fresh, so the offer shows the first treasure, "one", with its 4 breads, rather
  // than one drawn from the list.
  EXPECT_EQ(first->GetComponent<eng::ui::Sprite>()->spriteName(), "bread");
  EXPECT_EQ(first->children()[0]->GetComponent<eng::ui::Label>()->text(), "Bread");
  EXPECT_EQ(first->children()[1]->GetComponent<eng::ui::Label>()->text(), "x4");
  EXPECT_EQ(w->description->text(), "Watch a short video and get one of these goods!");

  const int bread = Held(9);
  w->ShowAdsButtonClick();
  // The offer closes as soon as the button is pressed, before Flush delivers the video's result.
  EXPECT_FALSE(Shown(w));
  eng::Platform::Flush();
  RunFrames(2);
  EXPECT_TRUE(Shown(Gift())) << "the manager's own reward";
  // The stock is credited before any chest is picked; the gift window that opens is just the
  // presentation.
  EXPECT_EQ(Held(9), bread + 4) << "the first video pays the first treasure, into the stock at once";
  EXPECT_EQ(m->save->currVideoCount, 1);
  EXPECT_EQ(m->save->getFirstAdsReward, 1);
  EXPECT_EQ(m->GetSaveData()->as_object().at("dailyVideoCount").as_int64(), 1);
}

TEST_F(RewardedVideoManagerTest, AVideoNotWatchedToTheEndGivesTheCameraBack) {
  for (AdResult result : {AdResult::Skipped, AdResult::Failed}) {
    SCOPED_TRACE(result == AdResult::Skipped ? "skipped" : "failed");
    RewardedVideoManager* m = Manager();
    m->ShowWindow();
    RunFrames(2);
    auto* control = eng::FindObjectOfType<RecordingCameraControl>();
    ASSERT_TRUE(control);
    // Checked before the video, or the later check that the camera is free would pass without the
    // offer ever having frozen it.
    ASSERT_TRUE(control->IsReplace()) << "the offer window froze the camera";
    eng::Platform::LocalAds()->SetNextResult(result);
    wm->GetTyped<AdsMainWindow>(AdsMainWindow::kTemplateName)->ShowAdsButtonClick();
    eng::Platform::Flush();
    RunFrames(2);
    EXPECT_TRUE(wm->openWindows.empty());
    EXPECT_FALSE(control->IsReplace());
    EXPECT_EQ(m->save->currVideoCount, 0) << "nothing paid, nothing counted";
  }
}

TEST_F(RewardedVideoManagerTest, WithoutAVideoToShowTheOfferSaysSo) {
  struct Case {
    const char* what;
    int level;
    bool ready;
  };
  const Case cases[] = {{"level 4", 4, true}, {"no video ready", 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Platform::Reset();
    eng::Platform::LocalAds()->SetReady(c.ready);
    RewardedVideoManager* m = Manager(c.level);
    // Both rounds use the same manager object, so a flag left from the earlier one would carry
    // over; it is cleared before the window is asked for.
    m->canShow = false;
    m->ShowWindow();
    RunFrames(2);
    EXPECT_FALSE(Shown(wm->GetTyped<AdsMainWindow>(AdsMainWindow::kTemplateName)));
    ASSERT_TRUE(Shown(wm->simpleWindow()));
    EXPECT_EQ(wm->simpleWindow()->titleLabel->text(), "No videos right now");
    wm->CloseAllWindows();
  }
}

TEST_F(RewardedVideoManagerTest, TheSavedRecordIsReadBackOnlyForItsSetup) {
  RewardedVideoManager* m = RewardedVideoManager::instance();
  // With neither setup nor record the manager has nothing to write and returns no value, instead
  // of an empty record that would replace the player's saved one.
  m->data.reset();
  m->save.reset();
  EXPECT_FALSE(m->GetSaveData()) << "without a setup the player's saved record stays as it is";

  m->data = RewardedVideoDataAsset{7, {"lv2"}, 3600, 3, "one"};
  struct Case {
    const char* what;
    const char* saved;
    int currVideoCount, getFirstAdsReward;
  };
  // The id decides whether a record counts, and the text "7" matches the setup's number 7. A
  // record of setup 6 and one without an id are both replaced by a fresh record, so their counts
  // fall back to 0 and the id becomes 7.
  const Case cases[] = {
      {"its own setup", R"({"ID": "7", "rewardID": 0, "coldawnEndTime": 0, "currVideoCount": 2, "dailyVideoCount": 2,
                            "resetDailyVidoCountTime": 1700092800, "getFirstAdsReward": 1})", 2, 1},
      {"another setup", R"({"ID": 6, "currVideoCount": 2, "getFirstAdsReward": 1})", 0, 0},
      {"empty", "{}", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const json::value user = json::object{{"rewardedVideo", *eng::json::parse(c.saved)}};
    if (m->CheckSaveValid(user))
      m->save = RewardedVideoSaveData::FromJson(user.at("rewardedVideo"));
    else
      m->ResetSaveData(false);
    EXPECT_EQ(m->save->currVideoCount, c.currVideoCount);
    EXPECT_EQ(m->save->getFirstAdsReward, c.getFirstAdsReward);
    EXPECT_EQ(m->save->ID, 7);
  }
}

// ---- the manager's limits, its record and its life in the scene ----

class RewardedVideoLimitsTest : public RewardedVideoManagerTest {
 protected:
  // One video asked for and played to RESULT; the windows it opened are closed.
  static void Play(RewardedVideoManager* m, AdResult result = AdResult::Finished,
                   RewardedVideoManager::CallBackMethod method = nullptr) {
    // Plays a video the way a caller of the manager would, passing an optional callback. The gift
    // window of a paid video is left open, and tests that need a clear screen call CloseAll
    // afterwards.
    eng::Platform::LocalAds()->SetNextResult(result);
    m->ShowAds(RewardedVideoManager::kVideoKind, std::move(method));
    eng::Platform::Flush();
    RunFrames(2);
  }
  void CloseAll() {
    wm->CloseAllWindows();
    RunFrames(2);
  }
  // Gives false when there is no panel or no icon in it, so a check for a hidden icon also passes
  // in a scene without the panel.
  static bool IconShown() {
    const TopPanel* top = TopPanel::instance();
    return top && top->adsIcon && top->adsIcon->activeSelf();
  }
};

TEST_F(RewardedVideoLimitsTest, AFirstGamesSeriesPaysTheFirstTreasureThenTheListAndEndsInTheCooldown) {
  RewardedVideoManager* m = Manager();
  // The manager decides periodically whether a video can be offered; a little over a second is
  // enough for one decision to be made.
  RunSeconds(1.1);
  ASSERT_TRUE(m->isCanShow());
  EXPECT_TRUE(IconShown());
  const int bread = Held(9);
  Play(m);
  EXPECT_EQ(Held(9), bread + 4) << "the first video pays the first treasure";
  EXPECT_EQ(m->save->getFirstAdsReward, 1);
  CloseAll();
  // After the first video the treasure is drawn from lv2 or lv3, so the test cannot know which
  // goods come. It sums the goods of both lists, coins, bread, apple and wood, and asks only that
  // the sum grows.
  const int before = Held(3) + Held(9) + Held(11) + Held(13);
  Play(m);
  CloseAll();
  EXPECT_GT(Held(3) + Held(9) + Held(11) + Held(13), before) << "the second from the list";
  EXPECT_TRUE(m->isCanShow());
  // The third video completes a series of three: the series count returns to 0, the daily count
  // stays at 3, and the cooldown ends at 1,700,054,400 + 3,600 = 1,700,058,000.
  Play(m);  // the third: the gift window stays open
  EXPECT_FALSE(m->isCanShow());
  EXPECT_FALSE(IconShown());
  EXPECT_EQ(m->save->coldawnEndTime, kAfternoon + 3600);
  EXPECT_EQ(m->save->currVideoCount, 0);
  EXPECT_EQ(m->save->dailyVideoCount, 3);

  // The message that videos are used up is tried about every five seconds and waits while a window
  // is open. The gift window blocks the first try; once it is closed, the next one shows the
  // message.
  RunSeconds(5.2);
  EXPECT_FALSE(Shown(wm->simpleWindow())) << "a window is open at the first check";
  CloseAll();
  RunSeconds(5);
  ASSERT_TRUE(Shown(wm->simpleWindow())) << "the next check finds none open";
  EXPECT_EQ(wm->simpleWindow()->titleLabel->text(), "No videos right now");
  CloseAll();

  // One second before the end the offer is still off and at the end itself it is on, so the end
  // counts as over.
  SetNow(kAfternoon + 3599);
  RunSeconds(1.1);
  EXPECT_FALSE(m->isCanShow()) << "the cooldown runs";
  SetNow(kAfternoon + 3600);
  RunSeconds(1.1);
  EXPECT_TRUE(m->isCanShow()) << "the cooldown is over";
}

TEST_F(RewardedVideoLimitsTest, TheDailyLimitTheLevelAndMidnight) {
  const int nextMidnight = kMidnight + 86400;
  struct Case {
    const char* what;
    int level, currVideoCount, dailyVideoCount, coldawnEndTime;
    int now;             // the clock of the check
    bool offered;        // at the check
    int coldawnAfterPay;  // -1: no video played
  };
  // Two limits work side by side. With 2 in the series and 24 today, one more video makes 3 and
  // 25, so the series' cooldown starts. With 0 and 24 it makes 1 and 25: no cooldown is set, yet
  // the offer ends because the day is used up. In the last row midnight also clears a cooldown
  // that would have run 3,000 seconds beyond it.
  const Case cases[] = {
      {"level 4 is never offered", 4, 0, 0, 0, kAfternoon, false, -1},
      {"level 5 is", 5, 0, 0, 0, kAfternoon, true, -1},
      {"the 25th video of a used-up series starts the cooldown", 5, 2, 24, 0, kAfternoon, true, kAfternoon + 3600},
      {"the 25th alone starts none", 5, 0, 24, 0, kAfternoon, true, 0},
      {"25 a day, the cooldown over: not before midnight", 5, 0, 25, 0, nextMidnight - 60, false, -1},
      {"25 a day: the first check after midnight", 5, 0, 25, 0, nextMidnight, true, -1},
      {"midnight in a cooldown clears it", 5, 0, 3, nextMidnight + 3000, nextMidnight + 5, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set back to the afternoon before the record is made, so that its daily reset falls on the
    // coming midnight. The clock of the case is set later; set first, a row at midnight would date
    // the reset a day too late.
    SetNow(kAfternoon);
    RewardedVideoManager* m = Manager(c.level);
    m->canShow = false;
    m->CheckCanShowIcon();
    m->save->getFirstAdsReward = 1;
    m->save->currVideoCount = c.currVideoCount;
    m->save->dailyVideoCount = c.dailyVideoCount;
    m->save->coldawnEndTime = c.coldawnEndTime;
    SetNow(c.now);
    RunSeconds(1.1);
    EXPECT_EQ(m->isCanShow(), c.offered);
    EXPECT_EQ(IconShown(), c.offered);
    // From midnight on the check has renewed the record: the next reset moves on by 86,400
    // seconds.
    if (c.now >= nextMidnight) {
      EXPECT_EQ(m->save->getFirstAdsReward, 1) << "the daily reset keeps the first reward paid";
      EXPECT_EQ(m->save->resetDailyVidoCountTime, nextMidnight + 86400);
    }
    if (c.coldawnAfterPay >= 0) {
      Play(m);
      EXPECT_FALSE(m->isCanShow());
      EXPECT_EQ(m->save->dailyVideoCount, 25);
      EXPECT_EQ(m->save->coldawnEndTime, c.coldawnAfterPay);
    }
    CloseAll();
    // The next round initialises the same manager object again, so what this round started must
    // not run on beside it.
    m->gameObject()->SetActive(false);  // its routines end with it
    m->gameObject()->SetActive(true);
  }
}

TEST_F(RewardedVideoLimitsTest, TheOfferWindowOpenedTwiceShowsTheDrawnTreasureAndTheVideoPaysFromIt) {
  RewardedVideoManager* m = Manager();
  // Marks the first reward as paid, because the first treasure is fixed and nothing would be drawn
  // from the list.
  m->save->getFirstAdsReward = 1;
  RunSeconds(1.1);
  m->ShowWindow();
  RunFrames(2);
  const int drawn = m->save->rewardID;
  ASSERT_TRUE(drawn == 0 || drawn == 1);
  const std::map<int, int> shown = m->GetRewardItemsAndCount();
  CloseAll();
  m->ShowWindow();
  RunFrames(2);
  // The index drawn at the first opening is kept in the record, so closing and opening the window
  // again cannot be used to look for a better treasure, and the goods shown stay the same.
  EXPECT_EQ(m->save->rewardID, drawn);
  EXPECT_EQ(m->GetRewardItemsAndCount(), shown);
  std::map<int, int> held;
  for (int sid : {3, 9, 11, 13}) held[sid] = Held(sid);
  wm->GetTyped<AdsMainWindow>(AdsMainWindow::kTemplateName)->ShowAdsButtonClick();
  eng::Platform::Flush();
  RunFrames(2);
  // lv2 holds coins and bread, lv3 coins, apple and wood. Checking that goods outside the shown
  // treasure stay unchanged proves that the video paid from it whichever was drawn.
  for (int sid : {3, 9, 11, 13})
    if (!shown.contains(sid)) EXPECT_EQ(Held(sid), held[sid]) << "good " << sid << " is not in the drawn treasure";
  EXPECT_EQ(m->save->rewardID, -1) << "paid: the next video draws again";
}

TEST_F(RewardedVideoLimitsTest, AVideoPaysOnlyWhenWatchedAndTheCallerHearsAfterTheReward) {
  struct Case {
    const char* what;
    bool initialized, ready;
    AdResult result;
    int calls, paid;
    bool heard;
  };
  // The calls column separates a bad ending from no start. A skipped or failed video calls back
  // once with false; a service not initialised or without a video never calls back at all.
  const Case cases[] = {
      {"finished", true, true, AdResult::Finished, 1, 1, true},
      {"skipped", true, true, AdResult::Skipped, 1, 0, false},
      {"failed", true, true, AdResult::Failed, 1, 0, false},
      {"not initialised", false, true, AdResult::Finished, 0, 0, false},
      {"not ready", true, false, AdResult::Finished, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RewardedVideoManager* m = Manager();
    // Reset after the manager is set up, so that the rows decide alone whether the service is
    // initialised. The video is then asked for at once, as the manager's own routine would
    // initialise the service after a while.
    eng::Platform::Reset();
    if (c.initialized) eng::Platform::Ads().Init("1537390", false);
    eng::Platform::LocalAds()->SetReady(c.ready);
    int calls = 0, paidWhenHeard = -1;
    bool heard = false;
    Play(m, c.result, [&](bool watched) {
      ++calls;
      heard = watched;
      // Reads the manager's count from inside the callback. A 1 here means the manager had already
      // counted the video when the caller was told; the start value -1 would show that it was
      // never told.
      paidWhenHeard = m->save->dailyVideoCount;
    });
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(m->save->dailyVideoCount, c.paid);
    if (c.heard) EXPECT_EQ(paidWhenHeard, 1) << "the manager's reward comes first";
    // The stored callback must be gone in all five cases, also when no video started; otherwise
    // the next video would call it, together with the locals it refers to.
    EXPECT_FALSE(m->callBackMethod);
    CloseAll();
  }
}

TEST_F(RewardedVideoLimitsTest, AVideoOfTheBuildingPaysTheManagersRewardAndThenTheBuildings) {
  RewardedVideoManager* m = Manager();
  AdsBuilding* b = Place("3620");
  const int bread = Held(9);
  Watch(b);
  EXPECT_EQ(m->save->dailyVideoCount, 1) << "counted against the limits";
  // Two rewards add up in one stock: 4 breads from "one" and 1 bread from the building's lv1.
  EXPECT_EQ(Held(9), bread + 4 + 1) << "the manager's first treasure and the building's first level";
  EXPECT_EQ(b->unitLevel, 1) << "the building's callback heard a finished video";
}

TEST_F(RewardedVideoLimitsTest, TheLocalVideoEndsAfterItsScriptedTime) {
  RewardedVideoManager* m = Manager();
  eng::Platform::LocalAds()->SetShowSeconds(3);
  eng::Platform::LocalAds()->SetPlacementReady(RewardedVideoManager::kVideoKind, true);
  EXPECT_TRUE(eng::Platform::Ads().IsSupported());
  // No Flush here: the video has a length of three seconds and has to end by itself as the frames
  // run. After 2 seconds it is still on and nothing is counted; after 3.2 it has ended and paid.
  m->ShowVideo();
  RunSeconds(2);
  EXPECT_TRUE(eng::Platform::Ads().IsShowing());
  EXPECT_EQ(m->save->dailyVideoCount, 0) << "still playing";
  RunSeconds(1.2);
  EXPECT_FALSE(eng::Platform::Ads().IsShowing());
  EXPECT_EQ(m->save->dailyVideoCount, 1);
  EXPECT_TRUE(Shown(Gift()));
}

TEST_F(RewardedVideoLimitsTest, APaidVideoIsSavedAtOnce) {
  RewardedVideoManager* m = Manager();
  const int bread = Held(9);
  Play(m);
  // Reads the stored text rather than the manager's record in memory, so the test fails if the
  // payment is not written out straight away.
  auto user = eng::json::parse(eng::Prefs::GetString("User"));
  ASSERT_TRUE(user) << "the player state was written";
  const json::value* record = eng::json::find(*user, RewardedVideoManager::kSaveMember);
  ASSERT_TRUE(record && record->is_object());
  EXPECT_EQ(eng::json::getInt(*record, "dailyVideoCount", 0), 1);
  EXPECT_EQ(eng::json::getInt(*record, "getFirstAdsReward", 0), 1);
  EXPECT_EQ(Held(9), bread + 4);
}

TEST_F(RewardedVideoLimitsTest, TheRecordsDailyResetIsTheNextUtcMidnight) {
  RewardedVideoManager* m = Manager();
  // At midnight itself the reset is set a full day ahead, not to the same second; otherwise a
  // record just renewed would be due again at once.
  const std::pair<int, int> cases[] = {{kMidnight - 1, kMidnight}, {kMidnight, kMidnight + 86400}};
  for (const auto& [now, reset] : cases) {
    SCOPED_TRACE(now);
    SetNow(now);
    m->ResetSaveData(true);
    EXPECT_EQ(m->save->resetDailyVidoCountTime, reset);
    EXPECT_EQ(m->save->rewardID, -1);
    // Called with true, the reset keeps the first reward as paid; called with false, as in the
    // manager's test setup, it starts with the reward unpaid.
    EXPECT_EQ(m->save->getFirstAdsReward, 1);
    EXPECT_EQ(m->save->ID, 7);
  }
}

TEST_F(RewardedVideoLimitsTest, ASavedRecordReadsBackItsSevenFieldsAndMendsWhatItLacks) {
  const RewardedVideoSaveData full{7, 1, 1700010000, 2, 5, 1700092800, 1};
  const json::value saved = full.ToJson();
  std::vector<std::string> keys;
  for (const auto& [key, _] : saved.as_object()) keys.emplace_back(key);
  // Boost.JSON keeps the members of an object in the order they were added, so this compares the
  // order of the seven keys as well as their spelling.
  EXPECT_EQ(keys, (std::vector<std::string>{"ID", "rewardID", "coldawnEndTime", "currVideoCount", "dailyVideoCount",
                                            "resetDailyVidoCountTime", "getFirstAdsReward"}));
  const RewardedVideoSaveData back = RewardedVideoSaveData::FromJson(saved);
  EXPECT_EQ(back.ToJson(), saved);
  EXPECT_EQ(RewardedVideoSaveData::FromJson(*eng::json::parse(R"({"ID": "7"})")).rewardID, -1)
      << "a record lacking a key takes the fresh record's value";

  RewardedVideoManager* m = Manager();
  m->save->getFirstAdsReward = 1;
  // Index 9 can come from a record saved when the list was longer. The name must then be drawn
  // anew from the two treasures and the index in the record replaced.
  m->save->rewardID = 9;  // outside the two treasures
  const std::string name = m->GetTreasureName();
  EXPECT_TRUE(name == "lv2" || name == "lv3") << "drawn again, not read past the list";
  EXPECT_TRUE(m->save->rewardID == 0 || m->save->rewardID == 1);
}

TEST_F(RewardedVideoLimitsTest, WithoutTreasuresAfterTheFirstNoVideoIsOffered) {
  RewardedVideoManager* m = Manager();
  m->canShow = false;
  // An empty list does not stop the first video, which pays from the first treasure. Once that is
  // paid there is nothing left to draw from, so the offer ends and the log says why.
  m->data->treasures.clear();
  RunSeconds(1.1);
  EXPECT_TRUE(m->isCanShow()) << "the first video pays the first treasure";
  m->canShow = false;
  m->save->getFirstAdsReward = 1;
  RunSeconds(1.1);
  EXPECT_FALSE(m->isCanShow());
  EXPECT_TRUE(Logged("lists no treasures"));
}

TEST_F(RewardedVideoLimitsTest, TheManagerInTheSceneStartsAfterTwoSecondsOnTheHomeIslandOnly) {
  // Manager() is not used here: the test waits for the manager's own start, so the setup comes
  // from its data asset instead of the small one written into the tests.
  uc->userLevel = 5;
  RewardedVideoManager* m = RewardedVideoManager::instance();
  ASSERT_TRUE(m);
  EXPECT_FALSE(IconShown());
  RunSeconds(2.2);
  ASSERT_TRUE(m->Initialized());
  ASSERT_TRUE(m->data) << "the data asset " << RewardedVideoManager::kDataPath;
  EXPECT_EQ(m->data->firstTreasure, "rvideo_first");
  EXPECT_TRUE(m->isCanShow());
  EXPECT_TRUE(IconShown());

  // Tap the icon: the offer of the first treasure; watch: the gift and the goods.
  TapWidget(TopPanel::instance()->adsIcon);
  auto* offer = wm->GetTyped<AdsMainWindow>(AdsMainWindow::kTemplateName);
  ASSERT_TRUE(Shown(offer));
  EXPECT_EQ(m->GetRewardItemsAndCount(), (std::map<int, int>{{9, 4}}));
  // Lets the window finish opening before its button is tapped. The bread is counted after that
  // wait, so the difference is the video's payment alone.
  RunSeconds(1);  // the window's opening
  const int bread = Held(9);
  TapWidget(offer->showButton);
  eng::Platform::Flush();
  RunFrames(2);
  EXPECT_TRUE(Shown(Gift()));
  EXPECT_EQ(Held(9), bread + 4);
  EXPECT_EQ(m->save->dailyVideoCount, 1);
}

TEST_F(RewardedVideoLimitsTest, TheServiceIsInitialisedAgainUntilItIsReady) {
  uc->userLevel = 5;
  eng::Platform::Reset();
  eng::Platform::LocalAds()->SetInitSucceeds(false);
  // The manager starts after about two seconds, which leaves roughly one second for its
  // half-second tries; that is why at least two are expected rather than an exact number.
  RunSeconds(3.1);
  const std::size_t tries = eng::Platform::LocalAds()->Count("Init");
  EXPECT_GE(tries, 2u) << "every half second while not initialised";
  EXPECT_EQ(eng::Platform::LocalAds()->Last("Init")->args[0], GameSettings::Get().adsGameId);
  eng::Platform::LocalAds()->SetInitSucceeds(true);
  RunSeconds(1);
  // Counted after the service has had a second to succeed. Two more seconds must not add a single
  // call.
  const std::size_t ready = eng::Platform::LocalAds()->Count("Init");
  RunSeconds(2);
  EXPECT_EQ(eng::Platform::LocalAds()->Count("Init"), ready) << "initialised and ready: left alone";
}

TEST_F(RewardedVideoLimitsTest, TheExampleEndsItsStartOnceReadyAndTestsTheNamedPlacement) {
  eng::Platform::Reset();
  auto* example = eng::GameObject::Create("Example")->AddComponent<RewardedVideoExample>();
  RunFrames(2);
  EXPECT_TRUE(eng::Platform::Ads().IsReady(""));
  // The service lost: the manager's routine initialises it again, the example's has ended.
  RewardedVideoManager* m = Manager();
  // Resetting the service also clears its record of calls, so the count below holds just what
  // happened after the loss.
  eng::Platform::Reset();
  RunSeconds(1);
  EXPECT_GE(eng::Platform::LocalAds()->Count("Init"), 1u) << "the manager's routine never ends";
  // With the manager switched off, the example would be the one left to call Init. A count of 0
  // after another loss therefore shows that its routine has ended.
  m->gameObject()->SetActive(false);
  eng::Platform::Reset();
  RunSeconds(1);
  EXPECT_EQ(eng::Platform::LocalAds()->Count("Init"), 0u) << "the example's routine ended once ready";

  eng::Platform::Ads().Init("1537390", false);
  // Makes one placement unavailable while the default one stays ready, so the two ShowAds calls
  // below differ only in the name they pass.
  eng::Platform::LocalAds()->SetPlacementReady(RewardedVideoManager::kVideoKind, false);
  int heard = 0;
  example->ShowAds(RewardedVideoManager::kVideoKind, [&](bool) { ++heard; });
  eng::Platform::Flush();
  EXPECT_EQ(heard, 0) << "the named placement is not ready: nothing happens";
  EXPECT_EQ(eng::Platform::LocalAds()->Count("Show"), 0u);
  example->ShowAds("", [&](bool watched) { heard += watched ? 1 : 0; });
  eng::Platform::Flush();
  EXPECT_EQ(heard, 1) << "the default placement plays, and no reward is paid";
  EXPECT_FALSE(Shown(Gift()));
}

TEST(RewardedVideoAssetFile, IsTheConverterOutputOfTheConfiguration) {
  // Reads from the source tree in binary mode, so line ends are not converted and the text
  // comparison below is exact to the byte.
  auto read = [](const char* rel) {
    std::ifstream f(std::string(SKY_SOURCE_DIR) + "/assets/" + rel, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  };
  const auto config = eng::json::parse(read("dataJSON/game.json"));
  ASSERT_TRUE(config);
  const auto file = eng::json::parse(read("GameDataSO/UnityAds/unityAds.json"));
  ASSERT_TRUE(file);
  const auto stored = RewardedVideoDataAsset::FromJson(*file);
  ASSERT_TRUE(stored);
  RewardedVideoDataAsset asset;
  // The stored file supplies just its id, which selects the entry in the configuration. The other
  // values are built again from there, so a changed configuration with an old asset file makes the
  // comparison fail.
  asset.ID = stored->ID;
  asset.UpdateData(*config);
  EXPECT_EQ(asset.ToText(), read("GameDataSO/UnityAds/unityAds.json"))
      << "run rewarded_video_converter --source assets/dataJSON/game.json --id " << stored->ID
      << " --out assets/GameDataSO/UnityAds/unityAds.json";
  // Every treasure it names is a loot table of the game.
  const auto loot = eng::json::parse(read("GameDataSO/Treasures/treasure.json"));
  ASSERT_TRUE(loot);
  std::vector<std::string> names = asset.treasures;
  names.push_back(asset.firstTreasure);
  for (const std::string& name : names) EXPECT_TRUE(eng::json::find(loot->at("treasures"), name)) << name;
  // These are the values that the small setup in Manager() repeats by hand; if the game's
  // configuration changes, this is where it shows.
  EXPECT_EQ(asset.oneTimeMaxVideCount, 3);
  EXPECT_EQ(asset.coldawnTime, 3600);
}

TEST(RewardedVideoAssetFile, AMalformedEntryIsRefused) {
  // Four ways to be unusable: no entry at all, treasures given as a text instead of a list, a
  // cooldown that is no number, and a missing view count. Each must throw rather than leave a
  // setup with default values in use.
  const char* bad[] = {
      R"({"storage": {}})",
      R"({"storage": {"2349": {"treasures": "a", "coolDown": "1", "viewCouunt": "1", "sTreasure": "f"}}})",
      R"({"storage": {"2349": {"treasures": ["a"], "coolDown": "soon", "viewCouunt": "1", "sTreasure": "f"}}})",
      R"({"storage": {"2349": {"treasures": ["a"], "coolDown": "1", "sTreasure": "f"}}})",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    RewardedVideoDataAsset asset;
    EXPECT_THROW(asset.UpdateData(*eng::json::parse(text)), std::runtime_error);
  }
}

// ---- the looks ----

TEST_F(RewardedVideoTest, TheBuildingWindowWithFiveSlots) {
  AdsBuilding* b = Place("3620");
  // Replaces the first level's treasure with five goods before the tap, so that five slots fill:
  // coins, wheat, bread, apple and then gems.
  Treasures::instance()->treasures.UpdateData(*eng::json::parse(R"({"treasures": {
    "lv1": {"lv1": {"item": ["3", "5", "7", "9", "11"], "count": ["40", "2", "3", "1", "5"],
                    "probability": ["100", "100", "100", "100", "100"], "try": ["1", "1", "1", "1", "1"]}}}})"));
  b->Clicked();
  // The picture is taken after the window's opening movement, as a frame caught during it would
  // not match the stored one.
  RunSeconds(0.7);
  ExpectFrameMatchesGolden("ads_building_window", 720, 1280);
}

TEST_F(RewardedVideoTest, TheGiftWindowAtTheReveal) {
  RewardedVideoReward::instance()->GiveReward({{3, 40}, {9, 2}});
  RunSeconds(0.7);
  Gift()->pickItems[0]->Pick();
  // The moment after the pick when the chest is open and the window has not closed yet. With two
  // goods in the reward, the text shown is that of the last one, bread with 2.
  RunSeconds(4.2);
  ExpectFrameMatchesGolden("ads_gift_window_reveal", 720, 1280);
}

}  // namespace
}  // namespace sky::test
