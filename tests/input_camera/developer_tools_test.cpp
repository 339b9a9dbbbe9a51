// The routers and input abstraction nothing starts, and the developer shortcuts that act only in a
// developer build.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <map>
#include <memory>

#include "core/app.h"
#include "engine/build.h"
#include "engine/input/pointer.h"
#include "engine/resources.h"
#include "core/templates_manager.h"
#include "input/click_manager.h"
#include "input/confirm_replace.h"
#include "input/dublicate.h"
#include "input/input_controller.h"
#include "input/warning_delete_window.h"
#include "input_fixture.h"
#include "stock/bonus_item.h"
#include "support/level_up_shown.h"

namespace sky::test {
namespace {

// Overrides MouseUp without calling the base, so a release is only counted and none of the bonus
// item's own handling runs.
class CountingBonus : public BonusItem {
 public:
  int ups = 0;
  void MouseUp() override { ++ups; }
};

class DeveloperToolsTest : public InputSceneTest {};

TEST_F(DeveloperToolsTest, TheTagRouterHandsAReleaseToTheBubbleItsTagNames) {
  struct Case {
    const char* tag;
    int expected;
  } cases[] = {{"BonusItem", 1}, {"Cloud", 0}, {"Unit", 0}, {"", 0}};
  // Every object carries the bonus component and only the tag changes, so the counts show that the
  // tag picks the receiver: "BonusItem" gives 1, and the same component under another tag or none
  // gives 0.
  for (const Case& c : cases) {
    auto* go = eng::GameObject::Create("Bubble");
    go->setTag(c.tag);
    auto* bonus = go->AddComponent<CountingBonus>();
    ClickManager::MouseDown(go);
    EXPECT_EQ(bonus->ups, 0) << c.tag;
    ClickManager::MouseUp(go);
    EXPECT_EQ(bonus->ups, c.expected) << c.tag;
    eng::DestroyImmediate(go);
  }
  ClickManager::MouseUp(nullptr);
}

TEST_F(DeveloperToolsTest, TheSecondRouterSendsUnitPressesToThePlacement) {
  TapUnit* unit = AddUnit("100", 0, 0);
  unit->gameObject()->setTag("Unit");
  // With the main router off, the click counted below can only have come through the second one.
  router->SetEnabled(false);
  RaycastToUnit::canEnter = true;  // the placement reads the tap rule from the main router
  auto* second = camera->gameObject()->AddComponent<CkickController>();
  RunFrames(1);
  EXPECT_FALSE(second->canInteract);
  Tap(ScreenOf(unit->gameObject()));
  EXPECT_TRUE(second->canInteract);
  EXPECT_EQ(second->target.get(), unit->gameObject());
  EXPECT_EQ(unit->clicks, 1) << "a short press that stays a tap clicks the unit through its placement";
}

TEST_F(DeveloperToolsTest, TheTouchControllerFollowsOneFingerAndItsEdges) {
  TouchController touch;
  RunFrames(1);
  EXPECT_FALSE(touch.GetDown());
  Down({10, 10}, 3);
  RunFrames(1);
  EXPECT_TRUE(touch.GetDown());
  EXPECT_EQ(touch.InputPosition().x, 10);
  // Finger 4 goes down at (50, 50) while finger 3 moves to (20, 20); the position read next must
  // be 20, since only the followed finger counts.
  Down({50, 50}, 4);
  Move({20, 20}, 3);
  RunFrames(1);
  EXPECT_FALSE(touch.GetDown()) << "a second finger is no new press";
  EXPECT_EQ(touch.InputPosition().x, 20) << "the first finger stays followed";
  // Finger 3 lifts while 4 stays down, so this is no release yet. GetUp answers only when the last
  // finger goes, and currentFingerID then falls to -1, as no finger is left to follow.
  Up({20, 20}, 3);
  RunFrames(1);
  EXPECT_EQ(touch.InputPosition().x, 50) << "the finger left becomes the followed one";
  EXPECT_FALSE(touch.GetUp());
  Up({50, 50}, 4);
  RunFrames(1);
  EXPECT_TRUE(touch.GetUp());
  EXPECT_EQ(TouchController::currentFingerID, -1);
}

TEST_F(DeveloperToolsTest, TheLevelUpKeyWorksOnlyInADeveloperBuild) {
  // The bonus sits at index 5 and gives one amount as the string "50" and one as the number 2;
  // both must come out as ints. The extra on the next level must not show up among the rewards.
  eng::Resources::AddText("dataJSON/game",
                          R"({"storage":{},"levels":[{},{},{},{},{},{"bonus":{"3":"50","5":2}},{"extra":{"2":7}}]})");
  App::ResetGameJson();
  App::SerializeJSON();
  AddWindowRegistry();
  for (bool debug : {false, true}) {
    eng::Build::setDebugBuild(debug);
    eng::Input::PushKey(eng::Key::J, true);
    RunFrames(1);
    eng::Input::PushKey(eng::Key::J, false);
    RunFrames(1);
    const ShownLevelUp shown = ShownLevelUpWindow();
    EXPECT_EQ(shown.shown, debug);
    if (debug) {
      EXPECT_EQ(shown.rewards, (std::map<int, int>{{3, 50}, {5, 2}}));
    }
  }
}

// The copy tool of the placement: the confirmed unit loses its static mark; with Left Shift held a
// free copy of the same kind follows from its template; in a player's build nothing happens.
TEST_F(DeveloperToolsTest, TheCopyToolCopiesTheConfirmedUnitOnlyWithLeftShiftInADeveloperBuild) {
  RegisterPlacementComponents();
  auto* templates = eng::GameObject::Create("TemplatesManager")->AddComponent<TemplatesManager>();
  // The template is filed under "900", the same sid the unit gets below, so that the copy tool can
  // find the template for the unit's kind.
  templates->AddUnit("900", std::make_shared<const boost::json::value>(
                                boost::json::parse(R"({"name":"900","components":[{"type":"Replace"}]})")));
  struct Case {
    bool debug, shift;
    bool unmarked;
    int copies;
  } cases[] = {{false, true, false, 0}, {true, false, true, 0}, {true, true, true, 1}};
  for (const Case& c : cases) {
    eng::Build::setDebugBuild(c.debug);
    // island / unit root / the object with the placement
    auto* island = eng::GameObject::Create("Island");
    // The copy is expected beside this root, as another child of the island, which is why the
    // count below skips the root alone.
    auto* root = eng::GameObject::Create("Root900");
    root->SetParent(island, true);
    TapUnit* unit = AddUnit("Unit900", 0, 0);
    unit->sid = "900";
    unit->gameObject()->SetParent(root, true);
    Replace* rep = unit->GetComponent<Replace>();
    rep->isStatic = true;
    auto* button = eng::GameObject::Create("Confirm")->AddComponent<ConfirmReplace>();
    button->replace = rep;
    auto* tool = eng::GameObject::Create("Copier")->AddComponent<DublicateObj>();
    tool->confirmButton = button;
    eng::Input::PushKey(eng::Key::LeftShift, c.shift);
    RunFrames(1);
    tool->confirmHandle();
    RunSeconds(0.2);
    EXPECT_EQ(!rep->isStatic, c.unmarked) << c.debug << c.shift;
    int copies = 0;
    for (eng::GameObject* child : island->children())
      if (child != root) {
        ++copies;
        Replace* copy = child->GetComponent<Replace>();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->priceCount, 0) << "the copy is free";
        EXPECT_FALSE(copy->isStatic);
      }
    EXPECT_EQ(copies, c.copies) << c.debug << c.shift;
    eng::Input::PushKey(eng::Key::LeftShift, false);
    for (eng::GameObject* go : {island, button->gameObject(), tool->gameObject()}) eng::DestroyImmediate(go);
    RunFrames(1);
  }
}

// The two desktop mouse controls: a drag keeps the camera inside its bounds and moves it against
// the mouse, a frozen camera (a unit in placement) drops the drag, and a quick release glides on.
TEST_F(DeveloperToolsTest, TheDesktopMouseControlsDragTheCameraAndStopWhenFrozen) {
  using Control = void (CameraControl::*)();
  for (Control step : {&CameraControl::standAloneControl, &CameraControl::pcControlTest}) {
    control->SetEnabled(false);  // only the control under test reads the mouse
    control->clampTopLeft = {-3, 2};
    control->clampRightBottom = {3, -2};
    camera->gameObject()->setLocalPosition({0, 0, -6});
    const eng::Vec2 start = ScreenOf(eng::Vec3{0, 0, 0});
    // Pixels per world unit at the camera's present depth. The camera must already stand at z = -6
    // here, since the scale changes with its distance.
    const float perUnit = ScreenOf(eng::Vec3{1, 0, 0}).x - start.x;
    CameraControl* const cc = control;
    // The control is disabled, so its step is called by hand: the frame first takes in the queued
    // mouse events, then the step reads them. cc is a local copy because a lambda cannot capture
    // the member control by name.
    auto frame = [cc, step] {
      RunFrames(1);
      (cc->*step)();
    };
    Down(start);
    frame();
    // Four steps of a quarter unit drag the ground one unit to the left. The check asks only for
    // the direction and more than 0.3 of travel, not for an exact distance.
    for (int i = 1; i <= 4; ++i) {
      Move({start.x - perUnit * 0.25f * i, start.y});
      frame();
    }
    EXPECT_GT(CameraPos().x, 0.3f) << "dragging the ground left moves the camera right";
    EXPECT_LE(CameraPos().x, 3.0f);
    // 50 units would carry the camera far past the right bound of 3 if the clamp did not hold it.
    Move({start.x - 50 * perUnit, start.y});
    frame();
    EXPECT_LE(CameraPos().x, 3.0f) << "the drag stays within the bounds";
    Up({start.x - 50 * perUnit, start.y});
    frame();
    // The release may start a glide; 120 frames let it run out, so that it cannot move the camera
    // in the frozen part that follows.
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_FALSE(control->glideRunning());

    // Frozen: a drag does not move the camera.
    camera->gameObject()->setLocalPosition({0, 0, -6});
    control->EnableDisableCamera(true);
    Down(start);
    frame();
    Move({start.x - perUnit, start.y});
    frame();
    Up({start.x - perUnit, start.y});
    frame();
    EXPECT_FLOAT_EQ(CameraPos().x, 0);
    // The same camera control serves the next round of the loop, whose drag would be dropped if
    // the freeze stayed on.
    control->EnableDisableCamera(false);
  }
}

}  // namespace
}  // namespace sky::test
