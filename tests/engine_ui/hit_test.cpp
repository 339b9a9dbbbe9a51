// Which object the pointer hits: panel depth before widget depth, clip rectangles, event masks of
// the root cameras, disabled colliders; and what the world layer is told.
#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "tests/engine_ui/ui_fixture.h"

namespace sky::test {
namespace {

using eng::Vec2;
using namespace eng::ui;

class HitTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Back panel, depth 0.
    auto* back = AddChild(root->gameObject(), "Back");
    back->AddComponent<Panel>()->depth = 0;
    AddHit("Low", {0, 0}, {200, 200}, 1, back);
    AddHit("High", {50, 0}, {100, 100}, 2, back);
    AddHit("Under", {-300, 300}, {100, 100}, 0, back);
    AddHit("Off", {-300, 300}, {100, 100}, 9, back)->gameObject()->GetComponent<WidgetCollider>()->SetEnabled(false);
    AddHit("Visible", {300, -300}, {100, 100}, 1, back);
    AddHit("Masked", {300, -300}, {100, 100}, 5, back)->gameObject()->setLayer(8);
    // A bare hit area without a widget takes the depth of the widgets below it.
    auto* area = AddChild(back, "Area");
    area->setLocalPosition({-300, -300, 0});
    area->AddComponent<WidgetCollider>()->size = {100, 100};
    Add("AreaChild", {0, 0}, {10, 10}, 7, area);
    AddHit("BelowArea", {-300, -300}, {100, 100}, 6, back);

    // Front panel, depth 3: beats every widget of the back panel whatever their depth.
    auto* front = AddChild(root->gameObject(), "Front");
    front->AddComponent<Panel>()->depth = 3;
    AddHit("FrontLow", {-50, 0}, {100, 100}, 0, front);

    // A clipping panel: its child is wider than the clip.
    auto* clip = AddChild(root->gameObject(), "Clip");
    auto* p = clip->AddComponent<Panel>();
    p->depth = 4;
    p->clipping = Clipping::SoftClip;
    p->SetClipRegion(0, -300, 100, 100);
    AddHit("Inside", {0, -300}, {300, 50}, 0, clip);

    root->uiCamera()->eventMask = 1 << 5;  // the UI layer only: "Masked" (layer 8) is not hit
  }
};

TEST_F(HitTest, TopmostByPanelThenWidgetDepthWithinClipsAndMasks) {
  struct Case {
    Vec2 at;
    const char* expected;
  } cases[] = {
      {{75, 0}, "High"},        // higher widget depth in the same panel
      {{-75, 75}, "Low"},       // only the low one there
      {{-50, 0}, "FrontLow"},   // front panel beats widget depth
      {{-300, 300}, "Under"},   // the higher one's collider is off
      {{300, -300}, "Visible"}, // the higher one's layer is outside the event mask
      {{-300, -300}, "Area"},   // a bare area takes its child's depth 7 over 6
      {{0, -300}, "Inside"},
      {{120, -300}, "-"},       // inside the widget but outside its panel's clip
      {{0, 500}, "-"},
  };
  for (const auto& c : cases) EXPECT_EQ(PickedName(c.at), c.expected) << "at " << c.at.x << "," << c.at.y;
}

TEST_F(HitTest, PickWidgetGivesTheWidgetOfTheHitObject) {
  Widget* w = PickWidget(Screen({75, 0}));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->name(), "High");
  EXPECT_EQ(PickWidget(Screen({-300, -300})), nullptr);  // the bare area has no widget
}

TEST_F(HitTest, AModalCameraTakesAllInputUntilItsMaskIsClosed) {
  Root* modal = Root::Create("Modal Root");
  modal->uiCamera()->depth = 10;
  auto* blocker = AddChild(modal->gameObject(), "Blocker");
  blocker->AddComponent<WidgetCollider>()->size = {720, 1280};
  EXPECT_EQ(PickedName({75, 0}), "Blocker");
  EXPECT_EQ(PickedName({0, -300}), "Blocker");

  modal->uiCamera()->eventMask = 0;
  EXPECT_EQ(PickedName({75, 0}), "High");
}

TEST_F(HitTest, InactiveObjectsAndSwitchedOffPanelsAreNotHit) {
  Find("High")->SetActive(false);
  EXPECT_EQ(PickedName({75, 0}), "Low");
  Find("Front")->GetComponent<Panel>()->SetEnabled(false);
  EXPECT_EQ(PickedName({-50, 0}), "Low");
}

TEST_F(HitTest, ADisabledButtonLetsThePointerThrough) {
  auto* b = Find("High")->AddComponent<Button>();
  EXPECT_TRUE(b->isEnabled());
  b->setIsEnabled(false);
  EXPECT_FALSE(b->isEnabled());
  EXPECT_EQ(PickedName({75, 0}), "Low");
  b->setIsEnabled(true);
  EXPECT_EQ(PickedName({75, 0}), "High");
}

TEST_F(HitTest, PointerOverUiCoversThePressAndTheReleaseFrame) {
  EXPECT_FALSE(PointerOverUI(0));
  // Pressed on a widget, dragged off it: the world must not take the release either.
  Push(eng::PointerPhase::Down, {75, 0});
  EXPECT_FALSE(PointerOverUI(0));  // not seen before the frame starts
  RunFrames(1);
  EXPECT_TRUE(PointerOverUI(0));
  MoveTo({0, 500});
  EXPECT_TRUE(PointerOverUI(0));
  Up({0, 500});
  EXPECT_TRUE(PointerOverUI(0));
  RunFrames(1);
  EXPECT_FALSE(PointerOverUI(0));

  // A press on empty screen belongs to the world.
  Down({0, 500}, 1);
  EXPECT_FALSE(PointerOverUI(1));
  Up({0, 500}, 1);
  EXPECT_FALSE(PointerOverUI(1));
}

}  // namespace
}  // namespace sky::test
