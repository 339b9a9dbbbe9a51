// Field plots: planting against the stock, growth against the server clock across a closed game,
// manure, and the harvest into the stock.
#include <gtest/gtest.h>

#include "farm_fixture.h"
#include "engine/json.h"
#include "farming/field_tile.h"
#include "quests/on_help_parameter.h"
#include "quests/unit_window_help.h"
#include "input/camera_control.h"
#include "input/hand.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "stock/stock.h"
#include "ui/hold_window.h"
#include "ui/interface_manager.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// Adds two helpers to the farm fixture: one restores an empty plot, the other tells whether the
// hold dialog is up. The tests drive a field mostly through Action, whose string is a seed id, the
// manure id 2017 or "Gather", and then compare the field's state with the stock and the saved
// record.
class FieldTileTest : public FarmTest {
 protected:
  // A record with no ripening time and no crop restores as an empty field. SavedRecord looks
  // records up by id, so a test with several fields gives them different ids.
  FieldTile* EmptyField(int id = 1, float x = 0) { return Restore<FieldTile>(Record("160", id), x, 0); }
  // The window may not exist yet, and a closed one may still exist but be inactive, so both are
  // tested.
  bool HoldOpen() const {
    HoldWindow* h = wm_->holdWindow();
    return h && h->gameObject()->activeSelf();
  }
};

// Seed 100 costs 10 coins and 1 energy; seed 101 costs 5 coins and 2 of item 81.
TEST_F(FieldTileTest, PlantingTestsEveryPriceItemBeforeTakingAny) {
  // One planting attempt: the stock before it and what must follow. The stock ids are 3 for coins,
  // 2 for energy and 81 for the other item.
  struct Case {
    const char* what;
    const char* seed;
    int coins, energy, item81;
    bool planted;
    const char* dialog;  // "" none, "bank", "energy"
  };
  // The covered rows hold exactly the price, and two of the short rows miss it by one unit (9 of
  // 10 coins, 1 of 2 of item 81), so an off-by-one comparison shows up on either side.
  const Case cases[] = {
      {"wheat, all covered", "100", 10, 1, 0, true, ""},
      {"wheat, coins short", "100", 9, 5, 0, false, "bank"},
      {"wheat, energy short", "100", 20, 0, 0, false, "energy"},
      {"wheat, both short: coins come first", "100", 0, 0, 0, false, "bank"},
      {"corn, all covered", "101", 5, 0, 2, true, ""},
      {"corn, the other item short", "101", 50, 0, 1, false, ""},
  };
  LoadIsland();
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++id;
    FieldTile* field = EmptyField(id, 2.f * id);
    SetStock(3, c.coins);
    SetStock(2, c.energy);
    SetStock(81, c.item81);
    // The opened counters run on over all the rows, so each row compares the difference from its
    // own start.
    const int purchases = PurchaseWindow::instance()->opened, banks = BankWindowSpecial::instance()->opened;
    field->Action(c.seed);
    EXPECT_EQ(field->growing(), c.planted);
    // The last row expects no dialog although the planting is refused: a shortage of item 81
    // raises none here, unlike coins or energy.
    EXPECT_EQ(std::string(c.dialog).empty(), !HoldOpen());
    // The hold dialog is closed and 0.2 s run before the counters are read, so that a window
    // opening as the dialog closes is still counted. Closing it also gives the next row a clean
    // start.
    CloseHold();
    RunSeconds(0.2);
    EXPECT_EQ(BankWindowSpecial::instance()->opened - banks, std::string(c.dialog) == "bank" ? 1 : 0);
    EXPECT_EQ(PurchaseWindow::instance()->opened - purchases, std::string(c.dialog) == "energy" ? 1 : 0);
    if (c.planted) {
      // With no formula in the record, value_or gives an empty vector and at(0) throws, so the
      // test fails instead of reading past the end.
      EXPECT_EQ(SavedRecord(id).formulaId.value_or(std::vector<std::string>{}).at(0), c.seed);
      EXPECT_EQ(Held(3), 0);
      EXPECT_EQ(Held(2), 0);
      EXPECT_EQ(Held(81), 0);
    } else {
      // Nothing is taken when any item is short.
      EXPECT_EQ(Held(3), c.coins);
      EXPECT_EQ(Held(2), c.energy);
      EXPECT_EQ(Held(81), c.item81);
      EXPECT_TRUE(field->empty());
    }
  }
}

