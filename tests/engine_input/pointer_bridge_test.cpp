// The road of a pointer from a desktop window to the game: window points become screen points of
// the frame however the window is scaled, a click is seen pressed for a frame before its release,
// a drag and a hold keep their finger, and the wheel pinches the world or scrolls the list under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/input/pointer.h"
#include "engine/input/pointer_bridge.h"
#include "engine/object.h"
#include "engine/time.h"
#include "engine/ui/events.h"
#include "engine/ui/panel.h"
#include "engine/ui/register.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

using eng::Vec2;

// What the game sees of finger 0 each frame.
struct Seen {
  bool down = false, pressed = false, released = false;
  Vec2 position;
  double heldSeconds = 0;
  float worldPinch = 0;
};

struct Watcher : eng::Component {
  std::vector<Seen>* frames = nullptr;
  void Update() override {
    Seen s;
    if (const eng::Pointer* p = eng::Input::pointer(0)) {
      s.down = p->down;
      s.pressed = p->pressedThisFrame;
      s.released = p->releasedThisFrame;
      s.position = p->position;
      s.heldSeconds = eng::Time::unscaledTime() - p->downTime;
    }
    s.worldPinch = eng::ui::WorldPinchDelta();
    frames->push_back(s);
  }
};

enum class Gesture { Click, Drag, Hold, WheelOverIsland, WheelOverList };

struct Case {
  const char* name;
  Vec2 window;      // the window's size in its own points
  Vec2 at;          // where the gesture starts, in window points
  Gesture gesture;
  Vec2 screen;      // where the game sees it start, in screen pixels of the 720 x 1280 frame
};

class PointerBridgeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Device::SetScreenSize(720, 1280);
    eng::ui::RegisterComponents();
    root = eng::ui::Root::Create();
    // A list over the top half of the screen: a panel that clips a tall column of rows.
    list = eng::ui::AddChild(root->gameObject(), "List");
    list->setLocalPosition({0, 320, 0});
    auto* panel = list->AddComponent<eng::ui::Panel>();
    panel->clipping = eng::ui::Clipping::SoftClip;
    panel->SetClipRegion(0, 0, 720, 640);
    scroll = list->AddComponent<eng::ui::ScrollView>();
    scroll->movement = eng::ui::Movement::Vertical;
    scroll->dragEffect = eng::ui::DragEffect::None;
    for (int i = 0; i < 10; ++i) {
      auto* row = eng::ui::AddChild(list, "Row" + std::to_string(i));
      row->setLocalPosition({0, 260.f - 130 * float(i), 0});
      row->AddComponent<eng::ui::Widget>()->SetDimensions(700, 120);
      row->AddComponent<eng::ui::WidgetCollider>();
      row->AddComponent<eng::ui::DragScrollView>();
    }
    eng::GameObject::Create("Watcher")->AddComponent<Watcher>()->frames = &frames;
    RunFrames(1);
    frames.clear();
  }
  eng::ui::Root* root = nullptr;
  eng::GameObject* list = nullptr;
  eng::ui::ScrollView* scroll = nullptr;
  std::vector<Seen> frames;
};

