// The seasonal event's manager on an island scene: when it starts and ends, the missions of a cycle,
// the final reward and the cooldown, one-time mode, and the progress kept in the saved "event".
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/app.h"
#include "engine/json.h"
#include "events/event_system_manager.h"
#include "events/event_system_window.h"
#include "event_fixture.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "engine/ui/widget.h"
#include "shop/unique_shop_window.h"
#include "ui/hold_window.h"
#include "ui/interface_manager.h"
#include "ui/window_manager.h"

namespace sky {
void RegisterShopComponents();
}

namespace sky::test {
namespace {
namespace json = boost::json;

// Helpers for stock and options over the shared event scene. They use the pointers that LoadIsland
// fetches, so they come after it; Saved alone can be used before, to build the user for the load.
class EventManager : public EventTest {
 protected:
  // Takes everything held before adding, so the result is exactly N whatever the new player
  // started with; N of 0 leaves none.
  void SetHeld(int sid, int n) {
    stock->Take(sid, Held(sid));
    if (n > 0) stock->Add(sid, n);
  }
  // The chosen option of each mission.
  std::vector<int> Options() const {
    std::vector<int> out;
    for (const EventRequestData* m : events->missions) out.push_back(m->currentMissionReq.value_or(-1));
    return out;
  }
  // Enough of everything any option asks for.
  void Stockpile() {
    // Covers goods only. Gems, coins and royal coins stay as they are, so cases about prices and
    // rewards set them themselves.
    for (int sid : {10, 2811, 2812, 2813}) SetHeld(sid, 50);
  }
  // RECORD becomes the "event" member of the stored user. It must be well-formed JSON even where a
  // case wants its fields to be unreadable.
  static json::object Saved(const char* record) { return json::object{{"event", *eng::json::parse(record)}}; }
};

TEST_F(EventManager, StartsOnlyStrictlyInsideItsDatesAndEndsOnceTheEndHasPassed) {
  const struct Case {
    std::int64_t now;
    // The first is read right after the load, the second 2.5 seconds later. From kEnd - 1 that
    // passes the end second, where the event is still on, and the one after it, where it goes off.
    bool atFirstCheck, afterTwoSeconds;
  } cases[] = {
      {kStart, false, true},  // the start second itself is outside; the next is inside
      {kStart + 1, true, true},
      {kEnd - 1, true, false},  // still on at the end second, off the second after
      {kEnd, false, false},
      {kEnd + 50, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now - kStart);
    LoadIsland({}, c.now);
    EXPECT_EQ(events->isActiveEvent, c.atFirstCheck);
    Pass(2.5);
    EXPECT_EQ(events->isActiveEvent, c.afterTwoSeconds);
  }
}

TEST_F(EventManager, StartsOnlyForAPlayerOfItsLevelOnTheHomeIslandAndOpensItsWindowOnlyThere) {
  const struct Case {
    const char* name;
    bool friends;
    std::string scene;
    std::function<void(UserController*)> player;  // once the scene is built
    // Two separate answers: on a treasure island and in the tutorial the event runs, but its
    // window stays shut.
    bool active, windowOpens;
  } cases[] = {
      {"the home island", false, "81", {}, true, true},
      {"a friend's island", true, "81", {}, false, false},
      {"another island", false, "112", {}, false, false},
      {"a treasure island", false, "81", [](UserController* u) { u->isTreasureIsland = 1; }, true, false},
      {"the tutorial", false, "81", [](UserController* u) { u->tutorialPhase = 4; }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    friendWorld = c.friends;
    // Set for each case, also for one without a player change, so the change of the case before is
    // not applied again. It runs once uc points at the new scene's player.
    beforeFirstFrame = [this, &c] {
      if (c.player) c.player(uc);
    };
    LoadIsland({}, kStart + 10, c.scene);
    Pass(1.5);
    EXPECT_EQ(events->isActiveEvent, c.active);
    // The window must still be closed here, so that the next check shows what ShowWindow itself
    // did.
    ASSERT_FALSE(EventWindowShown());
    events->ShowWindow();
    EXPECT_EQ(EventWindowShown(), c.windowOpens);
  }
}

TEST_F(EventManager, APlayerBelowItsLevelMeetsTheEventWithinASecondOfReachingIt) {
  // Level 1 replaces the fixture's 2 and is one short of the event's needLevel.
  LoadIsland({{"levels", 1}});
  Pass(3);
  EXPECT_FALSE(events->isActiveEvent);
  int raised = 0;
  // Added only after three seconds without an event, so the one call counted below is the start.
  const eng::EventToken token = EventSystemManager::onEventEndOrStart().Add([&] { ++raised; });
  uc->userLevel = 2;
  Pass(1.1);
  EXPECT_TRUE(events->isActiveEvent);
  EXPECT_EQ(raised, 1);
  // The listener holds a reference to the local counter while the event is static, so it has to go
  // before the test returns.
  EventSystemManager::onEventEndOrStart().Remove(token);
}

TEST_F(EventManager, TheLastMissionOfACyclePaysBothRewardsAndStartsTheCooldown) {
  draws = {1, 0, 0};  // options: 2 of 2812, one 2811 and a wheat, one 2812
  LoadIsland();
  ASSERT_TRUE(events->isActiveEvent);
  EXPECT_EQ(Options(), (std::vector<int>{1, 0, 0}));
  Stockpile();
  // Emptied so that the rewards can be read as plain totals further down.
  SetHeld(3, 0);
  SetHeld(5, 0);
  SetHeld(2023, 0);

  ASSERT_TRUE(events->CompleteMission(0, false));
  EXPECT_EQ(Held(2812), 48) << "the chosen option's materials";
  EXPECT_EQ(Held(2811), 50);
  EXPECT_EQ(Held(3), 10);
  EXPECT_FALSE(events->CompleteMission(0, false)) << "a done mission is done";
  EXPECT_EQ(Held(2812), 48);

  ASSERT_TRUE(events->CompleteMission(1, true)) << "a skip cost of 0 is paid at once";
  EXPECT_EQ(Held(2811), 50) << "a skip takes no materials";
  EXPECT_EQ(Held(2023), 2);
  EXPECT_FALSE(events->isComplete);

  // Experience is held in the stock as item 4. What the player already has is noted, and the gain
  // of 5 is checked against it.
  const int xp = Held(4);
  // No time passes between this and the completion, so the cooldown must end at exactly this
  // second plus the asset's 600.
  const std::int64_t now = UnixTime::CurrentTime();
  ASSERT_TRUE(events->CompleteMission(2, false));
  EXPECT_EQ(Held(4), xp + 5) << "the mission's own reward";
  EXPECT_EQ(Held(5), 3) << "and the final reward";
  // The 2 royal coins of mission 1 and the 4 of the final reward.
  EXPECT_EQ(Held(2023), 6);
  EXPECT_TRUE(events->isComplete);
  EXPECT_EQ(events->coldawnFinishTime, now + 600);

  const json::value saved = SavedEvent();
  // Compared as text, so the order of the members counts too. In the cooldown both mission lists
  // are empty, and the counts are null outside one-time mode.
  EXPECT_EQ(eng::json::serialize(saved),
            R"({"coldawnFinishTime":)" + std::to_string(now + 600) +
                R"(,"ID":5,"completedMissionsIndex":[],"missionsRandomIndex":[],"missionsCompleteCount":null,"isComplete":1})");
  EXPECT_FALSE(events->IsEnoughToCompleteSomeMission()) << "no mark in the cooldown";
}

TEST_F(EventManager, ACycleBeginsAgainWithFreshOptionsOnceTheCooldownPassesOrIsPaidFor) {
  const struct Case {
    const char* name;
    bool paid;
  } cases[] = {{"the cooldown passes", false}, {"the cooldown is paid for", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    draws = {0, 0, 0};
    drawn.clear();
    LoadIsland();
    Stockpile();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(events->CompleteMission(i, false));
    ASSERT_TRUE(events->isComplete);
    // The finished cycle's missions are gone during the cooldown, so the options checked below can
    // only be those of the next cycle.
    EXPECT_TRUE(events->missions.empty());
    draws = {1, 1, 0};
    // Cleared so that the list ends up holding the new cycle's draws alone.
    drawn.clear();
    if (c.paid) {
      // One gem short of the price: the skip must be refused and the 8 gems left untouched.
      SetHeld(5, 8);
      EXPECT_FALSE(events->SkipRecoveryTime()) << "8 gems are short of 9";
      EXPECT_TRUE(events->isComplete);
      EXPECT_EQ(Held(5), 8);
      SetHeld(5, 9);
      ASSERT_FALSE(EventWindowShown());
      EXPECT_TRUE(events->SkipRecoveryTime());
      EXPECT_EQ(Held(5), 0);
      EXPECT_TRUE(EventWindowShown()) << "the window shows the new cycle";
    } else {
      Pass(300);
      EXPECT_TRUE(events->isComplete);
      // 602 seconds in all, just past the 600 of the cooldown; the check after the first 300 shows
      // it does not end early.
      Pass(302);
    }
    EXPECT_FALSE(events->isComplete);
    EXPECT_EQ(events->coldawnFinishTime, 0);
    EXPECT_TRUE(events->completedMissionsIndex.empty());
    EXPECT_EQ(Options(), (std::vector<int>{1, 1, 0})) << "drawn afresh";
    // One draw per mission with both ends included: two options give 0 to 1, and the single option
    // of the last mission gives 0 to 0.
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{0, 1}, {0, 1}, {0, 0}}));
  }
}

TEST_F(EventManager, ShortMaterialsOrGemsCompleteNothingAndTakeNothing) {
  // Mission 0 gets its first option, 2 of item 2811, and its skip costs 5 gems; the stock is set
  // one short of each.
  draws = {0, 1, 0};
  LoadIsland();
  Stockpile();
  SetHeld(2811, 1);
  SetHeld(5, 4);
  EXPECT_FALSE(events->CompleteMission(0, false)) << "1 of 2 lanterns";
  EXPECT_EQ(Held(2811), 1);
  EXPECT_FALSE(events->CompleteMission(0, true)) << "4 of 5 gems";
  EXPECT_EQ(Held(5), 4);
  EXPECT_FALSE(events->isCompleteConcreteMission(0));
  // An index past the last mission is refused with false.
  EXPECT_FALSE(events->CompleteMission(7, false)) << "no such mission";
  SetHeld(5, 5);
  EXPECT_TRUE(events->CompleteMission(0, true));
  EXPECT_EQ(Held(5), 0);
  // The skip was paid in gems alone, so the single lantern is still there.
  EXPECT_EQ(Held(2811), 1);
}

TEST_F(EventManager, OneTimeModeCountsEachMissionToItsOwnMaximumAndThenEndsForGood) {
  asset = EventAsset(true);
  draws = {0, 0, 0};
  LoadIsland();
  Stockpile();
  SetHeld(3, 0);
  const struct Step {
    int mission;
    int count;  // completions counted after it
    bool done;
  } steps[] = {{0, 1, false}, {0, 2, false}, {0, 3, true}, {1, 1, true}, {2, 1, true}};
  int lanterns = Held(2811);
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "mission " << s.mission << ", completion " << s.count);
    ASSERT_TRUE(events->CompleteMission(s.mission, false));
    EXPECT_EQ(events->GetCompleteMissionCount(s.mission), s.count);
    EXPECT_EQ(events->isCompleteConcreteMission(s.mission), s.done);
    // The expected number is lowered inside the check: 50, then 48, 46 and 44 after mission 0, and
    // 43 after mission 1. Mission 2 asks for a candle and takes no lantern.
    if (s.mission != 2) EXPECT_EQ(Held(2811), lanterns -= s.mission == 0 ? 2 : 1);
  }
  EXPECT_EQ(Held(3), 30) << "each of the three completions paid";
  EXPECT_FALSE(events->isComplete) << "no cooldown in this mode";
  EXPECT_FALSE(events->CompleteMission(0, false));
  const json::value saved = SavedEvent();
  // The counts are an object keyed by the mission's index as text, while the done missions are a
  // plain list.
  EXPECT_EQ(eng::json::serialize(saved.at("missionsCompleteCount")), R"({"0":3,"1":1,"2":1})");
  EXPECT_EQ(eng::json::serialize(saved.at("completedMissionsIndex")), "[0,1,2]");
  // The last completion does not end the event at once; the manager's next look does, and these
  // seconds include it.
  Pass(1.5);
  EXPECT_FALSE(events->isActiveEvent) << "every mission done: the event ends";

  // The record alone must keep the event off, since the clock is still inside its dates.
  LoadIsland({{"event", saved}});
  Pass(3);
  EXPECT_FALSE(events->isActiveEvent) << "and does not come back";
}