// The first attempt has coins enough (20 of 10) but no energy. Were the coins counted as they are
// tested, before the energy is, the counter would already exist after this refusal.
TEST_F(FieldTileTest, OnlyPaidCoinsAreCounted) {
  LoadIsland();
  FieldTile* field = EmptyField();
  StatisticsCollector* stats = StatisticsCollector::instance();
  stats->CreateNewStatLog();
  // The counter's path ends in the stock id of what was paid, 3 for coins; the entry "count"
  // beside it holds the number of plantings.
  auto fieldCoins = [stats] { return stats->Counter("actions", {"Field", "crafting", "3"}); };
  SetStock(3, 20);
  SetStock(2, 0);
  field->Action("100");
  EXPECT_FALSE(fieldCoins()) << "the energy was short: nothing paid, nothing counted";
  SetStock(2, 1);
  field->Action("100");
  // 10 and not 20: the refused attempt left no trace in the sum.
  EXPECT_EQ(fieldCoins(), 10);
  EXPECT_EQ(stats->Counter("actions", {"Field", "crafting", "count"}), 1);
}

// The times are chosen around the two thresholds of a 300 s growth: 95 s is before the first third
// at 100 s, 105 s is after it, and 305 s is past the end.
TEST_F(FieldTileTest, GrowthShowsItsStageAtOneThirdAndRipensOnTime) {
  LoadIsland();
  FieldTile* field = EmptyField();
  SetStock(3, 5);
  SetStock(81, 2);
  field->Action("101");  // 300 s
  // The seconds left when the grown look begins: 300 less one third is 200.
  EXPECT_EQ(field->plantTime, 200);
  // The field stores the moment it will be ripe, not the moment it was planted, which is why a
  // growth can be resumed from the record alone.
  EXPECT_EQ(field->crafted, kT0 + 300);
  EXPECT_EQ(field->outSid, 10);
  RunSeconds(95);
  EXPECT_FALSE(field->grownAnimation);
  RunSeconds(10);
  EXPECT_TRUE(field->grownAnimation);
  RunSeconds(200);
  EXPECT_TRUE(field->ripe());
  EXPECT_FALSE(field->growing());
}

// The record holds an absolute ripening time, so a restore just compares it with the clock: 30 s
// ago is ripe at once, 40 s ahead goes on growing.
TEST_F(FieldTileTest, AGrowthGoesOnWhileTheGameIsClosed) {
  struct Case {
    const char* what;
    int crafted;  // ripeness, relative to now
    bool ripeAtOnce;
  };
  const Case cases[] = {{"ripened while closed", -30, true}, {"still growing", 40, false}};
  LoadIsland();
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++id;
    FieldTile* field = Restore<FieldTile>(Record("160", id, Now() + c.crafted, {"100"}), 2.f * id, 0);
    EXPECT_EQ(field->ripe(), c.ripeAtOnce);
    EXPECT_EQ(field->growing(), !c.ripeAtOnce);
    if (!c.ripeAtOnce) {
      // After a restore this is the time still to run, 40 s, whatever the crop's full duration is.
      // Running 41 s then passes the end.
      EXPECT_EQ(field->productTime, 40);
      RunSeconds(41);
      EXPECT_TRUE(field->ripe());
    }
  }
}

