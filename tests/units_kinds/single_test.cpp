// Single constructions and their window: the state a record restores, the level chosen by the
// player's level, the tap by state and item id, the build button, the collect, and the save after
// each step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "kinds_fixture.h"
#include "quests/quest_manager.h"
#include "shop/construct_confirm.h"
#include "stock/stock.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"
#include "units/single.h"
#include "units/single_window.h"
#include "engine/time.h"
#include "workers/walk.h"
#include "world/island.h"

namespace sky::test {
namespace {

// With both defaults the record is a construction not yet begun. A non-zero upgrade is the moment
// at which the construction ends, not its length.
UnitData SingleRecord(const std::string& sid, int id, int level = 0, int upgrade = 0) {
  return UnitData(sid, id, 2, 3, 1, level, upgrade, 0, {"0"}, 0, "Island1");
}

class SingleTest : public KindsWindowTest {
 protected:
  Single* RestoreWalking(const UnitData& record) {
    // Walk is added before Single, so it is already on the object when Single arrives. The casts
    // hold because this builder is what creates the unit.
    return static_cast<Single*>(RestoreObject(record, [](eng::GameObject* go) {
      go->AddComponent<Walk>();
      return static_cast<Unit*>(go->AddComponent<Single>());
    }));
  }
  // Reading also empties the list, so a call with its result dropped serves as a reset before the
  // step under test.
  std::vector<std::string> Reports() {
    std::vector<std::string> out;
    for (const auto& r : QuestManager::instance()->reported) out.push_back(r.controller + " " + r.event);
    QuestManager::instance()->reported.clear();
    return out;
  }
  static bool HasBubble(Unit* u) { return u->gameObject()->GetComponentInChildren<ConstructConfirm>(true) != nullptr; }
  static int Held(int sid) { return Stock::instance()->GetMaterialCount(sid); }
};

TEST_F(SingleTest, ARecordRestoresItsStateAndTheSaveKeepsIt) {
  struct Case {
    const char* name;
    int level, upgrade;
    bool cantClick, needCollect, bubble;
  };
  // The end time is compared with the present, kT0: 30 ahead is still running and blocks taps, 5
  // behind is ready to collect, and 0 means that no construction is under way.
  const Case cases[] = {
      {"waiting", 0, 0, false, false, false},
      {"under construction", 1, kT0 + 30, true, false, true},
      {"finished while closed", 0, kT0 - 5, false, true, true},
      {"built", Single::SINGLE_BUILDED, 0, false, false, false},
  };
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Single* s = Restore<Single>(SingleRecord("2800", ++id, c.level, c.upgrade));
    // The flags and the bubble are checked after a short run, not straight after the restore, so
    // the unit has frames in which to set them up.
    RunSeconds(0.1);
    EXPECT_EQ(s->unitLevel, c.level);
    EXPECT_EQ(s->cantClick, c.cantClick);
    EXPECT_EQ(s->needCollect, c.needCollect);
    EXPECT_EQ(HasBubble(s), c.bubble);
    EXPECT_EQ(s->IsBuilded(), c.level == Single::SINGLE_BUILDED);
    EXPECT_EQ(SavedRecord(id).level, c.level);
    EXPECT_EQ(SavedRecord(id).upgrade, c.upgrade);
    EXPECT_EQ(s->type, "single");
  }
  // The units of all four cases still stand, and index 1 is the second one restored, the running
  // construction.
  Single* running = eng::FindObjectsOfType<Single>()[1];
  EXPECT_EQ(running->constructTime, 30);
  // The start is worked back from the end: level 1 takes 120, so an end at kT0 + 30 means a start
  // at kT0 - 90, with 30 left in constructTime.
  EXPECT_EQ(running->startTime, kT0 + 30 - 120);
}

TEST_F(SingleTest, ATapChoosesTheLastLevelWhoseRangeHoldsThePlayer) {
  struct Case {
    int playerLevel, chosen;
  };
  // Ranges 1-5, 4-9 and 20-30; 15 is in none and keeps the level chosen before.
  const Case cases[] = {{1, 0}, {4, 1}, {5, 1}, {7, 1}, {15, 1}, {25, 2}, {3, 0}};
  Single* s = Restore<Single>(SingleRecord("2800", 5));
  Pick(s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerLevel);
    uc_->userLevel = c.playerLevel;
    s->Clicked();
    EXPECT_EQ(s->unitLevel, c.chosen);
    // The window opened by this tap is closed so that the next tap is not made with one still
    // open.
    wm_->CloseAllWindows();
  }
}

