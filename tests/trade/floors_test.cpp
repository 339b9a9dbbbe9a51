// The kick tower: its scale from construction to complete, a saved level outside it, its
// construction and taps, a friend's tower seen by a guest, its window (the count, the buy and grow
// buttons, the friends listed) and its two messages against the local game server, which pay or grow
// only when the server accepted them.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "core/app.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/web_request_post.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "kick_buildings/floors.h"
#include "kick_buildings/floors_window.h"
#include "shop/construct_confirm.h"
#include "social/facebook_friends_data.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "support/devserver_process.h"
#include "support/golden.h"
#include "trade_fixture.h"
#include "ui/hold_window.h"
#include "ui/no_internet_window.h"
#include "ui/simple_window.h"
#include "ui/wait_to_load_window.h"
#include "ui/window_manager.h"
#include "units/notification_sample.h"
#include "units/unit_pool.h"
#include "workers/worker_unit.h"
#include "world/island.h"

namespace sky {
// Declared by hand here; the fixture's SetUp calls it before the first tower is instantiated from
// its template.
void RegisterKickBuildingComponents();
}

namespace sky::test {
namespace {

namespace json = boost::json;

// One sid ties the pieces together: the storage key in the configuration, the number of the
// template file, and the "sID" the two messages carry.
constexpr const char* kTowerSid = "2890";
// The saved level runs through both scales: 0 to kN - 1 is construction, kN the first floor, kN +
// kT the final step and kN + kT + 1 the complete tower. With 2 and 3 that makes 2, 5 and 6.
constexpr int kN = 2;  // construction levels
constexpr int kT = 3;  // floors

// The trade features' configuration with the tower: two construction levels (the first needs a
// worker), floors filled at 5, 12 and 20 kicks paying 100, 200 and 300 coins, the final step 7 gems.
std::string TowerConfig() {
  // The shared trade configuration stays as it is except for one added storage entry and the
  // treasures, which are replaced as a whole below.
  json::value config = json::parse(kTradeConfig);
  config.as_object()["storage"].as_object()[kTowerSid] = json::parse(R"({
    "type": "Floors", "title": "Kick tower", "preview": "kick_tower", "area": {"w": "2", "h": "2"},
    "devel": {"obj": {"1": {"3": 10, "164": 1}, "2": {"3": 20}}, "req": {"1": {"t": 60}, "2": {"t": 120}},
              "rew": {"1": {"4": "5"}, "2": {"4": "9"}}},
    "tower": {"1": {"c": 5, "t": "f1"}, "2": {"c": 12, "t": "f2"}, "3": {"c": 20, "t": "f3"}},
    "treasure": "fin", "text1": "Friends raise it", "text3": "Kicks:", "text4": "Ask your friends", "text9": "All grown"})");
  json::object treasures;
  // Only the first element spells out its type; the other braced lists are deduced from it, so
  // every row must stay three string literals. Item "3" is coins and "5" gems, as Held counts
  // them.
  for (const auto& [id, item, count] : {std::tuple{"f1", "3", "100"}, {"f2", "3", "200"}, {"f3", "3", "300"}, {"fin", "5", "7"}})
    treasures[id] = json::object{{id, json::object{{"item", json::array{item}}, {"count", json::array{count}},
                                                   {"probability", json::array{"100"}}, {"try", json::array{"1"}}}}};
  config.as_object()["treasures"] = treasures;
  return json::serialize(config);
}

// The loot-table asset of those treasures, as the converter writes it.
std::string TowerTreasures() {
  // The same four treasures and amounts as in TowerConfig, in another shape: a list of records
  // with "dataId" and "trys" where the configuration has a map with "try". Change an amount in
  // both places, since one table feeds the server and the other the resources.
  json::object all;
  for (const auto& [id, item, count] : {std::tuple{"f1", "3", "100"}, {"f2", "3", "200"}, {"f3", "3", "300"}, {"fin", "5", "7"}})
    all[id] = json::array{json::object{{"dataId", id}, {"item", json::array{item}}, {"count", json::array{count}},
                                       {"probability", json::array{"100"}}, {"trys", json::array{"1"}},
                                       {"additionalItems", json::array()}, {"additionalItemsCount", json::array()}}};
  return json::serialize(json::object{{"treasures", all}});
}

json::value TowerTemplate() {
  // The template is read from the source tree, so the tests run on the shipped asset. If the file
  // can't be opened the string is empty and json::parse throws, which fails the test at once.
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/buildings/templates/2890.json");
  return json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

class FloorsTest : public ServerTradeTest {
 protected:
  // The order matters. Components and the treasure text are registered before the server starts
  // and the island loads, and a fatal failure in StartServer ends SetUp there instead of letting
  // the rest run without a server.
  void SetUp() override {
    ServerTradeTest::SetUp();
    RegisterKickBuildingComponents();
    RegisterSocialComponents();
    eng::Resources::AddText(Treasures::kAssetPath, TowerTreasures());
    ASSERT_NO_FATAL_FAILURE(StartServer(TowerConfig()));
    LoadIsland({{"tPhase", -1}, {"levels", 2}});
    // The first construction level asks for one worker, so a free one must be on hand; the
    // construction test later finds it attached to the tower.
    uc->freeFurry.emplace_back(eng::GameObject::Create("Worker")->AddComponent<WorkerUnit>());
    wm = AddWindows({"FloorsWindow", "WaitToLoadWindow", "NoInternetWindow", "HoldWindow", "CallFriendsWindow"});
    sn = eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
    friends = eng::GameObject::Create("SocialFriendsManager")->AddComponent<SocialFriendsManager>();
    // The start's own requests have to drain first, because several tests compare request counts
    // before and after an action.
    ASSERT_TRUE(RunUntil([&] { return sn->CheckConnection() && WebRequestPost::InFlight() == 0; }));
    ASSERT_TRUE(SettleTheStart());
    // The clock is set last, so finish times written as kT0 plus or minus seconds hold from the
    // first line of a test.
    SetNow(kT0);
  }
  // The tower from its template, restored at LEVEL with CAPACITY kicks; picked.
  ::sky::Floors* Tower(int level, int capacity, int upgrade = 0, int placement = 9) {
    eng::GameObject* go = eng::Instantiate(TowerTemplate(), eng::FindObject("Island1"));
    UnitPool::Instance()->RegistrateLoadUnits(1);
    // The same record goes to the island and, under its placement number, into unitData. The tests
    // find the tower again by that number: the default 9 is the "9" looked up in
    // currentUnitChanges and in the profile.
    const UnitData record(kTowerSid, placement, 3, 3, 1, level, upgrade, 0, {"0"}, capacity, "Island1");
    island()->PlaceOnIsland(go, record);
    go->GetComponentInChildren<Replace>()->blockState = IReplace::BlockState::FREE;
    uc->unitData.Set(std::to_string(placement), record);
    // Taking the maximum keeps the counter from falling when a tower with a lower placement is
    // added after a higher one.
    uc->id = std::max(uc->id, placement);
    // Half a second of frames lets the restored tower settle, so callers see its level already
    // clamped and an overdue construction already noticed.
    RunSeconds(0.5);
    ::sky::Floors* f = go->GetComponentInChildren<::sky::Floors>();
    Pick(f);
    return f;
  }
  // The tower's entry of the own profile as if read back.
  void ServerEntry(const json::value& entry, int placement = 9) {
    // This replaces the whole profile, not just one unit: an entry set earlier for another
    // placement is gone afterwards. Call it before the window is opened.
    uc->serverUserJsonFile() = json::object{{"worlds", json::object{{"81", json::object{{"units", json::object{
                                                                                 {std::to_string(placement), entry}}}}}}}};
  }
  FloorsWindow* Window() { return wm->GetTyped<FloorsWindow>(::sky::Floors::kWindowName); }
  FloorsWindow* Opened(::sky::Floors* f) {
    // The window is opened directly, without OpenWindow and its wait for the profile, so a test
    // controls what the window reads. Initialization receives only the sid, which several towers
    // can share; Tower has already picked the one meant.
    FloorsWindow* w = Window();
    f->unitWindow = w->gameObject();
    w->gameObject()->SetActive(true);
    w->Initialization(std::string(kTowerSid));
    RunFrames(2);
    return w;
  }
  static bool Waiting() { return WaitToLoadWindow::instance()->IsWaiting(); }
  // Both overloads treat a null pointer as not shown, so an EXPECT_FALSE on them also passes when
  // the object doesn't exist.
  static bool Shown(eng::GameObject* go) { return go && go->activeSelf(); }
  static bool Shown(eng::ui::Label* l) { return l && l->gameObject()->activeSelf(); }
  static int Held(int sid) { return Stock::instance()->GetMaterialCount(sid); }
  static bool HasNotice(const ::sky::Floors* f) {
    // Only direct children are searched; a bubble nested deeper would not be found.
    for (eng::GameObject* c : f->gameObject()->children())
      if (c->GetComponent<NotificationSample>()) return true;
    return false;
  }
  // The tower's record pushed as SyncUnit pushes it, so the server knows its floor.
  void PushRecord(::sky::Floors* f) {
    // The record is saved before it is synced, and the push count is taken just before SyncUnit so
    // that an earlier push can't satisfy the wait. Because ASSERT_TRUE only leaves this helper,
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    f->SaveUnit();
    const std::size_t before = server.requestsReceived("sync", "push");
    sn->SyncUnit(std::to_string(f->replace()->id));
    ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("sync", "push") > before && WebRequestPost::InFlight() == 0; }));
  }

  // Filled in by SetUp and never deleted by the fixture.
  WindowManager* wm = nullptr;
  SocialNetworking* sn = nullptr;
  SocialFriendsManager* friends = nullptr;
};

