// The workers' den: its levels (borrowed workers, the gem shortcut, a reward of workers), its four
// states across a save and a restore, its window's counter and button, a friend's view and the
// quest help that leads to a worker.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/app.h"
#include "den_fixture.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/ui/label.h"
#include "input/replace.h"
#include "offers/purchase_window.h"
#include "quests/on_help_parameter.h"
#include "quests/quest_event_args.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "production/speed_window.h"
#include "shop/construct_confirm.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "support/golden.h"
#include "core/templates_manager.h"
#include "tutorial/finger_click_tip_controller.h"
#include "tutorial/finger_tip.h"
#include "tutorial/tutorial_components.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/resource_highlight.h"
#include "workers/factory.h"
#include "workers/factory_window.h"
#include "workers/furry_finger.h"
#include "workers/worker_unit.h"
#include "world/island.h"

namespace sky::test {
namespace {

// Drives a den through its own calls on the fixture's island and reads the result from the den,
// its bubble, its notice and the player state. The island is loaded before workers or a den are
// put on it, and frames run after a change so that the objects can react. Time has two sides here:
// SetNow sets the server clock that finish times are compared with, while RunSeconds runs the
// frames. Some table tests reload the island for each case; others keep one scene, so there a case
// must clear away what it made.
class Den : public DenTest {
 protected:
  int Now() const { return UnixTime::instance()->serverTime; }
  // Worker i gets cell (1 + i, 10) and id 100 + i: three workers stand on (1, 10) to (3, 10) with
  // ids 100 to 102, away from the den on (4, 4) and its ids from 50. A second call in the same
  // scene would repeat both cells and ids.
  std::vector<WorkerUnit*> Workers(int n) {
    std::vector<WorkerUnit*> out;
    for (int i = 0; i < n; ++i) out.push_back(Worker({float(1 + i), 10}, 100 + i));
    return out;
  }
  // Reads the cells from the live units rather than from the saved records. The order is that of
  // the object search, so callers should test for membership, not position.
  static std::vector<eng::Vec2> WorkerCells() {
    std::vector<eng::Vec2> out;
    for (WorkerUnit* w : eng::FindObjectsOfType<WorkerUnit>()) out.push_back(w->replace()->positionInGrid);
    return out;
  }
  static bool Has(const std::vector<eng::Vec2>& cells, eng::Vec2 c) {
    for (eng::Vec2 v : cells)
      if (v.x == c.x && v.y == c.y) return true;
    return false;
  }
};

TEST_F(Den, ALevelBorrowsTheFreeWorkersItCanAndRunsItsTimeAllTheSame) {
  LoadIsland();
  Workers(1);
  Factory* den = RestoreDen(0);
  ASSERT_TRUE(den);
  EXPECT_EQ(den->openProductLevel, 3);
  EXPECT_TRUE(Notice(den->gameObject())) << "the build sign while levels remain";
  // The first argument is the moment the level finishes, not its length. One worker is free where
  // two are asked for, so one is attached, the free list empties and the level still takes its
  // full 60 s.
  den->Go(Now() + 60, 0, "0");  // the construction window's start of level 1, which asks for two
  RunFrames(1);
  EXPECT_EQ(den->attachedFurry.size(), 1u);
  EXPECT_TRUE(uc->freeFurry.empty());
  EXPECT_TRUE(den->cantClick);
  EXPECT_EQ(den->constructTime(), 60);
  EXPECT_EQ(den->startTime(), Now());
  EXPECT_FALSE(Notice(den->gameObject()));
  ASSERT_TRUE(Bubble(den));
  EXPECT_FALSE(Bubble(den)->ready);
  WorkerUnit* borrowed = den->attachedFurry[0].get();
  EXPECT_EQ(borrowed->workPosition.x, 6) << "the cell right of the den's footprint";
  // The record holds the finish time, 1700000060, under the default id 50. Now() reads the clock
  // afresh, so this check has to come before SetNow moves it.
  EXPECT_EQ(uc->unitData.Find("50")->upgrade, Now() + 60) << "the start is saved";

  // The clock goes to one second past the finish (61 against 60), and the frames run equally long.
  SetNow(Now() + 61);
  RunSeconds(61);
  EXPECT_TRUE(den->needCollect);
  EXPECT_FALSE(den->cantClick);
  EXPECT_TRUE(den->attachedFurry.empty());
  EXPECT_EQ(uc->freeFurry.size(), 1u) << "the worker is back";
  EXPECT_TRUE(Bubble(den)->ready);
}

TEST_F(Den, PayingGemsForALevelBorrowsNoWorkerAndTheBubbleIsReadyAtOnce) {
  LoadIsland();
  Workers(2);
  Factory* den = RestoreDen(0);
  // A finish equal to the present leaves 0 s to run, which is how a level paid with gems is
  // started; both workers stay free.
  den->Go(Now(), 0, "0");
  RunFrames(2);
  EXPECT_TRUE(den->attachedFurry.empty());
  EXPECT_EQ(uc->freeFurry.size(), 2u);
  EXPECT_TRUE(den->needCollect);
  ASSERT_TRUE(Bubble(den));
  EXPECT_TRUE(Bubble(den)->ready);
}

TEST_F(Den, ALevelRewardOfWorkersMakesThemBesideTheDenAndPaysTheRest) {
  LoadIsland();
  Workers(3);
  // A finish time in the past is enough for the den to come back ready to collect. Its level is
  // still 0 here and becomes 1 with the tap.
  Factory* den = RestoreDen(0, Now() - 5);  // the level ran out while the game was closed
  ASSERT_TRUE(den->needCollect);
  const int coins = stock->GetMaterialCount(3);
  const int total = uc->furryNumber;
  // Counts the saved records of sid 164, apart from the live units, so that a worker made without
  // a record would show. It is called before and after the tap.
  auto workerRecords = [this] {
    int n = 0;
    for (const auto& [id, record] : uc->unitData) n += record.sid == "164";
    return n;
  };
  const int records = workerRecords();
  den->Clicked();  // a tap on the den is a tap on its bubble
  RunFrames(2);
  EXPECT_EQ(den->unitLevel, 1);
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 100);
  EXPECT_EQ(uc->furryNumber, total + 2);
  EXPECT_EQ(uc->freeFurry.size(), 5u);
  const std::vector<eng::Vec2> cells = WorkerCells();
  // The den stands on (4, 4), so row 6 is 4 + 2, just past its footprint. The two new workers may
  // take these cells in either order.
  EXPECT_TRUE(Has(cells, {6, 6}) && Has(cells, {5, 6})) << "along the den's front";
  EXPECT_EQ(eng::FindObjectsOfType<WorkerUnit>().size(), 5u);
  EXPECT_EQ(workerRecords(), records + 2) << "the new workers are registered with their records";
  EXPECT_FALSE(Bubble(den));
  EXPECT_EQ(den->upgrade, 0);
  EXPECT_TRUE(Notice(den->gameObject())) << "two levels remain";
}

TEST_F(Den, EachStateIsRestoredFromTheSavedRecord) {
  struct Case {
    const char* what;
    int level;
    int upgradeFromNow;  // 0: none
    const char* sprite;
    bool notice, bubble, ready, window;
  };
  // The level counts the levels already collected: level 1 with a finish time means level 2 is
  // under way or waiting to be collected, and level 3 without one is the finished den.
  const Case cases[] = {
      {"waiting to build", 0, 0, "unit_180_build", true, false, false, false},
      {"building", 1, 50, "unit_180_build", false, true, false, true},
      {"level finished while closed", 1, -10, "unit_180_build", false, true, true, false},
      {"finished den", 3, 0, "unit_180", false, false, false, true},
  };
  LoadIsland();
  Workers(2);
  int id = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int upgrade = c.upgradeFromNow ? Now() + c.upgradeFromNow : 0;
    // The id is raised first, so the cases use 51 to 54 and each den has its own saved record to
    // compare with.
    Factory* den = RestoreDen(c.level, upgrade, ++id);
    ASSERT_TRUE(den);
    RunFrames(2);
    EXPECT_EQ(den->sprite()->sprite, c.sprite);
    EXPECT_EQ(Notice(den->gameObject()), c.notice);
    EXPECT_EQ(Bubble(den) != nullptr, c.bubble);
    if (Bubble(den)) EXPECT_EQ(Bubble(den)->ready, c.ready);
    EXPECT_EQ(den->GetWindow() != nullptr, c.window);
    if (c.level == 1 && c.upgradeFromNow > 0) {
      EXPECT_EQ(den->attachedFurry.size(), 1u) << "level 2 borrows its worker again";
      EXPECT_EQ(den->GetWindow(), static_cast<Window*>(wm->speedWindow()));
    }
    const UnitData* saved = uc->unitData.Find(std::to_string(id));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->level, c.level);
    EXPECT_EQ(saved->upgrade, upgrade);
    // Every case uses cell (4, 4), so the old den leaves before the next is restored, together
    // with its root object when it has one.
    eng::Destroy(den->gameObject()->parent() ? den->gameObject()->parent() : den->gameObject());
    RunFrames(2);
  }
}