TEST_F(SingleTest, TheWindowPaysTheChosenLevelAndTheCollectBuildsTheUnitForGood) {
  Single* s = Restore<Single>(SingleRecord("2800", 5));
  Pick(s);
  Stock::instance()->Add(Stock::COINS, 100);
  Stock::instance()->Add(50, 3);
  // Coins and experience are compared with these starting counts, because this fixture does not
  // empty the stock first.
  const int coins = Held(Stock::COINS), exp = Held(Stock::EXP);
  s->Clicked();
  auto* w = wm_->GetTyped<SingleWindow>("SingleWindow");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isShown());
  // Level 0 costs 10 of item 3, the coins, and one of item 50, which the two checks after the
  // press confirm.
  EXPECT_EQ(w->need, (std::map<int, int>{{3, 10}, {50, 1}}));
  EXPECT_EQ(w->upgradeTime, 60);
  EXPECT_TRUE(w->upgradeBttnActive);
  EXPECT_EQ(w->upgradeButton->GetComponent<eng::ui::Sprite>()->spriteName(), "YellowBttn50");
  // The opening tap may have left reports; they are dropped so that the list read after the press
  // holds the press alone.
  Reports();
  w->Click();
  EXPECT_EQ(Held(Stock::COINS), coins - 10);
  EXPECT_EQ(Held(50), 2);
  EXPECT_FALSE(w->isShown());
  EXPECT_TRUE(wm_->openWindows.empty());
  EXPECT_TRUE(s->cantClick);
  // The saved value is the end moment, the present plus the 60 shown in the window. A later
  // restore can then work out the rest by itself.
  EXPECT_EQ(SavedRecord(5).upgrade, kT0 + 60);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"single reward"}));

  // A tap while it runs opens nothing.
  s->Clicked();
  EXPECT_TRUE(wm_->openWindows.empty());
  // The wall clock is set by hand while the engine's time advances by running frames. Both pass
  // the 60 by one, so the construction ends whichever of them is asked.
  SetNow(kT0 + 61);
  RunSeconds(61);
  EXPECT_TRUE(s->needCollect);
  EXPECT_FALSE(s->cantClick);

  // Ready: the message window's get-reward button collects through the bubble.
  s->Clicked();
  SimpleWindow* message = wm_->simpleWindow();
  ASSERT_TRUE(message->isShown());
  message->GetRewardFromSingle();
  EXPECT_EQ(Held(Stock::EXP), exp + 5);
  EXPECT_EQ(s->unitLevel, Single::SINGLE_BUILDED);
  // The bubble may still be found here, as no frame has run since the collect. What must not
  // remain is a bubble together with a pending reward.
  EXPECT_FALSE(HasBubble(s) && s->needCollect);
  const UnitData saved = SavedRecord(5);
  EXPECT_EQ(saved.level, Single::SINGLE_BUILDED);
  EXPECT_EQ(saved.upgrade, 0);
  // A missing formula list is read as an empty one, which makes the comparison fail cleanly
  // instead of throwing.
  EXPECT_EQ(saved.formulaId.value_or(std::vector<std::string>{}), std::vector<std::string>{"0"});
  const auto reports = Reports();
  // The reports are searched, not compared as a whole, so the order and any further reports of the
  // tap and collect do not matter.
  EXPECT_NE(std::find(reports.begin(), reports.end(), "single reward"), reports.end());
  EXPECT_NE(std::find(reports.begin(), reports.end(), "single kostulrewardotgd"), reports.end());
}