// ---- The scale ----

TEST_F(FloorsTest, FourGrowsTakeTheFirstFloorToCompleteTheLastPayingTheFinalTreasure) {
  ::sky::Floors* f = Tower(kN, 20);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->type, "floors");
  // Floors don't count as construction levels: maxLevel is 2 here, although the tower goes on to
  // level 6.
  EXPECT_EQ(f->maxLevel, kN);
  EXPECT_EQ(f->openProductLevel, kN);
  const struct {
    const char* treasure;
    int coins, gems;
  } steps[] = {{"f1", 100, 0}, {"f2", 200, 0}, {"f3", 300, 0}, {"fin", 0, 7}};
  int level = kN;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.treasure);
    // The stock is read anew each round, so every step is checked by its own difference: the third
    // adds 300 coins, not the 600 paid so far.
    const int coins = Held(3), gems = Held(5);
    // The tower starts with 20 kicks, the highest need, so no step here is held up by its count.
    f->GetReward();
    RunFrames(2);
    EXPECT_EQ(f->treasure, s.treasure);
    // The increment belongs to the test: it moves the expected level on, and the animator and
    // record checks below rely on the new value. The steps go 2 to 3, 4, 5 and at last 6.
    EXPECT_EQ(f->unitLevel, ++level);
    EXPECT_EQ(Held(3) - coins, s.coins);
    EXPECT_EQ(Held(5) - gems, s.gems);
    EXPECT_EQ(f->capacity, 20) << "growing never resets the running count";
    EXPECT_EQ(f->animator->GetInteger("Level"), level);
    EXPECT_EQ(uc->currentUnitChanges.Find("9")->level, level) << "the collect stored the record";
  }
  EXPECT_EQ(f->unitLevel, kN + kT + 1);
  f->GetReward();
  EXPECT_EQ(f->unitLevel, kN + kT + 1) << "a complete tower pays nothing more";
}

