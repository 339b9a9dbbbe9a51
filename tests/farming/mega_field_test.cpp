// Mega fields and their window: a growth of many plants for one duration under its bubble, the
// harvest of every output in the planted count, the count buttons and the price, the shortages,
// and the crop the window opens on.
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "farm_fixture.h"
#include "farming/field_tile_sample.h"
#include "farming/mega_field.h"
#include "farming/mega_field_window.h"
#include "offers/purchase_window.h"
#include "stock/stock.h"
#include "ui/hold_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// Helpers to restore a mega field in a given state and to open its window as a player would. The
// tests then go through the field itself (Go, Clicked, EndCycle) or through the window's
// controller, whose picked crop and count decide what ProductItem plants.
class MegaFieldTest : public FarmTest {
 protected:
  // The count is saved as the record's capacity. The defaults give an idle field that was never
  // planted.
  MegaField* Field(int id = 1, int crafted = 0, std::vector<std::string> formula = {}, int count = 0) {
    return Restore<MegaField>(Record("166", id, crafted, std::move(formula), count));
  }
  // The field is made the picked unit before its window opens, and one frame runs before the
  // controller is used. Null comes back when there is no such window.
  MegaFieldWindowController* Open(MegaField* field) {
    App::instance()->pickedUnit = field->gameObject();
    field->OpenWindow();
    RunFrames(1);
    Window* w = wm_->GetWindow("MegaFieldWindow");
    return w ? w->gameObject()->GetComponent<MegaFieldWindowController>() : nullptr;
  }
  bool HoldOpen() const {
    HoldWindow* h = wm_->holdWindow();
    return h && h->gameObject()->activeSelf();
  }
};

// Follows 25 plants of a 3000 s crop. The checks fall just before and after the first third at
// 1000 s, and just after the end.
TEST_F(MegaFieldTest, AGrowthOfManyRipensOnceAndOneTapHarvestsEveryOutputInTheCount) {
  LoadIsland();
  MegaField* field = Field();
  ASSERT_TRUE(field->idle());
  // The second argument is the moment of ripeness, not a duration. It does not depend on the
  // count: 25 plants ripen together.
  field->Go(25, Now() + 3000, "150");
  EXPECT_TRUE(field->growing());
  EXPECT_EQ(field->plantTime, 2000);
  EXPECT_EQ(SavedRecord(1).capacity, 25);
  RunSeconds(0.5);
  FieldTileSample* bubble = field->activePlantSample.get();
  ASSERT_NE(bubble, nullptr) << "the growth shows in its bubble";
  EXPECT_EQ(bubble->materialSid, 10);
  EXPECT_EQ(field->productSid, "10");

  // The server clock is set as well as the frames being run, so that both agree on the time passed
  // when the field is checked.
  SetNow(kT0 + 999);
  RunSeconds(999);
  EXPECT_FALSE(field->grownAnimation) << "the grown look waits for the first third";
  SetNow(kT0 + 1002);
  RunSeconds(3);
  EXPECT_TRUE(field->grownAnimation);
  SetNow(kT0 + 3001);
  RunSeconds(2000);
  ASSERT_TRUE(field->ripe());
  EXPECT_TRUE(bubble->complete());

  TakeReports();
  field->Clicked();
  EXPECT_EQ(Held(10), 25);
  EXPECT_EQ(Held(11), 25);
  // The report on the field itself is awaited for a second before the list is taken.
  RunSeconds(1);
  const std::vector<std::string> expected = {"megafield storage 10 25", "megafield harvest 10 25",
                                             "megafield storage 11 25", "megafield harvest 11 25"};
  std::vector<std::string> reports = TakeReports();
  // Guards the reads below, which take the first four reports and then the fifth. The fifth is
  // matched by its beginning alone.
  ASSERT_GE(reports.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(reports.begin(), reports.begin() + 4), expected);
  EXPECT_EQ(reports[4].rfind("megafield storage 166", 0), 0u) << reports[4];
  EXPECT_FALSE(field->activePlantSample) << "the bubble goes with the harvest";
  const UnitData saved = SavedRecord(1);
  EXPECT_EQ(saved.formulaId.value_or(std::vector<std::string>{}).at(0), "0");
  EXPECT_EQ(saved.crafted, 0);
  // The harvest resets the crop and the ripening time but not the count, so a leftover capacity
  // does not mean that something grows.
  EXPECT_EQ(saved.capacity, 25) << "the last count stays";
}