TEST_F(SingleTest, RisingIntoAnotherRangeBeforeTheCollectPaysTheNewLevelsReward) {
  // An end moment one before the present restores the unit as ready, with level 0 still in its
  // record.
  Single* s = Restore<Single>(SingleRecord("2800", 5, 0, kT0 - 1));
  Pick(s);
  RunSeconds(0.1);
  ASSERT_TRUE(s->needCollect);
  const int exp = Held(Stock::EXP);
  uc_->userLevel = 7;
  s->Clicked();  // chooses level 1 and opens the get-reward message
  EXPECT_EQ(s->unitLevel, 1);
  wm_->simpleWindow()->GetRewardFromSingle();
  // Level 0 would pay 5, as in the test above. The tap moved the unit to level 1, and the reward
  // is looked up at the collect, so 9 is paid.
  EXPECT_EQ(Held(Stock::EXP), exp + 9);
}

TEST_F(SingleTest, TheInactiveButtonPaysNothingAndAStockChangeRestylesIt) {
  Single* s = Restore<Single>(SingleRecord("2800", 5));
  Pick(s);
  s->Clicked();
  auto* w = wm_->GetTyped<SingleWindow>("SingleWindow");
  EXPECT_FALSE(w->upgradeBttnActive);
  EXPECT_EQ(w->upgradeButton->GetComponent<eng::ui::Sprite>()->spriteName(), "GreyBttn50");
  int raised = 0;
  // The event is static and the handler refers to a local variable, so it is removed by its token
  // before the test ends.
  auto token = SingleWindow::InactiveButtonClick().Add([&] { ++raised; });
  w->Click();
  SingleWindow::InactiveButtonClick().Remove(token);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(w->isShown());
  // An upgrade of 0 shows that no construction was begun by the refused press.
  EXPECT_EQ(s->upgrade, 0);
  // The window stays open and is not tapped again: the change of the stock alone must turn the
  // button active.
  Stock::instance()->Add(Stock::COINS, 100);
  Stock::instance()->Add(50, 1);
  EXPECT_TRUE(w->upgradeBttnActive);
  EXPECT_EQ(w->upgradeButton->GetComponent<eng::ui::Sprite>()->spriteName(), "YellowBttn50");
}

TEST_F(SingleTest, APressOnAStaleActiveButtonOpensTheMessageAndPaysNothing) {
  Single* s = Restore<Single>(SingleRecord("2800", 5));
  Pick(s);
  Stock::instance()->Add(Stock::COINS, 100);
  Stock::instance()->Add(50, 1);
  s->Clicked();
  auto* w = wm_->GetTyped<SingleWindow>("SingleWindow");
  ASSERT_TRUE(w->upgradeBttnActive);
  // Changing the need directly raises no stock event, so the button keeps its active style. The
  // press has to compare again, finds 1 held against 5 needed, and pays nothing.
  w->need[50] = 5;  // the stock no longer covers what the button was styled for
  const int coins = Held(Stock::COINS);
  w->Click();
  EXPECT_EQ(Held(Stock::COINS), coins);
  EXPECT_EQ(s->upgrade, 0);
  EXPECT_TRUE(wm_->simpleWindow()->isShown());
}

TEST_F(SingleTest, SpecialItemIdsReactAsTheirRulesSay) {
  // 2200: with quest 1897 closed and nothing waiting, a tap only reports.
  Single* bridge = Restore<Single>(SingleRecord("2200", 5));
  Pick(bridge);
  Reports();
  bridge->Clicked();
  EXPECT_EQ(Reports(), (std::vector<std::string>{"single one_click"}));
  EXPECT_TRUE(wm_->openWindows.empty());
  // With the quest among the open ones the same unit opens its window, so the earlier silence was
  // due to the quest.
  QuestManager::instance()->openQuests.Set("1897", QuestItemData());
  bridge->Clicked();
  EXPECT_TRUE(wm_->GetWindow("SingleWindow")->isShown());
  // Closing here lets the check for the port below expect an empty list of windows.
  wm_->CloseAllWindows();
  // 2210 built: nothing but the report while the port is not built.
  Single* port = Restore<Single>(SingleRecord("2210", 6, Single::SINGLE_BUILDED));
  Pick(port);
  uc_->portLevel = 0;
  Reports();
  port->Clicked();
  EXPECT_EQ(Reports(), (std::vector<std::string>{"single one_click"}));
  EXPECT_TRUE(wm_->openWindows.empty());
  // Any other built unit shows the fixed message.
  Single* mill = Restore<Single>(SingleRecord("2800", 7, Single::SINGLE_BUILDED));
  Pick(mill);
  mill->Clicked();
  EXPECT_TRUE(wm_->simpleWindow()->isShown());
}