TEST_F(FloorsTest, ASavedLevelOutsideTheScaleIsClampedWithALogLine) {
  const struct {
    int saved, level;
  } cases[] = {{9, kN + kT + 1}, {-3, 0}, {kN + kT + 1, kN + kT + 1}, {0, 0}};
  // A fresh placement for each case keeps the towers' records apart.
  int placement = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    ::sky::Floors* f = Tower(c.saved, 0, 0, placement++);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->unitLevel, c.level);
    // The saved number is part of the searched text, so a line logged for 9 can't stand in for 6.
    // Clamping takes 9 to 6 and -3 to 0; both ends of the scale, 6 and 0, pass without a line.
    EXPECT_EQ(Logged("saved level " + std::to_string(c.saved) + " is outside"), c.saved != c.level);
  }
}

// ---- Construction and the owner's taps ----

TEST_F(FloorsTest, TheTowerIsBuiltThroughTheConstructionCycleAndEachLevelIsPushed) {
  ::sky::Floors* f = Tower(0, 0);
  ASSERT_TRUE(f);
  RunFrames(2);
  EXPECT_TRUE(HasNotice(f)) << "the construction bubble of an unbuilt tower";
  f->OpenWindow();
  EXPECT_TRUE(wm->GetWindow("ConstructWindow")->isShown());
  wm->CloseAllWindows();
  RunSeconds(1);
  // The first argument is the finish time. Level 1 takes 60 seconds, so the start is worked back
  // to kT0, as checked below.
  f->Go(kT0 + 60, 0, "0");
  EXPECT_TRUE(f->cantClick);
  EXPECT_EQ(f->attachedFurry.size(), 1u);
  EXPECT_EQ(f->startTime(), kT0);
  ConstructConfirm* bubble = f->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  ASSERT_TRUE(bubble);
  EXPECT_NEAR(bubble->gameObject()->localPosition().y, f->spriteHeight() * 0.9f, 1e-4);
  RunSeconds(1.5);
  EXPECT_FALSE(HasNotice(f)) << "a running construction hides the bubble";
  // The same call that showed the construction window before Go now leads to the tower's own
  // window, as a construction is running.
  f->OpenWindow();
  EXPECT_TRUE(f->GetWindow() && f->GetWindow()->isShown()) << "the speed-up while it is built";
  wm->CloseAllWindows();
  // The finish is at kT0 + 60, so the clock is put one second past it before the frames run.
  SetNow(kT0 + 61);
  RunSeconds(61);
  ASSERT_TRUE(f->needCollect);
  // The worker is released when the time is up, not when the finished level is collected.
  EXPECT_TRUE(f->attachedFurry.empty());
  // Counted before the tap, so that only a push caused by the collect can end the wait below.
  const std::size_t pushes = server.requestsReceived("sync", "push");
  f->Clicked();  // the bubble takes the tap
  RunSeconds(1);
  EXPECT_EQ(f->unitLevel, 1);
  EXPECT_FALSE(f->needCollect);
  EXPECT_TRUE(HasNotice(f)) << "one more level to build: the bubble again";
  ASSERT_TRUE(RunUntil([&] { return server.requestsReceived("sync", "push") > pushes; })) << "the level is pushed";

  // A construction whose finish passed while away completes at the first frame.
  ::sky::Floors* late = Tower(1, 0, kT0 - 30, 11);
  // Level 1 with a finish 30 seconds before the current time: the tower never passes through a
  // visible running construction, it only waits to be collected.
  ASSERT_TRUE(late);
  RunSeconds(0.5);
  EXPECT_TRUE(late->needCollect);
  EXPECT_FALSE(late->cantClick);
}