// Nothing but the record is available here: ripeness, the bubble and the harvest of 7 all have to
// be rebuilt from it.
TEST_F(MegaFieldTest, AGrowthThatEndedWhileTheGameWasClosedIsRipeAtLoad) {
  LoadIsland();
  MegaField* field = Field(1, kT0 - 10, {"150"}, 7);
  RunSeconds(0.5);
  EXPECT_TRUE(field->ripe());
  ASSERT_NE(field->activePlantSample.get(), nullptr);
  EXPECT_TRUE(field->activePlantSample->complete());
  field->Clicked();
  EXPECT_EQ(Held(10), 7);
}

TEST_F(MegaFieldTest, TheSpeedUpEndsTheGrowthNowAndReadiesTheBubble) {
  LoadIsland();
  MegaField* field = Field();
  field->Go(3, Now() + 3000, "150");
  RunSeconds(0.5);
  SetNow(kT0 + 40);
  field->EndCycle();
  EXPECT_TRUE(field->ripe());
  // The saved ripening time moves from kT0 + 3000 to the moment of the speed-up, so a reload finds
  // the field ripe too.
  EXPECT_EQ(SavedRecord(1).crafted, kT0 + 40);
  EXPECT_TRUE(field->activePlantSample->complete());
}

// A step that would leave the range 0 to 50 is refused whole instead of being cut to the limit.
TEST_F(MegaFieldTest, TheCountStaysBetweenZeroAndFiftyWithoutClamping) {
  LoadIsland();
  MegaFieldWindowController* w = Open(Field());
  ASSERT_NE(w, nullptr);
  using Op = void (MegaFieldWindowController::*)();
  const Op up = &MegaFieldWindowController::IncreaseCount, down = &MegaFieldWindowController::DecreaseCount,
           up10 = &MegaFieldWindowController::IncreaseCount10, down10 = &MegaFieldWindowController::DecreaseCount10;
  struct Step {
    Op op;
    int count;
  };
  // The telling step is +10 at 49: 59 is over the limit, so the count stays 49 and does not become
  // 50. The single step after it still reaches 50.
  const Step steps[] = {{up10, 10}, {up10, 20}, {up10, 30}, {up10, 40}, {up10, 50}, {up10, 50}, {up, 50},
                        {down10, 40}, {down, 39}, {up10, 49}, {up10, 49}, {up, 50}};
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    (w->*s.op)();
    EXPECT_EQ(w->pickedCount, s.count);
  }
  // Picking a crop starts the count again from 0.
  w->PickItem("150");
  EXPECT_EQ(w->pickedCount, 0);
  for (int n = 0; n < 5; ++n) w->IncreaseCount();
  // 5 less 10 would be negative, so the count stays 5.
  w->DecreaseCount10();
  EXPECT_EQ(w->pickedCount, 5);
  w->DecreaseCount();
  EXPECT_EQ(w->pickedCount, 4);
  // Four of these steps bring the count from 4 to 0, and the fifth is refused.
  for (int n = 0; n < 5; ++n) w->DecreaseCount();
  EXPECT_EQ(w->pickedCount, 0);
}

