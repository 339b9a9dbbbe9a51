// Deleting a unit that is not a decoration asks first; no or close puts the unit back.
#include <gtest/gtest.h>

#include "core/app.h"
#include "input/confirm_replace.h"
#include "input/confirm_replace_panel.h"
#include "input/replace.h"
#include "input/warning_delete_window.h"
#include "placement_fixture.h"
#include "save/user_controller.h"
#include "ui/window_manager.h"
#include "world/island.h"

namespace sky::test {
namespace {

// Both tests start with the delete window already asked for. SetUp records the unit, lifts it and
// releases the bar's delete button, so a failure on that path shows up as a null or hidden window.
class DeleteWindowTest : public PlacementTest {
 protected:
  void SetUp() override {
    PlacementTest::SetUp();
    RegisterWindowComponents();
    LoadIsland();
    wm = eng::GameObject::Create("WindowManager")->AddComponent<WindowManager>();
    building = PlaceUnit("100", {4, 4}, 10);
    // Stores the record that the tests look up under "10", the id given to PlaceUnit.
    uc->ReplaceUnit(building->gameObject());
    // PlaceUnit does not count the unit, so the count is set by hand; the deletion then has a 1 to
    // bring down to 0.
    uc->unitsCount["100"] = 1;
    RunFrames(1);
    Lift(building);
    eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>()->deleteButton->MouseUp();
    window = wm->GetTyped<WarningDeleteWindow>("WarningDeleteWindow");
  }
  WindowManager* wm = nullptr;
  Replace* building = nullptr;
  WarningDeleteWindow* window = nullptr;
};

TEST_F(DeleteWindowTest, DeleteRemovesTheUnitAndItsRecord) {
  ASSERT_TRUE(window);
  ASSERT_TRUE(window->isShown());
  EXPECT_TRUE(building->isUp) << "the unit waits under the window";
  window->DeleteUnit();
  RunFrames(1);
  EXPECT_FALSE(eng::FindObject("Island1/100(Clone)"));
  EXPECT_FALSE(uc->unitData.ContainsKey("10"));
  EXPECT_EQ(uc->unitsCount["100"], 0);
  EXPECT_FALSE(window->isShown());
  EXPECT_TRUE(wm->openWindows.empty());
}

TEST_F(DeleteWindowTest, NoAndCloseKeepTheUnitAtItsOldCell) {
  // Both rounds use the same unit. The end of the body lifts it and presses delete again, so the
  // second round finds the window open.
  for (bool viaClose : {false, true}) {
    SCOPED_TRACE(viaClose ? "close" : "no");
    ASSERT_TRUE(window && window->isShown());
    if (viaClose)
      window->CloseWindow();
    else
      window->NotDeleteUnit();
    RunFrames(1);
    EXPECT_FALSE(building->isUp);
    EXPECT_EQ(building->positionInGrid, (eng::Vec2{4, 4}));
    // The 3 x 3 footprint at (4, 4) covers 4..6 both ways, so (6, 6) is its far corner.
    EXPECT_TRUE(Wall(6, 6));
    EXPECT_TRUE(uc->unitData.ContainsKey("10"));
    EXPECT_FALSE(window->isShown());
    Lift(building);
    eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>()->deleteButton->MouseUp();
  }
}

// The longer side sets the scale for both: 120 / 200 = 0.6 turns 200 x 100 into 120 x 60.
TEST(WarningDeletePicture, FitsTheLongerSideTo120) {
  EXPECT_EQ(WarningDeleteWindow::FitPicture(200, 100), (eng::Vec2{120, 60}));
  EXPECT_EQ(WarningDeleteWindow::FitPicture(100, 200), (eng::Vec2{60, 120}));
}

}  // namespace
}  // namespace sky::test