TEST_F(FloorsTest, ATapWithAWindowOpenOpensNothingAndACompleteTowerSaysSo) {
  ::sky::Floors* f = Tower(kN, 0);
  ASSERT_TRUE(f);
  // Any entry in openWindows is enough to block the tap, so the list is filled by hand without
  // showing a window. It has to be emptied again before the second half, where a tap must get
  // through.
  wm->openWindows.push_back(wm->simpleWindow()->gameObject());
  f->OpenWindow();
  RunSeconds(1);
  EXPECT_FALSE(Window()->isShown());
  EXPECT_FALSE(Waiting());
  wm->openWindows.clear();

  ::sky::Floors* done = Tower(kN + kT + 1, 20, 0, 12);
  ASSERT_TRUE(done);
  done->Clicked();
  SimpleWindow* simple = wm->simpleWindow();
  ASSERT_TRUE(simple->isShown()) << "the completion message";
  EXPECT_FALSE(Window()->isShown());
}

// ---- A friend's tower ----

TEST_F(FloorsTest, AGuestSeesTheFriendsCountAndTapsIntoTheRightDialog) {
  const struct {
    const char* what;
    int level, saved;
    const char* friendKicks;  // "" when the friend's entry has none
    int capacity;
    bool hand;
    const char* answer;  // "not ready", "filled" or "kick"
  } cases[] = {
      {"under construction", 1, 0, "3", 0, false, "not ready"},
      {"the friend's count replaces the saved one", kN, 4, "2", 2, true, "kick"},
      {"no count on the server keeps the saved one", kN, 3, "", 3, true, "kick"},
      {"the floor filled", kN + 1, 0, "12", 12, false, "filled"},
      {"every floor grown, below the last need", kN + kT, 0, "4", 0, false, "filled"},
      {"complete", kN + kT + 1, 0, "", 0, false, "filled"},
  };
  // Set before the towers are created, since a tower restored in a friend's world takes its count
  // from the friend's profile.
  App::instance()->isFriendWorld = true;
  int placement = 30;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json::object entry;
    // The empty string leaves "kicks" out altogether, which is not the same as a zero: without the
    // key the saved 3 is kept, while a friend's count of 2 replaces a saved 4 even though it is
    // lower.
    if (*c.friendKicks) entry["kicks"] = std::stoi(c.friendKicks);
    // The friend's profile carries two more layers, "data" and "json", above the "worlds" where
    // the own profile starts.
    uc->friendJsonFile() = json::object{{"data", json::object{{"json", json::object{{"worlds", json::object{{"81",
        json::object{{"units", json::object{{std::to_string(placement), entry}}}}}}}}}}}};
    ::sky::Floors* f = Tower(c.level, c.saved, 0, placement++);
    ASSERT_TRUE(f);
    RunFrames(2);
    EXPECT_EQ(f->capacity, c.capacity);
    // A tower under construction may show the construction bubble, which is the same component.
    // The level test keeps it from being taken for the hand that invites a kick.
    EXPECT_EQ(HasNotice(f) && c.level >= kN, c.hand);
    HoldWindow* dialog = wm->holdWindow();
    f->Clicked();
    RunFrames(1);
    if (std::string(c.answer) == "kick") {
      EXPECT_FALSE(dialog->isShown());
      EXPECT_TRUE(Logged("no guest kick window")) << "the kick window comes with the guests' issue";
    } else {
      ASSERT_TRUE(dialog->isShown());
      EXPECT_EQ(dialog->titleWindow->text(),
                std::string(c.answer) == "filled" ? ::sky::Floors::kFilledTitleKey : ::sky::Floors::kNotReadyTitleKey);
      dialog->CloseWindow();
    }
    wm->CloseAllWindows();
    RunFrames(1);
  }
}