TEST_F(EventManager, ASceneLoadKeepsTheOptionsTheDoneMissionsTheCountsAndTheCooldown) {
  const struct Case {
    const char* name;
    const char* record;
    // A usable saved option is kept without a draw. For [0,7,0] and for the short [0], mission 0
    // keeps 0 and mission 1 takes the first draw, 1, which gives 0, 1, 0.
    std::vector<int> options;  // the draws answer 1, then 0
    // Indices that name no mission are dropped and a repeated one is kept once: [1,5,1,-1] leaves
    // just 1.
    std::vector<int> done;
    // A cooldown counts only if the record belongs to this event: the same finish time under ID 4
    // is ignored and gives 0.
    std::int64_t cooldown;
    bool complete;
  } cases[] = {
      {"a running cycle", R"({"coldawnFinishTime":0,"ID":5,"completedMissionsIndex":[2],"missionsRandomIndex":[1,0,0],"missionsCompleteCount":null,"isComplete":0})",
       {1, 0, 0}, {2}, 0, false},
      {"the cooldown", R"({"coldawnFinishTime":1800000500,"ID":5,"completedMissionsIndex":[],"missionsRandomIndex":[],"missionsCompleteCount":null,"isComplete":1})",
       {1, 0, 0}, {}, 1800000500, true},
      {"another event's record", R"({"coldawnFinishTime":1800000500,"ID":4,"completedMissionsIndex":[0,1],"missionsRandomIndex":[0,0,0],"missionsCompleteCount":null,"isComplete":1})",
       {1, 0, 0}, {}, 0, false},
      {"an option that is not among the mission's", R"({"coldawnFinishTime":0,"ID":5,"completedMissionsIndex":[],"missionsRandomIndex":[0,7,0],"missionsCompleteCount":null,"isComplete":0})",
       {0, 1, 0}, {}, 0, false},
      {"a list shorter than the missions", R"({"coldawnFinishTime":0,"ID":5,"completedMissionsIndex":[],"missionsRandomIndex":[0],"missionsCompleteCount":null,"isComplete":0})",
       {0, 1, 0}, {}, 0, false},
      {"done indices outside the missions or repeated", R"({"coldawnFinishTime":0,"ID":5,"completedMissionsIndex":[1,5,1,-1],"missionsRandomIndex":[0,0,0],"missionsCompleteCount":null,"isComplete":0})",
       {0, 0, 0}, {1}, 0, false},
      {"a record that cannot be read", R"({"coldawnFinishTime":"soon","ID":5,"completedMissionsIndex":[1],"missionsRandomIndex":[0,0,0],"isComplete":0})",
       {1, 0, 0}, {}, 0, false},
      {"no record at all", "null", {1, 0, 0}, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    draws = {1, 0, 0};
    json::object user;
    // The text "null" marks the case with no "event" member at all; it is not stored as a JSON
    // null.
    if (std::string_view(c.record) != "null") user = Saved(c.record);
    LoadIsland(user);
    EXPECT_EQ(Options(), c.options);
    EXPECT_EQ(events->completedMissionsIndex, c.done);
    EXPECT_EQ(events->coldawnFinishTime, c.cooldown);
    EXPECT_EQ(events->isComplete, c.complete);
  }
  // These come from two of the cases above: the finish time "soon" makes the whole record
  // unreadable, while index 5 costs only that one entry.
  EXPECT_TRUE(Logged("EventSystemManager: the saved \"event\" cannot be read; the event starts afresh"));
  EXPECT_TRUE(Logged("EventSystemManager: the saved done mission 5 is dropped"));
}

TEST_F(EventManager, TheSavedRecordReadsBackAsItWasWritten) {
  asset = EventAsset(true);
  draws = {1, 0, 0};
  LoadIsland();
  Stockpile();
  // One completion of the three allowed: mission 0 is counted but is not among the done ones,
  // unlike mission 2, whose maximum is 1.
  ASSERT_TRUE(events->CompleteMission(0, false));
  ASSERT_TRUE(events->CompleteMission(2, false));
  const json::value saved = SavedEvent();
  EXPECT_EQ(eng::json::serialize(saved),
            R"({"coldawnFinishTime":0,"ID":5,"completedMissionsIndex":[2],"missionsRandomIndex":[1,0,0],"missionsCompleteCount":{"0":1,"2":1},"isComplete":0})");
  const std::optional<EventSaveData> back = EventSaveData::FromJson(saved);
  ASSERT_TRUE(back);
  // Compared with the running event's own record, so reading the text back must lose no field.
  EXPECT_EQ(*back, events->SaveRecord());

  // The script is used up by now, and a new draw would give 1, 1, 0. The 0 for mission 1 therefore
  // comes from the record.
  LoadIsland({{"event", saved}});
  EXPECT_EQ(Options(), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(events->GetCompleteMissionCount(0), 1);
  EXPECT_EQ(events->GetCompleteMissionCount(1), 0);
  EXPECT_EQ(eng::json::serialize(SavedEvent()), eng::json::serialize(saved));
}

TEST_F(EventManager, WithoutItsDataTheEventNeverStartsAndTheStoredRecordStays) {
  // Not JSON, so the event has no data to start from.
  asset = "not an asset";
  const char* record = R"({"coldawnFinishTime":0,"ID":5,"completedMissionsIndex":[1],"missionsRandomIndex":[0,0,0],"missionsCompleteCount":null,"isComplete":0})";
  LoadIsland(Saved(record));
  Pass(2);
  EXPECT_FALSE(events->isActiveEvent);
  // LoadIsland stored the record and SavedEvent forces a save, so the manager must hand it back
  // unchanged even though it could not use it. Both sides are written by the same serializer, so
  // spacing plays no part.
  EXPECT_EQ(eng::json::serialize(SavedEvent()), eng::json::serialize(*eng::json::parse(record)));
  EXPECT_TRUE(drawn.empty());
}

// The event with the window registry: the currency's shop from the event window's store button,
// and the stock notice before a treasure island's reward icons.
class EventWindows : public EventManager {
 protected:
  void SetUp() override {
    // Loads at once, so each case starts with the event running. Settings that are read during the
    // load can no longer be changed in a case without loading again.
    EventManager::SetUp();
    LoadIsland();
  }
};

TEST_F(EventWindows, TheStoreOpensTheShopOfTheEventsCurrencyWhoseGoButtonLeadsBackAndTheEndClosesIt) {
  auto* shop = wm->GetTyped<UniqueShopWindow>("UniqueShopWindow");
  ASSERT_TRUE(shop);
  ASSERT_TRUE(events->isActiveEvent);
  events->OpenEventShop();
  EXPECT_TRUE(shop->gameObject()->activeSelf());
  // The shop is filtered by the currency of the asset's valuteSid.
  EXPECT_EQ(shop->costSid, 2023);
  ASSERT_TRUE(shop->whereGo);
  ASSERT_FALSE(EventWindowShown());
  // Called directly, as a press of the button would. The window was seen closed just before, so it
  // is this call that opens it.
  shop->whereGo();
  EXPECT_TRUE(EventWindowShown()) << "its go button shows the event window";
  events->OpenEventShop();
  ASSERT_TRUE(shop->gameObject()->activeSelf());
  // Both windows are open at this point, so the end has to close the shop and the event window
  // together.
  events->EndEvent();
  EXPECT_FALSE(shop->gameObject()->activeSelf()) << "the end closes it";
  EXPECT_FALSE(EventWindowShown());
  events->OpenEventShop();
  EXPECT_FALSE(shop->gameObject()->activeSelf()) << "nothing opens once the event is off";
}

TEST_F(EventWindows, OnATreasureIslandARewardOfGoodsShowsTheStockNoticeBeforeItsIcons) {
  const struct Case {
    int treasure;
    std::map<int, int> reward;
    bool notice;
  } cases[] = {
      {0, {{2811, 1}}, false},
      {1, {{3, 10}, {2023, 2}}, false},  // currencies go to the home stock anyway
      {1, {{3, 10}, {2811, 1}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.treasure);
    uc->isTreasureIsland = c.treasure;
    // The check reads the reward from this field, so no mission has to be completed. One item of
    // goods is enough for the notice, even beside currencies.
    events->rewardSidAndCount = c.reward;
    EXPECT_EQ(events->CheckWarningWindow(), c.notice);
  }
  uc->isTreasureIsland = 1;
  // The same rule through a real completion: the mission's reward becomes goods, and the skip
  // costs 5 of the 20 gems, so no materials are needed.
  events->missions.front()->rewards = {{2811, 1}};
  SetHeld(5, 20);
  ASSERT_TRUE(events->CompleteMission(0, true));
  HoldWindow* notice = wm->holdWindow();
  ASSERT_TRUE(notice);
  EXPECT_TRUE(notice->gameObject()->activeSelf()) << "the notice shows first";
}

}  // namespace
}  // namespace sky::test
