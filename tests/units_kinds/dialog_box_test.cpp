// Speech boxes over units and the pointer follower: a box shows its tip for 5 s, fades it and is
// released; a second show for a box already speaking is ignored; a tip without its tweens goes at
// once; the follower keeps its object on the ground under the pointer.
#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include "core/templates_manager.h"
#include "engine/camera.h"
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui/widget.h"
#include "support/engine_fixture.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"
#include "units/notification_sample.h"
#include "units/transformation.h"
#include "units/unit_dialog_box.h"

namespace sky::test {
namespace {

constexpr const char* kTip = R"({"name": "SpeechTip", "components": [{"type": "UnitTipWindow"}],
  "children": [{"name": "Label", "components": [{"type": "UILabel", "text": "", "width": 200, "height": 40}]}]})";

class DialogBoxTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterWindowComponents();
    RegisterWidgetKitComponents();
    RegisterUnitComponents();
    eng::RegisterPhysicsComponents();
    eng::Resources::AddText("Templates/SpeechTip", kTip);
    auto* cam = eng::GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->setLocalPosition({0, 0, -6});
    cam->AddComponent<eng::Camera>();
    eng::ui::Root* root = eng::ui::Root::Create();
    manager_ = eng::GameObject::Create("TalkDialogManager", root->gameObject())->AddComponent<TalkDialogManager>();
    unit_ = eng::GameObject::Create("Unit");
    unit_->setPosition({1, 1, 0});
    box_ = unit_->AddComponent<UnitDialogBox>();
    box_->DialogTemplate = "Templates/SpeechTip";
    RunFrames(1);
  }
  TalkDialogManager* manager_ = nullptr;
  eng::GameObject* unit_ = nullptr;
  UnitDialogBox* box_ = nullptr;
};

TEST_F(DialogBoxTest, ABoxSpeaksForFiveSecondsFadesAndIsReleased) {
  EXPECT_EQ(TalkDialogManager::Instance, manager_);
  manager_->ShowDialog("Hello", box_);
  ASSERT_EQ(manager_->table.size(), 1u);
  eng::Handle<eng::GameObject> tip = manager_->table.begin()->second;
  EXPECT_TRUE(box_->IsInited);
  manager_->ShowDialog("Again", box_);  // already speaking: ignored
  EXPECT_EQ(manager_->table.size(), 1u);
  // The tip stays over the unit on screen.
  const eng::Vec3 at = tip->localPosition();
  unit_->setPosition({-1, 1, 0});
  RunFrames(2);
  EXPECT_LT(tip->localPosition().x, at.x);
  RunSeconds(4.8);
  EXPECT_TRUE(tip);
  RunSeconds(0.9);
  EXPECT_FALSE(tip);
  EXPECT_TRUE(manager_->table.empty());
  EXPECT_FALSE(box_->IsInited);
  manager_->release(box_);  // a box without an entry: nothing
}

TEST_F(DialogBoxTest, ATipWithoutItsTweensGoesAtOnce) {
  manager_->ShowDialog("Hello", box_);
  eng::Handle<eng::GameObject> tip = manager_->table.begin()->second;
  box_->tipWnd->hasTweens = false;
  box_->tipWnd->StartKill();
  RunFrames(1);
  EXPECT_FALSE(tip);
  EXPECT_TRUE(manager_->table.empty());
}

TEST_F(DialogBoxTest, TheFollowerStandsOnTheGroundUnderThePointer) {
  auto* ground = eng::GameObject::Create("Ground");
  ground->setLayer(eng::LayerMask::Add("Ground"));
  ground->AddComponent<eng::BoxCollider>()->size = {100, 100, 0.01f};
  auto* follower = eng::GameObject::Create("Follower")->AddComponent<Transformation>();
  RunFrames(1);
  eng::Camera* cam = eng::Camera::main();
  const eng::Vec3 s = cam->WorldToScreenPoint({2, -1, 0});
  eng::Input::Push({0, eng::PointerPhase::Move, {s.x, s.y}});
  RunFrames(1);
  EXPECT_TRUE(follower->hit);
  EXPECT_NEAR(follower->gameObject()->position().x, 2, 0.05);
  EXPECT_NEAR(follower->gameObject()->position().y, -1, 0.05);
}

}  // namespace
}  // namespace sky::test