// ---- The window ----

TEST_F(FloorsTest, TheWindowShowsTheFloorItsCountAndTheButtonThatFits) {
  // The count shown is the larger of the tower's and the server's, capped at the floor's need, and
  // the price is what remains. With 2 saved, 4 on the server and a need of 5 the price is 1; a
  // server count of 30 is cut to 5 and leaves nothing to buy. Counts run on between floors, so 5
  // kicks on the second floor lack 12 - 5 = 7.
  const struct {
    const char* what;
    int level, capacity;
    const char* server;  // the tower's entry of the own profile
    const char* count;
    bool buy, build;
    int price;
    const char* floor;
  } cases[] = {
      {"kicks missing", kN, 2, R"({"kicks": 1})", "Kicks: 2 flash:1382952379993 5", true, false, 3, "0/3"},
      {"a higher server count", kN, 2, R"({"kicks": 4})", "Kicks: 4 flash:1382952379993 5", true, false, 1, "0/3"},
      {"a server count above the need", kN, 0, R"({"kicks": 30})", "Kicks: 5 flash:1382952379993 5", false, true, 0, "0/3"},
      {"the second floor counts on", kN + 1, 5, R"({})", "Kicks: 5 flash:1382952379993 12", true, false, 7, "1/3"},
      {"no entry at all", kN + 2, 20, "null", "Kicks: 20 flash:1382952379993 20", false, true, 0, "2/3"},
      {"the final step", kN + kT, 20, R"({"kicks": 20})", "All grown", false, true, 0, "3/3"},
  };
  int placement = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const json::value entry = json::parse(c.server);
    // A JSON null stands for a profile with no entry for the tower, unlike {}, which is an entry
    // without a count.
    if (entry.is_null())
      uc->serverUserJsonFile() = json::object();
    else
      ServerEntry(entry, placement);
    ::sky::Floors* f = Tower(c.level, c.capacity, 0, placement++);
    ASSERT_TRUE(f);
    FloorsWindow* w = Opened(f);
    EXPECT_EQ(w->needCountLabel->text(), c.count);
    // The floor is the level less the construction levels: level 3 reads 1/3.
    EXPECT_EQ(w->levelLabel->text(), std::string("flash:1382952380233 ") + c.floor);
    EXPECT_EQ(Shown(w->buyButton.get()), c.buy);
    EXPECT_EQ(Shown(w->buildButton.get()), c.build);
    if (c.buy) EXPECT_EQ(w->buyButtonCountLabel->text(), std::to_string(c.price)) << "one gem a kick";
    // kicksLeft is pinned only where there is something to buy; otherwise the value is compared
    // with itself.
    EXPECT_EQ(w->kicksLeft, c.buy ? c.price : w->kicksLeft);
    EXPECT_GE(f->capacity, c.capacity) << "a lower server count never lowers the tower's";
    EXPECT_EQ(w->titleLabel->text(), "Kick tower");
    w->CloseWindow();
    RunFrames(1);
  }
}

