// The worker job window: the counts by one and by ten in the paying, collector and temporary
// variants, the cost and its colour against the stock, the duration, and the take button's payment,
// purchase window and event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/material_sprite_manager.h"
#include "core/time_converter.h"
#include "den_fixture.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/purchase_window.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "ui/window_manager.h"
#include "workers/furry_work_window.h"
#include "workers/worker_unit.h"

namespace sky::test {
namespace {

// Drives the window manager's job window through its buttons and reads the outcome from its labels
// and fields, the stock and the purchase window. SetUp loads the island before it asks for the
// window. A test then makes a worker with Kind, shows the window with Open, which starts at one
// kick taken, and presses buttons. The stock is set before Open where the price matters, because
// the cost is judged against it.
class JobWindow : public DenTest {
 protected:
  void SetUp() override {
    DenTest::SetUp();
    LoadIsland();
    w = wm->furryWorkWindow();
    // A fatal failure in SetUp keeps the test body from running, so the tests use w without
    // checking it again.
    ASSERT_TRUE(w);
  }
  // An ordinary worker, or a temporary collector with USES left.
  WorkerUnit* Kind(bool temp, int uses = 0) {
    // The counter is raised first: the first worker of a test gets 201 and each later one a new
    // number, though all stand on the same cell.
    WorkerUnit* worker = Worker({1, 10}, ++ids);
    worker->isTempCollector = temp;
    // A temporary collector's remaining uses travel in unitLevel; an ordinary worker gets 0 here.
    worker->unitLevel = uses;
    return worker;
  }
  // Shows the window for resource SID with KICKS left.
  void Open(int sid, int kicks, WorkerUnit* worker, int collector = 0) {
    w->gameObject()->SetActive(true);
    w->InitializationWindow(sid, kicks, worker, nullptr, collector);
    RunFrames(1);
  }
  // A character outside these four presses nothing, so a typo in a case shows up only as an
  // unexpected count.
  void Press(char button) {
    switch (button) {
      case '+': w->PlusOne(); break;
      case '-': w->MinusOne(); break;
      case 'P': w->PlusTen(); break;
      case 'M': w->MinusTen(); break;
    }
  }
  std::string Counts() const { return w->resTakeLabel->text() + "/" + w->resHaveLabel->text(); }
  FurryWorkWindow* w = nullptr;
  int ids = 200;
};

TEST_F(JobWindow, TheCountButtonsKeepTheCountsWithinTheKicksAndTheUsesLeft) {
  // presses is walked up to its terminating zero and takeHave is indexed alongside it unchecked,
  // so takeHave needs at least one entry for each press.
  struct Case {
    const char* what;
    int kicks;
    bool temp;
    int uses;
    const char* presses;
    std::vector<std::string> takeHave;  // after each press
    const char* tempLabel;              // after the last press ("" when hidden)
  };
  // A step past a limit is cut to the limit. With 25 kicks the third ten would make 31 and gives
  // 25; on the way down 5 less 10 gives 1. With 4 uses a ten from 1 stops at 4, and the label
  // shows uses less count: 4 - 2 = 2 after "++-".
  const Case cases[] = {
      {"one kick left", 1, false, 0, "+P-M", {"1/0", "1/0", "1/0", "1/0"}, ""},
      {"tens up to the end and down to one", 25, false, 0, "PPPMMM",
       {"11/14", "21/4", "25/0", "15/10", "5/20", "1/24"}, ""},
      {"a temporary collector's uses cap the ones", 10, true, 4, "+++++",
       {"2/8", "3/7", "4/6", "4/6", "4/6"}, "Uses left: 0"},
      {"and the tens", 10, true, 4, "P", {"4/6"}, "Uses left: 0"},
      {"ones down", 10, true, 4, "++-", {"2/8", "3/7", "2/8"}, "Uses left: 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(700, c.kicks, Kind(c.temp, c.uses));
    EXPECT_EQ(Counts(), "1/" + std::to_string(c.kicks - 1));
    for (std::size_t i = 0; c.presses[i]; ++i) {
      Press(c.presses[i]);
      EXPECT_EQ(Counts(), c.takeHave[i]) << "press " << i << " '" << c.presses[i] << "'";
      // Whatever the cut, the two counts still add up to the kicks the window was opened with.
      EXPECT_EQ(w->takeCount + w->haveCount, c.kicks);
    }
    EXPECT_EQ(w->tempFurryCapacityLabel->gameObject()->activeSelf(), c.temp);
    // The hidden label's text is not compared, so the "" of the ordinary workers is a mere filler.
    if (c.temp) EXPECT_EQ(w->tempFurryCapacityLabel->text(), c.tempLabel);
    w->CloseWindow();
    RunFrames(1);
  }
}

TEST_F(JobWindow, TheDurationAndTheCostFollowTheCount) {
  Open(700, 25, Kind(false));
  EXPECT_EQ(w->title->text(), "Crystal");
  // Resource 700 takes 30 seconds and 5 energy a kick, so 3 kicks give 90 and 15, and 13 kicks
  // give 390 and 65. The expected text comes from the same converter, which leaves its format out
  // of this test.
  EXPECT_EQ(w->sellTimeLabel->text(), TimeConverter::timeToCuts(30));
  EXPECT_EQ(w->costLabel->text(), "5");
  w->PlusOne();
  w->PlusOne();
  EXPECT_EQ(w->sellTimeLabel->text(), TimeConverter::timeToCuts(90));
  EXPECT_EQ(w->costLabel->text(), "15");
  w->PlusTen();
  EXPECT_EQ(w->sellTimeLabel->text(), TimeConverter::timeToCuts(13 * 30));
  EXPECT_EQ(w->costLabel->text(), "65");
  EXPECT_EQ(w->costSid, 2);
  // The price of one kick stays 5 while the label shows the total of 65.
  EXPECT_EQ(w->oneCost, 5);
}

TEST_F(JobWindow, AShortCostTurnsRedAndBackWhenTheStockGainsIt) {
  auto* fonts = MaterialSpriteManager::instance();
  ASSERT_TRUE(fonts);
  // The two colours are read from labels on font objects, so the test supplies its own pair,
  // clearly apart from each other.
  eng::GameObject* main = eng::GameObject::Create("MainFont");
  main->AddComponent<eng::ui::Label>()->setColor(eng::Color::white());
  eng::GameObject* red = eng::GameObject::Create("RedFont");
  red->AddComponent<eng::ui::Label>()->setColor({1, 0, 0, 1});
  fonts->MainFont = main;
  fonts->RedFont = red;
  // 10 energy covers two kicks at 5 each; the third makes the cost short.
  stock->SetStockValue(2, 10);
  Open(700, 5, Kind(false));
  w->PlusOne();
  w->PlusOne();
  EXPECT_EQ(w->costLabel->text(), "15");
  EXPECT_EQ(w->costLabel->color(), (eng::Color{1, 0, 0, 1})) << "10 energy of 15";
  // This lifts the stock to exactly 15, so a stock equal to the cost counts as enough.
  stock->Add(2, 5, false);
  RunFrames(1);
  EXPECT_EQ(w->costLabel->color(), eng::Color::white()) << "the stock gained energy while the window was open";
  w->MinusOne();
  EXPECT_EQ(w->costLabel->color(), eng::Color::white());

  // Without a font object the colour stays and the warning is logged.
  fonts->RedFont = {};
  // Back at three kicks the cost is 15 against nothing, which calls for the red font that has just
  // been removed.
  stock->SetStockValue(2, 0);
  w->PlusOne();
  EXPECT_EQ(w->costLabel->color(), eng::Color::white());
  EXPECT_TRUE(Logged("MISSING_FONT"));
}

TEST_F(JobWindow, TheTakeButtonPaysOrOpensThePurchaseWindowAndHandsTheCountOn) {
  struct Case {
    const char* what;
    int sid;
    bool temp;
    int collector;
    int energy, planks;
    int take;  // the count chosen
    bool started;
    int energyAfter, planksAfter;
    const char* view;  // of the purchase window ("" when none opens)
    const char* source;
  };
  // Resource 701 costs 1 energy and 2 planks a kick: 3 kicks turn 5 and 10 into 2 and 4. Two kicks
  // need 4 planks, so with 3 the job is refused and the energy, though sufficient, stays at 5.
  // Payment is all or nothing.
  const Case cases[] = {
      {"paid in full", 701, false, 0, 5, 10, 3, true, 2, 4, "", ""},
      {"short of planks: their view", 701, false, 0, 5, 3, 2, false, 5, 3, "wood", "90"},
      {"short of energy", 700, false, 0, 4, 0, 1, false, 4, 0, "Energy", ""},
      {"a collector pays nothing", 700, false, 1, 20, 0, 2, true, 20, 0, "", ""},
      {"a temporary collector pays nothing, even short", 700, true, 0, 0, 0, 2, true, 0, 0, "", ""},
      {"a jobtime of 0: no job, nothing taken", 702, false, 0, 5, 0, 1, false, 5, 0, "", ""},
      {"a jobtime that is no whole number: no job, nothing taken", 703, false, 0, 5, 0, 1, false, 5, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both stocks are set again for each case, since a paid job has changed them.
    stock->SetStockValue(2, c.energy);
    stock->SetStockValue(90, c.planks);
    Open(c.sid, 10, Kind(c.temp, 5), c.collector);
    // The price is hidden by the collector argument alone: a temporary collector pays nothing and
    // still sees it.
    EXPECT_EQ(w->requerementsSprite->gameObject()->activeSelf(), c.collector == 0);
    if (c.collector) EXPECT_EQ(w->costLabel->text(), "");
    // The count starts at 1, hence one press fewer than the count wanted.
    for (int i = 1; i < c.take; ++i) w->PlusOne();
    int events = 0, count = 0;
    w->ActionEvent = [&](FurryWorkWindow* sender, const FWActionEventArgs& e) {
      ++events;
      count = e.Count;
      EXPECT_EQ(sender, w);
      EXPECT_EQ(e.WorkWnd, w);
    };
    // opened is a running total over the cases, so only its growth is compared.
    const int purchases = PurchaseWindow::instance()->opened;
    w->Action();
    RunFrames(1);
    EXPECT_EQ(events, c.started ? 1 : 0);
    if (c.started) EXPECT_EQ(count, c.take);
    // An unusable jobtime closes the window without an event; of these cases only a short stock
    // keeps it open.
    EXPECT_EQ(w->isShown(), *c.view != 0) << "a short job leaves the window open";
    EXPECT_EQ(stock->GetMaterialCount(2), c.energyAfter);
    EXPECT_EQ(stock->GetMaterialCount(90), c.planksAfter);
    EXPECT_EQ(PurchaseWindow::instance()->opened, purchases + (*c.view ? 1 : 0));
    if (*c.view) {
      EXPECT_EQ(PurchaseWindow::instance()->lastView, c.view);
      EXPECT_EQ(PurchaseWindow::instance()->lastSource, c.source);
    }
    if (w->isShown()) w->CloseWindow();
    RunFrames(1);
  }
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// A fixture of its own, because ForPictures has to run before LoadIsland and JobWindow already
// loads the island in SetUp.
class JobWindowPicture : public DenTest {};

TEST_F(JobWindowPicture, ThePayingJobWithTooLittleEnergyMatchesItsPicture) {
  ForPictures();
  LoadIsland();
  // The island scenes' font objects.
  auto font = [](const char* name, eng::Color text, eng::Color outline) {
    // Each font object carries a text colour and an outline colour on its label, and both show in
    // the picture.
    eng::GameObject* go = eng::GameObject::Create(name);
    auto* label = go->AddComponent<eng::ui::Label>();
    label->setColor(text);
    label->setEffectColor(outline);
    return go;
  };
  MaterialSpriteManager::instance()->MainFont = font("MainFont", eng::Color::white(), {0.48f, 0.29f, 0.06f, 1});
  MaterialSpriteManager::instance()->RedFont = font("RedFont", {0.93f, 0.33f, 0.22f, 1}, {0.35f, 0.05f, 0.02f, 1});
  stock->SetStockValue(2, 10);
  FurryWorkWindow* w = wm->furryWorkWindow();
  ASSERT_TRUE(w);
  w->gameObject()->SetActive(true);
  w->InitializationWindow(700, 12, Worker({1, 10}, 300), nullptr, 0);
  w->PlusOne();
  w->PlusOne();
  RunSeconds(1);
  // Checked ahead of the picture, so that a wrong price is told apart from a difference in
  // drawing.
  EXPECT_EQ(w->costLabel->text(), "15");
  ExpectFrameMatchesGolden("workers_job_window_short", 720, 1280);
}

}  // namespace
}  // namespace sky::test