TEST_F(Den, TheWindowCountsBusyOverAllAndItsButtonLeadsToAFreeWorkerOrToTheShop) {
  struct Case {
    const char* what;
    int busy;
    const char* counter;
    bool toWorker;
  };
  const Case cases[] = {
      {"three of five free", 2, "2/5", true},
      {"none free", 5, "5/5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadIsland();
    Workers(5);
    Factory* den = RestoreDen(3);
    // A finished den has no level to start, so the workers are borrowed for it directly. With 2 of
    // 5 taken the counter reads 2/5 and three stay free.
    if (c.busy) uc->GetFurries(c.busy, {0, 0}, island(), den);
    RunFrames(1);
    Pick(den->gameObject());
    den->OpenWindow();
    FactoryWindow* w = wm->factoryWindow();
    ASSERT_TRUE(w && w->isShown());
    RunSeconds(1);
    EXPECT_EQ(w->furryCountLabel->text(), c.counter);
    EXPECT_EQ(w->titleLabel->text(), "Workers' den");
    EXPECT_EQ(w->buttonLabel->text(), "Find a worker");
    // The count of openings carries over from case to case, so the check compares it with the
    // value just before the button.
    const int purchases = PurchaseWindow::instance()->opened;
    const eng::Vec3 camera = eng::Camera::main()->gameObject()->position();
    w->PickResource();
    RunSeconds(1);
    if (c.toWorker) {
      EXPECT_FALSE(w->isShown());
      EXPECT_EQ(PurchaseWindow::instance()->opened, purchases);
      bool marked = false;
      // Any of the free workers may be the one chosen, so an arrow over one of them will do.
      for (WorkerUnit* worker : eng::FindObjectsOfType<WorkerUnit>()) marked = marked || worker->arrow;
      EXPECT_TRUE(marked) << "an arrow over the free worker";
      EXPECT_NE(eng::Camera::main()->gameObject()->position(), camera);
    } else {
      EXPECT_TRUE(w->isShown());
      EXPECT_EQ(PurchaseWindow::instance()->opened, purchases + 1);
      EXPECT_EQ(PurchaseWindow::instance()->lastView, "furry");
      EXPECT_EQ(PurchaseWindow::instance()->lastTitle, "More workers");
    }
  }
}

TEST_F(Den, AFriendSeesTheBonusOnAFinishedDenOnly) {
  struct Case {
    const char* what;
    int level;
    bool bonus;
  };
  const Case cases[] = {{"finished", 3, true}, {"unfinished", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadIsland(true);
    // The prize table is filled in for both cases, before the den is restored, so a missing bonus
    // comes from the den's level and not from an empty table.
    Treasures::instance()->treasures.UpdateData(*eng::json::parse(
        R"({"treasures": {"Buildings": {"guestkick": {"item": ["3"], "count": ["5"], "probability": ["100"], "try": ["1"]}}}})"));
    Factory* den = RestoreDen(c.level);
    RunFrames(2);
    EXPECT_EQ(den->gameObject()->GetComponentInChildren<BonusItem>() != nullptr, c.bonus);
    EXPECT_FALSE(Notice(den->gameObject()));
  }
}

TEST_F(Den, TheHelpOfQuest106ShowsAFreeWorkerAndOutlinesTheMissionsTargets) {
  LoadIsland();
  eng::GameObject::Create("ResourceHighlight")->AddComponent<ResourceHighlight>();
  RunFrames(1);
  Factory* den = RestoreDen(3);
  OnHelpParameter help;
  help.QuestID = "106";
  help.jsonData = boost::json::object{{"target", boost::json::array{"700", "701"}}};
  // No worker is on the island yet, so this call must leave no hint behind; the same help is asked
  // again once there is one.
  den->OnHelp(&help);
  EXPECT_FALSE(den->GetComponent<FurryFinger106>()) << "no free worker, no help";

  WorkerUnit* worker = Workers(1)[0];
  den->OnHelp(&help);
  RunFrames(1);
  FurryFinger106* finger = den->GetComponent<FurryFinger106>();
  ASSERT_TRUE(finger);
  EXPECT_EQ(finger->unit.get(), worker);
  ASSERT_TRUE(ResourceHighlight::Instance()->rstate);
  EXPECT_EQ(ResourceHighlight::Instance()->rstate->Name(), "106");
  den->OnHelp(&help);
  EXPECT_EQ(den->gameObject()->GetComponents<FurryFinger106>().size(), 1u) << "one finger hint";
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST_F(Den, TheFinishedDensWindowMatchesItsPicture) {
  ForPictures();
  LoadIsland();
  Workers(3);
  Factory* den = RestoreDen(3);
  uc->GetFurries(1, {0, 0}, island(), den);
  RunFrames(1);
  Pick(den->gameObject());
  den->OpenWindow();
  RunSeconds(1);
  ASSERT_TRUE(wm->factoryWindow()->isShown());
  // One of three workers is borrowed. Checking the text first makes a wrong count fail by name and
  // not just as differing pixels.
  EXPECT_EQ(wm->factoryWindow()->furryCountLabel->text(), "1/3");
  ExpectFrameMatchesGolden("workers_den_window", 720, 1280);
}

TEST_F(Den, TheFingerHintGoesAfterEightSecondsWhenTheWorkerIsLiftedOrWhenAQuestCompletes) {
  LoadIsland();
  QuestManager* quests = QuestManager::instance();
  ASSERT_TRUE(quests);
  RunFrames(1);
  RegisterTutorialComponents();
  TemplatesManager::instance()->FingerTipTemplate = "Templates/FingerTap";  // as the island scenes set it
  Factory* den = RestoreDen(3);
  WorkerUnit* worker = Workers(1)[0];
  OnHelpParameter help;
  help.QuestID = "106";
  struct Case {
    const char* end;
    double seconds;  // run this long first
    bool gone;
  };
  // The cases share one den and one worker. The last two run 0.1 s, far below the 8 s limit, so
  // the hint's end there can come from the event alone.
  const Case cases[] = {
      {"shows for 8 s", 7.5, false},
      {"8 s", 8.2, true},
      {"lifted", 0.1, true},
      {"a quest completes", 0.1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    den->OnHelp(&help);
    RunFrames(1);
    FurryFinger106* hint = den->GetComponent<FurryFinger106>();
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->initialized);
    // The worker was put on (1, 10); the hint moves it to (4 + 2, 4 - 2) = (6, 2).
    EXPECT_EQ(worker->replace()->positionInGrid,
              (eng::Vec2{den->replace()->positionInGrid.x + 2, den->replace()->positionInGrid.y - 2}))
        << "the worker stands beside the den";
    ASSERT_TRUE(worker->GetComponent<FingerClickTipController>());
    const Tip* finger = worker->GetComponent<FingerClickTipController>()->tip.get();
    ASSERT_TRUE(finger) << "the scene's tapping finger is put";
    ASSERT_TRUE(finger->GetComponent<FingerTweenClick>());
    EXPECT_FLOAT_EQ(finger->GetComponent<FingerTweenClick>()->HandDelay, 1.1f) << "the ring comes later";
    den->OnHelp(&help);
    EXPECT_EQ(den->gameObject()->GetComponents<FurryFinger106>().size(), 1u) << "no second hint";
    // The case's label also selects the event, so rewording it in the table means changing the
    // comparison here.
    if (std::string(c.end) == "lifted") worker->replace()->IsCatchChanged.Invoke(true);
    if (std::string(c.end) == "a quest completes") quests->QuestCompleteEvent.Invoke(quests, QuestEventArgs{});
    RunSeconds(c.seconds);
    EXPECT_EQ(den->GetComponent<FurryFinger106>() == nullptr, c.gone);
    EXPECT_EQ(worker->GetComponent<FingerClickTipController>() == nullptr, c.gone);
    // The first case stops at 7.5 s with the hint still up. One more second makes 8.5 s, past the
    // limit, so the next case starts with a new hint.
    if (!c.gone) RunSeconds(1);
  }
}

}  // namespace
}  // namespace sky::test