TEST_F(FloorsTest, TheFriendsWhoKickedAreListedWithoutTheBuiltInFriend) {
  PlayingFriends(friends, {"u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8", "u9"}, {{"u2", "file:///etc/passwd"}});
  const struct {
    const char* what;
    std::vector<std::string> guests;
    std::size_t listed;
    bool description, scrolls;
  } cases[] = {
      {"nobody kicked", {}, 0, true, false},
      {"only the built-in friend", {"1"}, 0, false, false},
      {"two friends and the built-in one", {"1", "u1", "u2"}, 2, false, false},
      {"one not among the social friends", {"u1", "stranger"}, 1, false, false},
      {"eight", {"u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8"}, 8, false, false},
      {"nine", {"u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8", "u9"}, 9, false, true},
  };
  ::sky::Floors* f = Tower(kN, 1);
  ASSERT_TRUE(f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json::object guests;
    for (const std::string& g : c.guests) guests[g] = 1;
    ServerEntry(json::object{{"kicks", 1}, {"guests", guests}});
    FloorsWindow* w = Opened(f);
    std::size_t items = 0;
    // The same window is reopened for each case, so items left from the last opening would add up;
    // going from two friends to one shows that they are cleared. Only children with the item
    // component count.
    for (eng::GameObject* child : w->grid->children())
      if (child->GetComponent<FloorsFriendItem>()) ++items;
    EXPECT_EQ(items, c.listed);
    // The text and the invite button depend on whether anyone kicked, not on the length of the
    // list. The built-in friend "1" alone hides both, though nobody is listed.
    EXPECT_EQ(Shown(w->descriptionLabel), c.description);
    EXPECT_EQ(Shown(w->inviteButton.get()), c.description);
    EXPECT_EQ(w->scrolls(), c.scrolls);
    EXPECT_EQ(std::count(w->guests.begin(), w->guests.end(), "1"), 0);
    w->CloseWindow();
    RunFrames(1);
  }
  // A friend without a picture address gets the default avatar at once, and shows the name.
  ServerEntry(json::object{{"kicks", 1}, {"guests", json::object{{"u1", 1}}}});
  FloorsWindow* w = Opened(f);
  FloorsFriendItem* item = nullptr;
  for (eng::GameObject* child : w->grid->children())
    if (auto* i = child->GetComponent<FloorsFriendItem>()) item = i;
  ASSERT_TRUE(item);
  EXPECT_EQ(item->nameLabel->text(), "Friend u1");
  EXPECT_EQ(item->photoLink, "");
}

// ---- The messages ----

// The purchase's reply held a moment, so the wait window is seen before it.
class FloorsHeldBoost : public FloorsTest {
 protected:
  // Set in the constructor because SetUp starts the server with these arguments.
  FloorsHeldBoost() { serverArgs = HoldReplies("floors/boost"); }
};