TEST_F(FieldTileTest, ManureEndsAGrowthAtOnce) {
  LoadIsland();
  FieldTile* field = Restore<FieldTile>(Record("160", 1, Now() + 500, {"100"}));
  SetStock(2017, 0);
  field->Action("2017");
  EXPECT_TRUE(field->growing()) << "no manure: the growth goes on";
  SetStock(2017, 2);
  // The clock moves on by 5 s so that the saved ripening time can be told from both the planting
  // moment and the old end at kT0 + 500.
  SetNow(kT0 + 5);
  field->Action("2017");
  EXPECT_TRUE(field->ripe());
  EXPECT_EQ(Held(2017), 1);
  // Manure rewrites the ripening time to the present, so a reload would find the field ripe as
  // well.
  EXPECT_EQ(SavedRecord(1).crafted, kT0 + 5);
  // One unit of manure is still held, so an unchanged count shows that the field refused it, not
  // that the stock ran out. The empty field below relies on the same unit.
  field->Action("2017");
  EXPECT_EQ(Held(2017), 1) << "a ripe field takes no manure";
  FieldTile* empty = EmptyField(2, 3);
  empty->Action("2017");
  EXPECT_EQ(Held(2017), 1) << "nor does an empty one";
}

TEST_F(FieldTileTest, HarvestPutsEveryOutputIntoTheStockAndEmptiesTheField) {
  LoadIsland();
  FieldTile* field = Restore<FieldTile>(Record("160", 1, Now() - 1, {"101"}));
  ASSERT_TRUE(field->ripe());
  // Drops the reports gathered so far, so that the list compared below starts with the harvest.
  TakeReports();
  field->Action("101");
  EXPECT_TRUE(field->ripe()) << "a seed on a ripe field is ignored";
  field->Action("Gather");
  EXPECT_EQ(Held(10), 1);
  EXPECT_EQ(Held(11), 1);
  EXPECT_TRUE(field->empty());
  EXPECT_FALSE(field->ripe());
  const UnitData saved = SavedRecord(1);
  EXPECT_EQ(saved.crafted, 0);
  EXPECT_EQ(saved.formulaId.value_or(std::vector<std::string>{}).at(0), "0");
  // The order is part of the check: for each output the storage report and then the harvest
  // report, and after the outputs one for the field's own id.
  EXPECT_EQ(TakeReports(), (std::vector<std::string>{"field storage 10 1", "field harvest 10 1", "field storage 11 1",
                                                     "field harvest 11 1", "field storage 160 1"}));
  field->Action("Gather");
  EXPECT_EQ(Held(10), 1) << "gathering an empty field does nothing";
}

TEST_F(FieldTileTest, ATapOnAnEmptyFieldOpensThePlantingWindowAndARipeOneRaisesTheGatheringHand) {
  LoadIsland();
  FieldTile* field = EmptyField();
  App::instance()->pickedUnit = field->gameObject();
  field->OpenWindow();
  Window* w = wm_->GetWindow("ProductFieldWindow");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->gameObject()->activeSelf());
  // The planting window is closed first, so that the ripe field's click is tested with no window
  // over it.
  w->CloseWindow();
  FieldTile* ripe = Restore<FieldTile>(Record("160", 2, Now() - 1, {"100"}), 3, 0);
  ripe->Clicked();
  Hand* hand = Hand::instance();
  EXPECT_EQ(hand->calledUnit.get(), ripe->gameObject());
  EXPECT_TRUE(hand->needCollect);
}