// This configuration has no crop 149, so the window falls back to the first in its list, 150. Crop
// 152 is the other one shown.
TEST_F(MegaFieldTest, WithoutCrop149TheWindowOpensOnTheFirstListedCropAndSkipsHiddenOnes) {
  LoadIsland();
  MegaFieldWindowController* w = Open(Field());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->pickedRecipeSid, "150");
  MegaFieldWindow* view = w->megaFieldWindow.get();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->itemsInScroll, 2) << "crop 151 is hidden";
  EXPECT_EQ(view->titleLabel->text(), "Mega field");
  EXPECT_EQ(view->itemLabel->text(), "Mega wheat");
  EXPECT_EQ(view->coinsNeed->text(), "0") << "nothing is priced before a count button";
  EXPECT_EQ(wm_->openWindows.size(), 1u);
}

// One plant of crop 150 costs 12 coins and 1 of item 2, so seven cost 84 and 7, and the stock goes
// from 100 and 10 to 16 and 3.
TEST_F(MegaFieldTest, GrowingPaysThePriceTimesTheCountAndPlantsTheCount) {
  LoadIsland();
  MegaField* field = Field();
  MegaFieldWindowController* w = Open(field);
  for (int n = 0; n < 7; ++n) w->IncreaseCount();
  MegaFieldWindow* view = w->megaFieldWindow.get();
  EXPECT_EQ(view->coinsNeed->text(), "84");
  EXPECT_EQ(view->nectarNeed->text(), "7");
  SetStock(3, 100);
  SetStock(2, 10);
  TakeReports();
  w->ProductItem();
  EXPECT_EQ(Held(3), 16);
  EXPECT_EQ(Held(2), 3);
  EXPECT_TRUE(field->growing());
  EXPECT_EQ(field->capacity, 7);
  // Seven plants take the 3000 s of one.
  EXPECT_EQ(SavedRecord(1).crafted, kT0 + 3000);
  EXPECT_FALSE(w->gameObject()->activeSelf()) << "planting closes the window";
  const std::vector<std::string> reports = TakeReports();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), "megafield crafting 150 7");
}

// All rows plant a single unit. The first holds exactly its price, 12 coins and 1 energy, and the
// second is one coin below it.
TEST_F(MegaFieldTest, AShortPriceItemTakesNothingAndPlantsNothing) {
  struct Case {
    const char* what;
    const char* crop;
    int coins, energy, item81;
    bool planted;
    const char* dialog;
  };
  const Case cases[] = {
      {"covered", "150", 12, 1, 0, true, ""},
      {"coins short", "150", 11, 5, 0, false, "bank"},
      {"energy short", "150", 50, 0, 0, false, "energy"},
      {"the other item short", "152", 50, 5, 0, false, ""},
      {"the other item covered", "152", 2, 0, 1, true, ""},
  };
  LoadIsland();
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MegaField* field = Field(++id);
    MegaFieldWindowController* w = Open(field);
    ASSERT_NE(w, nullptr);
    // The crop is picked before the count is raised, because picking sets the count to 0 and the
    // raise would be lost.
    w->PickItem(c.crop);
    w->IncreaseCount();
    SetStock(3, c.coins);
    SetStock(2, c.energy);
    SetStock(81, c.item81);
    w->ProductItem();
    EXPECT_EQ(field->growing(), c.planted);
    // A shortage of item 81 refuses the planting without a hold dialog; coins and energy raise
    // one.
    EXPECT_EQ(std::string(c.dialog).empty(), !HoldOpen());
    if (!c.planted) {
      EXPECT_EQ(Held(3), c.coins) << "nothing is taken";
      EXPECT_EQ(Held(2), c.energy);
      EXPECT_TRUE(w->gameObject()->activeSelf()) << "the window stays open below a dialog";
    }
    // Puts the windows away, dialog first, so that the next row opens the mega field window from a
    // closed state over its own field.
    CloseHold();
    RunSeconds(0.2);
    wm_->CloseAllWindows();
    RunFrames(1);
  }
}