TEST_F(SingleTest, ASpedUpConstructionIsSavedReadyAndComesBackReady) {
  Single* s = Restore<Single>(SingleRecord("2800", 5, 0, kT0 + 50));
  SetNow(kT0 + 10);
  // Ending early replaces the planned end, kT0 + 50, by the present, kT0 + 10. Had the old moment
  // stayed in the save, a restore now would find the construction still running.
  s->EndCycle();
  EXPECT_TRUE(s->needCollect);
  EXPECT_EQ(SavedRecord(5).upgrade, kT0 + 10);
  eng::Destroy(s->gameObject());
  RunFrames(1);
  // The unit is restored from the very record the first one saved. Its end equals the present, so
  // an end moment that has just been reached already counts as ready.
  Single* back = Restore<Single>(SavedRecord(5));
  RunSeconds(0.1);
  EXPECT_TRUE(back->needCollect);
  EXPECT_TRUE(HasBubble(back));
}

TEST_F(SingleTest, AKindMarkedForDeletionGoesAfterItsCollectAndItsRemovalIsSavedAtOnce) {
  Single* s = Restore<Single>(SingleRecord("2801", 5, 0, kT0 - 1));
  eng::Handle<Single> h(s);
  RunSeconds(0.1);
  ASSERT_TRUE(s->needCollect);
  const int coins = Held(Stock::COINS);
  s->GetReward();
  EXPECT_EQ(Held(Stock::COINS), coins + 2);
  EXPECT_TRUE(RemovalRecorded(5));
  // The removal is recorded at the collect, but the object lingers: it still stands after 1.9 s
  // and is gone by 2.2 s. The record must not wait for it, or leaving in between would bring the
  // unit back.
  RunSeconds(1.9);
  EXPECT_TRUE(h);
  RunSeconds(0.3);
  EXPECT_FALSE(h);
}

TEST_F(SingleTest, ABuiltStrollerWalksAndAStillOneOnlySwitchesItsWalkOnAtTheCollect) {
  for (auto& n : island()->nodes) n.zoneId = 1;  // somewhere to stroll to
  // The strolls WALK sets out on in the next SECONDS.
  const auto strollsDuring = [](const Walk* walk, double seconds) {
    int strolls = 0;
    bool was = walk->walk;
    for (const double end = eng::Time::time() + seconds; eng::Time::time() < end;) {
      RunFrames(1);
      // This counts changes from standing to walking. The states off, on, on, off, on give 2, and
      // a stroll already under way at the start is not counted.
      strolls += walk->walk && !was;
      was = walk->walk;
    }
    return strolls;
  };
  Single* stroller = RestoreWalking(SingleRecord("2800", 5, Single::SINGLE_BUILDED));
  Walk* walk = stroller->GetComponent<Walk>();
  EXPECT_TRUE(walk->enabled());
  EXPECT_GE(strollsDuring(walk, 2.1), 1);
  // 2200 does not stroll: off after a restart, on (idle only) after its collect.
  Single* still = RestoreWalking(SingleRecord("2200", 6, Single::SINGLE_BUILDED));
  // The same kind behaves differently by its path: restored as built, its walk is off, while the
  // collect below switches it on without any stroll following.
  EXPECT_FALSE(still->GetComponent<Walk>()->enabled());
  Single* fresh = RestoreWalking(SingleRecord("2200", 7, 0, kT0 - 1));
  RunSeconds(0.1);
  fresh->GetReward();
  EXPECT_TRUE(fresh->GetComponent<Walk>()->enabled());
  EXPECT_EQ(strollsDuring(fresh->GetComponent<Walk>(), 2.1), 0);
}

}  // namespace
}  // namespace sky::test