TEST_F(FloorsHeldBoost, BoughtKicksAndAGrownFloorTakeGemsAndPayOnceTheServerAccepted) {
  ::sky::Floors* f = Tower(kN, 2);
  ASSERT_TRUE(f);
  // The server accepts the messages only for a tower it knows; without this push they are refused,
  // as the "Refused" case below relies on.
  ASSERT_NO_FATAL_FAILURE(PushRecord(f));
  Stock::instance()->Add(5, 10, false);
  const int gems = Held(5);
  FloorsWindow* w = Opened(f);
  ASSERT_EQ(w->kicksLeft, 3);
  w->BuyKicks();
  // The keys are compared as an ordered list, so a reordered request fails as well as an
  // incomplete one.
  std::vector<std::string> keys;
  for (const auto& [k, v] : w->request) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"ctr", "act", "uID", "id", "wID", "sID"}));
  EXPECT_EQ(*w->request.Find("ctr"), "floors");
  EXPECT_EQ(*w->request.Find("act"), "boost");
  EXPECT_EQ(*w->request.Find("id"), "9");
  EXPECT_EQ(*w->request.Find("sID"), kTowerSid);
  // With the reply still held, the wait window is seen reliably and not by a lucky frame.
  ASSERT_TRUE(ReplyPending());
  EXPECT_TRUE(Waiting());
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
  EXPECT_EQ(gems - Held(5), 3) << "one gem a missing kick";
  EXPECT_EQ(f->capacity, 5);
  EXPECT_EQ(uc->currentUnitChanges.Find("9")->capacity, 5);
  EXPECT_EQ(w->needCountLabel->text(), "Kicks: 5 flash:1382952379993 5");
  EXPECT_FALSE(Shown(w->buyButton.get()));
  EXPECT_TRUE(Shown(w->buildButton.get()));
  EXPECT_TRUE(w->isShown()) << "a purchase leaves the window open";

  const int coins = Held(3);
  w->Build();
  EXPECT_EQ(*w->request.Find("act"), "grow");
  // Growing is followed by the record's push, so the wait covers the requests in flight as well as
  // the wait window.
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && WebRequestPost::InFlight() == 0; }));
  EXPECT_FALSE(w->isShown()) << "growing closes the window";
  EXPECT_EQ(f->unitLevel, kN + 1);
  EXPECT_EQ(Held(3) - coins, 100) << "the first floor's treasure";
  // The server grew the floor and the pushed record agrees with the save. A read-back can fall
  // between the server's grow and the record's push, so the wait is for both.
  const json::value* entry = nullptr;
  // The entry is looked up again on every poll, because a read-back can replace the profile and
  // leave an earlier pointer dangling.
  ASSERT_TRUE(RunUntil([&] {
    entry = eng::json::path(uc->serverUserJsonFile(), {"worlds", "81", "units", "9"});
    return entry && eng::json::getInt(*entry, "level") == kN + 1 && eng::json::getInt(*entry, "capacity") == 5;
  })) << "the profile read back after the push";
  EXPECT_EQ(eng::json::getInt(*entry, "level"), uc->currentUnitChanges.Find("9")->level);
  EXPECT_EQ(eng::json::getInt(*entry, "capacity"), 5);
  // Bought kicks name no guest, so the list must be there and empty.
  const json::value* guests = eng::json::find(*entry, "guests");
  ASSERT_TRUE(guests && guests->is_object());
  EXPECT_TRUE(guests->as_object().empty());
}

TEST_F(FloorsTest, TooFewGemsOpenTheBankAndSendNothing) {
  ::sky::Floors* f = Tower(kN, 0);
  ASSERT_TRUE(f);
  // Taking all but four leaves exactly four, whatever the fixture started with: one short of the
  // five needed.
  Stock::instance()->Take(5, Held(5) - 4);  // four gems for five missing kicks
  FloorsWindow* w = Opened(f);
  const std::size_t sent = server.requestsReceived("floors", "boost");
  w->BuyKicks();
  // Something that must not happen can't be waited for, so a fixed time is given for a stray
  // request to arrive.
  RunSeconds(0.5);
  EXPECT_FALSE(Waiting());
  EXPECT_EQ(server.requestsReceived("floors", "boost"), sent);
  EXPECT_EQ(f->capacity, 0);
  EXPECT_EQ(Held(5), 4);
}

// A failed, held or refused "boost" or "grow": nothing taken or paid, the window stays.
struct Failure {
  // Used as the suffix of the test's name, so it may hold only characters gtest accepts there.
  const char* name;
  std::vector<std::string> serverArgs;
  bool pushed;  // the server knows the tower's floor
};

class FloorsFailures : public FloorsTest, public ::testing::WithParamInterface<Failure> {
 protected:
  void SetUp() override {
    // The arguments must be in place before the base SetUp, which launches the server with them.
    serverArgs = GetParam().serverArgs;
    FloorsTest::SetUp();
  }
};