TEST_F(FieldTileTest, AFieldWithoutAWindowAtTheEndOfTheGlideLeavesTheCameraAndTheHud) {
  // The tap's glide ends in OpenWindow; a field that ripened meanwhile has no window to open.
  struct Case {
    const char* name;
    int crafted;  // relative to now; 0: never planted
    std::vector<std::string> formula;
    const char* window;  // "" for none
  };
  const Case cases[] = {
      {"growing", 100, {"100"}, "SpeedWindow"},
      {"empty", 0, {}, "ProductFieldWindow"},
      {"ripe", -1, {"100"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    // Zero is passed on as it is, not added to the clock, because it marks a field that was never
    // planted. The island is loaded anew for each row, so id 1 can be used again and the window
    // count starts from nothing.
    FieldTile* field = Restore<FieldTile>(Record("160", 1, c.crafted ? Now() + c.crafted : 0, c.formula));
    RunSeconds(0.1);
    App::instance()->pickedUnit = field->gameObject();
    field->OpenWindow();
    // The first character of an empty string is the terminating zero, so this is false for the
    // ripe row.
    const bool opens = *c.window != 0;
    EXPECT_EQ(wm_->openWindows.size(), opens ? 1u : 0u);
    if (opens) {
      EXPECT_EQ(field->unitWindow.get(), wm_->GetWindow(c.window)->gameObject());
    }
    // The freeze and the hidden HUD must go together with a window: with no window to close,
    // nothing in this path would undo them.
    EXPECT_EQ(CameraControl::instance()->isReplace, opens) << "the camera is frozen only under a window";
    EXPECT_EQ(InterfaceManager::instance()->isHide, opens) << "the HUD is hidden only under a window";
  }
}

// The three fields differ only in state, so the field returned shows which state the wish selects.
// Without a wish the search gives the empty field, the same as for a planting.
TEST_F(FieldTileTest, TheHelpFindsTheFieldItsWishNeeds) {
  LoadIsland();
  FieldTile* ripe = Restore<FieldTile>(Record("160", 1, Now() - 1, {"100"}), 0, 0);
  FieldTile* growing = Restore<FieldTile>(Record("160", 2, Now() + 100, {"100"}), 2, 0);
  FieldTile* empty = Restore<FieldTile>(Record("160", 3), 4, 0);
  RunSeconds(0.1);
  ASSERT_TRUE(ripe->ripe());
  ASSERT_TRUE(growing->growing());
  ASSERT_TRUE(empty->empty());
  struct Case {
    const char* name;
    std::optional<App::ActionEnum> wish;
    FieldTile* found;
  };
  const Case cases[] = {
      {"a collect", App::ActionEnum::Collect, ripe},
      {"a boost", App::ActionEnum::Boost, growing},
      {"a planting", App::ActionEnum::Craft, empty},
      {"no wish", std::nullopt, empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The optional owns the parameter for the whole call, and an unset one is handed over as a
    // null pointer.
    std::optional<OnHelpParameterNew> help;
    if (c.wish) help = OnHelpParameterNew{*c.wish};
    // The search is started from the ripe field in all rows; the receiver does not decide the
    // answer, which in three of the four rows is another field.
    EXPECT_EQ(ripe->NewFindUnit({"160"}, false, "", help ? &*help : nullptr), c.found);
  }
}

TEST_F(FieldTileTest, TheHelpTapsAnEmptyFieldAsOftenAsItsWishAsksAndWaitsForThePlantingWindow) {
  struct Case {
    const char* name;
    bool withParameter;
    std::optional<App::ActionEnum> wish;  // none: a new record, as a fixed unit or a resource is handed
    int taps;
  };
  // The wish in the first row is never used, because a null parameter is passed there. The field
  // is not tapped then, yet the help still waits for the planting window.
  const Case cases[] = {
      {"no parameter", false, App::ActionEnum::Null, 0},
      {"a new record asks for nothing more than the tap", true, std::nullopt, 1},
      {"a planting", true, App::ActionEnum::Craft, 1},
      {"a boost", true, App::ActionEnum::Boost, 2},
      {"a collect", true, App::ActionEnum::Collect, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    FieldTile* field = EmptyField();
    int taps = 0;
    // The handler counts through a reference to this row's counter, and the field is new in each
    // row, so taps do not add up across rows.
    field->ClickEvent.Add([&taps](Unit*) { ++taps; });
    UnitWindowHelp* help = UnitWindowHelp::Instance();
    help->loadWindows();
    OnHelpParameter param;
    param.jsonData = *eng::json::parse(R"({"event": "crafting", "target": "10"})");
    // A default record is not the same as no parameter: it carries no wish but still leads to one
    // tap.
    param.HelpParam = c.wish ? OnHelpParameterNew{*c.wish} : OnHelpParameterNew{};
    field->OnHelp(c.withParameter ? &param : nullptr);
    EXPECT_EQ(taps, c.taps);
    EXPECT_TRUE(help->IsWaitingFor(UnitWindowHelp::WindowType::ProductionFieldWindow));
    EXPECT_FALSE(help->IsWaitingFor(UnitWindowHelp::WindowType::ProductionWindow));
    // The mission's JSON is kept for the window to come, so it is null exactly when no parameter
    // was given.
    EXPECT_EQ(help->tempData.is_null(), !c.withParameter);
  }
}

}  // namespace
}  // namespace sky::test