TEST_F(MegaFieldTest, OpeningOverARipeFieldHarvestsItFirst) {
  LoadIsland();
  MegaField* field = Field(1, kT0 - 1, {"150"}, 4);
  RunSeconds(0.5);
  ASSERT_TRUE(field->ripe());
  // The tap harvests; the window opens on the now idle field through the help or a window shift.
  App::instance()->pickedUnit = field->gameObject();
  Window* w = wm_->GetWindow("MegaFieldWindow");
  // Calling Initialization directly leaves out the tap, which would harvest by itself, so the
  // harvest seen here is the window's own work.
  w->gameObject()->GetComponent<MegaFieldWindowController>()->Initialization();
  EXPECT_EQ(Held(10), 4);
  EXPECT_TRUE(field->idle());
}

TEST_F(MegaFieldTest, InAFriendsWorldTheFieldOnlyShowsItsCropGrown) {
  LoadIsland();
  // Set before the restore, so that the field comes up as a friend's from its first frame.
  App::instance()->isFriendWorld = true;
  MegaField* field = Field(1, kT0 - 100, {"150"}, 9);
  RunSeconds(1.5);
  // The player's own field shows the first output, 10, for the same crop.
  EXPECT_EQ(field->outSid, "11") << "a friend's field shows the crop's last output";
  EXPECT_FALSE(field->ripe()) << "nothing ripens there";
  EXPECT_FALSE(field->activePlantSample);
  // A click must not bring a friend's crop into the player's stock.
  field->Clicked();
  EXPECT_EQ(Held(10), 0);
  EXPECT_EQ(Held(11), 0);
}

// ArrowsFor is static and works from the item count, the scroll position and the number of visible
// items, so the rules are tested without a window. When everything fits, neither arrow is touched.
// At an end that side's arrow goes and the other is left alone; in between both show.
TEST_F(MegaFieldTest, TheScrollArrowsFollowThePosition) {
  struct Case {
    int n;
    float value;
    int left, right;
  };
  // -1 keeps the arrow as it is.
  struct Row {
    int visible;
    Case c;
  };
  // The mega field window shows three crops; the former window five seeds.
  const Row rows[] = {{3, {3, 0.5f, -1, -1}}, {3, {4, 0.f, 0, -1}}, {3, {4, 0.5f, 1, 1}}, {3, {4, 1.f, -1, 0}},
                      {3, {10, 0.1f, 1, 1}},  {5, {5, 0.f, -1, -1}}, {5, {6, 0.f, 0, -1}}, {5, {6, 0.9f, -1, 0}},
                      {5, {6, 0.5f, 1, 1}}};
  // The end is reached before 1: six seeds with five visible at 0.9 already hide the right arrow,
  // while ten crops with three visible at 0.1 count as between the ends.
  for (const Row& row : rows) {
    const Case& c = row.c;
    SCOPED_TRACE(std::to_string(c.n) + " at " + std::to_string(c.value));
    const MegaFieldWindow::Arrows a = MegaFieldWindow::ArrowsFor(c.n, c.value, row.visible);
    EXPECT_EQ(a.left, c.left);
    EXPECT_EQ(a.right, c.right);
  }
}

// A saved count is brought into 0 to 50, unlike a step in the window, which is refused: -5 becomes
// 0, and 51 and two billion become 50.
TEST_F(MegaFieldTest, ASavedCountOutOfRangeIsBoundedAtTheLoad) {
  struct Case {
    int saved, harvested;
  };
  const Case cases[] = {{-5, 0}, {0, 0}, {50, 50}, {51, 50}, {2000000000, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    LoadIsland();
    // Five are in stock beforehand, so a negative count that took items away would show as a total
    // below 5. The island is loaded for each row, so the totals start over.
    Stock::instance()->Add(10, 5, false);
    MegaField* field = Field(1, kT0 - 10, {"150"}, c.saved);
    RunSeconds(0.5);
    ASSERT_TRUE(field->ripe());
    field->Clicked();
    EXPECT_EQ(Held(10), 5 + c.harvested);
    // The record holds the bounded count after the harvest, not the value it was loaded with.
    EXPECT_EQ(SavedRecord(1).capacity, c.harvested);
  }
}

}  // namespace
}  // namespace sky::test