TEST_P(FloorsFailures, NothingIsTakenOrPaidAndTheWindowStays) {
  ::sky::Floors* f = Tower(kN, 2);
  ASSERT_TRUE(f);
  if (GetParam().pushed) ASSERT_NO_FATAL_FAILURE(PushRecord(f));
  // Ten more gems cover the three missing kicks, so the purchase can't stop at the bank and does
  // reach the server.
  Stock::instance()->Add(5, 10, false);
  const int gems = Held(5);
  FloorsWindow* w = Opened(f);
  w->BuyKicks();
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }, 15));
  EXPECT_EQ(Held(5), gems);
  EXPECT_EQ(f->capacity, 2);
  EXPECT_TRUE(Shown(w->buyButton.get()));
  EXPECT_TRUE(w->isShown());
  const int coins = Held(3);
  // Build is called directly, although the floor has 2 of 5 kicks and the window still offers the
  // buy button.
  w->Build();
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }, 15));
  EXPECT_EQ(f->unitLevel, kN);
  EXPECT_EQ(Held(3), coins);
  EXPECT_TRUE(w->isShown());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FloorsFailures,
    ::testing::Values(Failure{"Error", {"--fail-route", "floors/*"}, true},
                      Failure{"HeldPastTheStallLimit", {"--stall-ms", "1500", "--stall-route", "floors/*"}, true},
                      Failure{"Refused", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Opening after the read-back ----

TEST_F(FloorsTest, TheWindowOpensOnlyOnceTheProfileIsReadBackAndNotAfterACancel) {
  ::sky::Floors* f = Tower(kN, 0);
  ASSERT_TRUE(f);
  // While the flag is false the read-back can't finish, so the window must still be closed after
  // two seconds. Setting it again lets the same request to open go through.
  sn->isConnected = false;
  f->OpenWindow();
  EXPECT_TRUE(Waiting());
  RunSeconds(2);
  EXPECT_FALSE(Window()->isShown());
  sn->isConnected = true;
  RunSeconds(0.6);
  ASSERT_TRUE(Window()->isShown());
  EXPECT_EQ(Window()->unit.get(), f);
  EXPECT_FALSE(Waiting());
  Window()->CloseWindow();
  RunSeconds(1);

  sn->isConnected = false;
  f->OpenWindow();
  // Closing the wait window is the cancel: the connection coming back afterwards must not bring up
  // a window the player gave up on.
  WaitToLoadWindow::instance()->CloseWindow();
  sn->isConnected = true;
  RunSeconds(1);
  EXPECT_FALSE(Window()->isShown()) << "a cancel meanwhile opens nothing";

  // A failed quick check is answered at once with the no-internet window, and no wait is begun.
  NetworkManager::SetQuickCheckOverride([] { return false; });
  f->OpenWindow();
  EXPECT_FALSE(Waiting());
  EXPECT_TRUE(wm->noInternetWindow()->isShown());
  EXPECT_FALSE(Window()->isShown());
}

// ---- Pictures ----

class KickTowerPictures : public FloorsTest {
 protected:
  void SetUp() override {
    FloorsTest::SetUp();
    SetUpPictures();
    // The friend items take their pictures from this manager, so it and its two sprite names must
    // exist before a window is opened.
    auto* pictures = eng::GameObject::Create("UniversalFriendManager")->AddComponent<UniversalFriendManager>();
    pictures->defaultFBSprite = "FriendFbAvatar";
    pictures->downloadingSprite = "FriendPhotoDownloading";
  }
};

TEST_F(KickTowerPictures, TheWindowWithTwoFriendsAndTheBuyButton) {
  PlayingFriends(friends, {"u1", "u2"});
  // The entry is in place before the tower and window read it. Guest "1" is included to show that
  // the built-in friend doesn't appear in the picture.
  ServerEntry(json::object{{"kicks", 2}, {"guests", json::object{{"1", 1}, {"u1", 1}, {"u2", 1}}}});
  ::sky::Floors* f = Tower(kN, 2);
  ASSERT_TRUE(f);
  Opened(f);
  // The window is given time to come to rest, because a frame taken during its opening would not
  // match the stored picture.
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("kick_tower_window_friends", 720, 1280);
}

TEST_F(KickTowerPictures, TheFinalStep) {
  // At level 5 the three floors are grown and only the final treasure is left, so the picture has
  // the build button and no count.
  ServerEntry(json::object{{"kicks", 20}});
  ::sky::Floors* f = Tower(kN + kT, 20);
  ASSERT_TRUE(f);
  Opened(f);
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("kick_tower_window_final", 720, 1280);
}

}  // namespace
}  // namespace sky::test