TEST_F(PointerBridgeTest, WindowPointsBecomeScreenPointsAndEveryGestureReachesTheGame) {
  const Case cases[] = {
      {"a click, window the frame's size", {720, 1280}, {100, 900}, Gesture::Click, {100, 900}},
      {"a click, window scaled to a laptop's screen", {547, 973}, {100, 900}, Gesture::Click, {131.6f, 1184.0f}},
      {"a click, window wider than the frame", {1000, 1280}, {240, 900}, Gesture::Click, {100, 900}},
      {"a click, window taller than the frame", {720, 1480}, {100, 1000}, Gesture::Click, {100, 900}},
      {"a drag, window scaled", {547, 973}, {100, 800}, Gesture::Drag, {131.6f, 1052.4f}},
      {"a hold", {720, 1280}, {300, 1000}, Gesture::Hold, {300, 1000}},
      {"a wheel notch over the island", {547, 973}, {273, 800}, Gesture::WheelOverIsland, {359.2f, 1052.4f}},
      {"a wheel notch over a list", {547, 973}, {273, 200}, Gesture::WheelOverList, {359.2f, 263.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frames.clear();
    eng::PointerBridge bridge;
    bridge.fit = {c.window, {720, 1280}};
    const Vec2 s = eng::WindowToScreen(bridge.fit, c.at);
    EXPECT_NEAR(s.x, c.screen.x, 0.5f);
    EXPECT_NEAR(s.y, c.screen.y, 0.5f);
    const Vec2 back = eng::ScreenToWindow(bridge.fit, s);
    EXPECT_NEAR(back.x, c.at.x, 0.01f);
    EXPECT_NEAR(back.y, c.at.y, 0.01f);
    const float listBefore = list->localPosition().y;
    switch (c.gesture) {
      case Gesture::Click: {
        // Down and up before the frame sees either, as a quick click does.
        bridge.MouseButton(eng::PointerBridge::Button::Left, true, c.at);
        bridge.MouseButton(eng::PointerBridge::Button::Left, false, c.at);
        RunFrames(3);
        ASSERT_GE(frames.size(), 2u);
        EXPECT_TRUE(frames[0].pressed && frames[0].down && !frames[0].released) << "pressed for a frame first";
        EXPECT_TRUE(frames[1].released && !frames[1].down);
        EXPECT_NEAR(frames[0].position.x, c.screen.x, 0.5f);
        EXPECT_NEAR(frames[0].position.y, c.screen.y, 0.5f);
        break;
      }
      case Gesture::Drag: {
        bridge.MouseButton(eng::PointerBridge::Button::Left, true, c.at);
        RunFrames(1);
        for (int i = 1; i <= 4; ++i) {
          bridge.MouseMove(c.at + Vec2{40.f * float(i), 0});
          RunFrames(1);
        }
        bridge.MouseMove({c.at.x + 200, c.at.y});  // moved with the button up: no finger
        bridge.MouseButton(eng::PointerBridge::Button::Left, false, c.at + Vec2{160, 0});
        RunFrames(2);
        ASSERT_GE(frames.size(), 6u);
        EXPECT_TRUE(frames[0].pressed);
        EXPECT_NEAR(frames[4].position.x - frames[0].position.x, 160 * 720 / 547.f, 0.5f) << "the finger followed";
        EXPECT_TRUE(frames[5].released);
        EXPECT_NEAR(frames[5].position.x - frames[0].position.x, 160 * 720 / 547.f, 0.5f);
        break;
      }
      case Gesture::Hold: {
        bridge.MouseButton(eng::PointerBridge::Button::Left, true, c.at);
        RunSeconds(0.7);
        bridge.MouseButton(eng::PointerBridge::Button::Left, false, c.at);
        RunFrames(1);
        ASSERT_GE(frames.size(), 3u);
        EXPECT_TRUE(frames[frames.size() - 2].down) << "held down all along";
        EXPECT_TRUE(frames.back().released);
        EXPECT_GE(frames.back().heldSeconds, 0.7 - 1e-6) << "for as long as the button was";
        break;
      }
      case Gesture::WheelOverIsland:
      case Gesture::WheelOverList: {
        // A notch down: farther from the island, on along the list (its rows move up).
        bridge.MouseWheel(-1, c.at);
        RunFrames(1);
        ASSERT_EQ(frames.size(), 1u);
        const bool overList = c.gesture == Gesture::WheelOverList;
        EXPECT_EQ(frames[0].worldPinch, overList ? 0.f : -bridge.wheelStep) << "the world's pinch";
        RunFrames(1);
        const float moved = list->localPosition().y - listBefore;
        EXPECT_NEAR(moved, overList ? bridge.wheelStep : 0.f, 0.01f) << "the list";
        break;
      }
    }
  }
}

TEST_F(PointerBridgeTest, LosingTheFocusCancelsTheHeldButtonAndTouches) {
  eng::PointerBridge bridge;
  bridge.MouseButton(eng::PointerBridge::Button::Left, true, {100, 100});
  bridge.Touch(77, eng::PointerPhase::Down, {0.5f, 0.5f});
  RunFrames(1);
  EXPECT_EQ(eng::Input::touchCount(), 2);
  bridge.CancelAll();
  RunFrames(1);
  EXPECT_EQ(eng::Input::touchCount(), 0);
  EXPECT_FALSE(bridge.mouseDown());
  // The right and middle buttons are no finger.
  bridge.MouseButton(eng::PointerBridge::Button::Right, true, {100, 100});
  RunFrames(1);
  EXPECT_EQ(eng::Input::touchCount(), 0);
}

}  // namespace
}  // namespace sky::test
