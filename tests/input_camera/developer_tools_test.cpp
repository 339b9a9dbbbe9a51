// The routers and input abstraction nothing starts, and the developer shortcuts that act only in a
// developer build.
#include <gtest/gtest.h>

#include <map>

#include "core/app.h"
#include "engine/build.h"
#include "engine/input/pointer.h"
#include "engine/resources.h"
#include "input/click_manager.h"
#include "input/input_controller.h"
#include "input_fixture.h"
#include "progression/level_up_window.h"
#include "stock/bonus_item.h"

namespace sky::test {
namespace {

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
  Down({50, 50}, 4);
  Move({20, 20}, 3);
  RunFrames(1);
  EXPECT_FALSE(touch.GetDown()) << "a second finger is no new press";
  EXPECT_EQ(touch.InputPosition().x, 20) << "the first finger stays followed";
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
  eng::Resources::AddText("dataJSON/game",
                          R"({"storage":{},"levels":[{},{},{},{},{},{"bonus":{"3":"50","5":2}},{"extra":{"2":7}}]})");
  App::ResetGameJson();
  App::SerializeJSON();
  for (bool debug : {false, true}) {
    eng::Build::setDebugBuild(debug);
    LevelUpWindow& window = *LevelUpWindow::instance();
    window = {};
    eng::Input::PushKey(eng::Key::J, true);
    RunFrames(1);
    eng::Input::PushKey(eng::Key::J, false);
    RunFrames(1);
    EXPECT_EQ(window.opened, debug ? 1 : 0);
    if (debug) {
      EXPECT_EQ(window.lastBonuses, (std::map<int, int>{{3, 50}, {5, 2}}));
    }
  }
}

}  // namespace
}  // namespace sky::test
