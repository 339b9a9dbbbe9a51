/*
 * Pushes pointer, wheel, back and key events into the engine's input queue and checks what comes
 * out frame by frame. In the fixture tests, Unit places boxes whose recorders write to one shared
 * list, and Down, Move and Up queue events for the next RunFrames to deliver. Expectations
 * therefore follow a run of frames, and the number of frames between two pushes is part of what a
 * test checks. The key test at the end has no fixture: it resets the input itself and steps it
 * with BeginFrame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera.h"
#include "engine/device.h"
#include "engine/input/pointer.h"
#include "engine/input/world_input.h"
#include "engine/object.h"
#include "engine/physics/physics.h"
#include "engine/ui/widget.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// Layer numbers, not masks: a mask is made by shifting, so kUnit is the bit 1 << 8 = 256 and
// kModal is 1 << 9 = 512.
constexpr int kUnit = 8, kModal = 9;
constexpr Vec2 kCentre{360, 640};  // world (0, 0); 128 pixels a unit

// Writes each event as receiver:event@hit, so a line tells the object that got the event from the
// one under the pointer. Cow:up@Hen is a release over the Hen that went to the Cow.
struct Recorder : Component, IPointerHandler {
  std::vector<std::string>* log = nullptr;
  void note(const char* what, const PointerEventData& d) {
    if (log) log->push_back(gameObject()->name() + ":" + what + (d.hit ? "@" + d.hit->gameObject->name() : ""));
  }
  void OnPointerDown(const PointerEventData& d) override { note("down", d); }
  void OnPointerUp(const PointerEventData& d) override { note("up", d); }
  void OnPointerClick(const PointerEventData& d) override { note("click", d); }
  void OnDrag(const PointerEventData& d) override {
    note("drag", d);
    lastDelta = d.delta;
  }
  Vec2 lastDelta;
};

class WorldInputTest : public sky::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Device::SetScreenSize(720, 1280);
    auto* camGo = GameObject::Create("Camera");
    camGo->setTag("MainCamera");
    // Ten units in front of the z = 0 plane where most boxes stand, looking towards greater z, so
    // a smaller z is nearer to the camera.
    camGo->setPosition({0, 0, -10});
    camera = camGo->AddComponent<Camera>();
  }
  void TearDown() override {
    // A hit test set by a test may capture its locals by reference, and those are gone once the
    // body returns, so the hook is cleared before the engine is torn down.
    SetUiHitTest(nullptr);
    Device::Reset();
    EngineTest::TearDown();
  }
  // A 1x1 box at world (x, y, z) with a recorder.
  Recorder* Unit(const char* name, float x, float y, int layer = kUnit, float z = 0) {
    auto* go = GameObject::Create(name);
    go->setPosition({x, y, z});
    go->setLayer(layer);
    go->AddComponent<BoxCollider>();
    auto* r = go->AddComponent<Recorder>();
    r->log = &events;
    return r;
  }
  // World y points up and screen y down, hence the minus: Screen(2, 0) is (616, 640) and Screen(3,
  // 3) is (744, 256).
  static Vec2 Screen(float x, float y) { return {kCentre.x + 128 * x, kCentre.y - 128 * y}; }
  static void Down(Vec2 p, int id = 0) { Input::Push({id, PointerPhase::Down, p}); }
  static void Move(Vec2 p, int id = 0) { Input::Push({id, PointerPhase::Move, p}); }
  static void Up(Vec2 p, int id = 0) { Input::Push({id, PointerPhase::Up, p}); }
  void Tap(Vec2 p) {
    Down(p);
    RunFrames(1);
    Up(p);
    RunFrames(1);
  }
  Camera* camera = nullptr;
  std::vector<std::string> events;
};

using Lines = std::vector<std::string>;

TEST_F(WorldInputTest, ATapOnAnObjectGivesDownUpAndClick) {
  Unit("Cow", 0, 0);
  Unit("Hen", 2, 0);
  Tap(Screen(2, 0));
  EXPECT_EQ(events, (Lines{"Hen:down@Hen", "Hen:up@Hen", "Hen:click@Hen"}));
}

TEST_F(WorldInputTest, APressAndReleaseInOneFrameIsStillATapSeenPressedForAFrame) {
  Unit("Cow", 0, 0);
  Down(kCentre);
  Up(kCentre);
  RunFrames(1);
  EXPECT_EQ(events, (Lines{"Cow:down@Cow"}));
  RunFrames(1);
  EXPECT_EQ(events, (Lines{"Cow:down@Cow", "Cow:up@Cow", "Cow:click@Cow"}));
}

TEST_F(WorldInputTest, TheReleaseGoesToThePressedObjectButClicksOnlyOverIt) {
  Unit("Cow", 0, 0);
  Unit("Hen", 2, 0);
  // The move to the Hen is 256 pixels, past the default threshold. Raising it leaves the release
  // over another object as the reason for the missing click.
  WorldInput::SetTapThreshold(1000);
  Down(Screen(0, 0));
  RunFrames(1);
  EXPECT_EQ(WorldInput::PressedObject(0)->name(), "Cow");
  Move(Screen(2, 0));
  RunFrames(1);
  Up(Screen(2, 0));
  RunFrames(1);
  EXPECT_EQ(events, (Lines{"Cow:down@Cow", "Cow:drag@Hen", "Cow:up@Hen"}));
  EXPECT_EQ(WorldInput::PressedObject(0), nullptr);
}

TEST_F(WorldInputTest, MovingPastTheThresholdEndsTheTap) {
  Unit("Field", 0, 0);
  EXPECT_EQ(WorldInput::tapThreshold(), 36);  // the screen width / 20
  struct Case {
    float dx, dy;
    bool click;
  };
  // Each axis is measured on its own: (-30, 30) is about 42 pixels away and still a tap, because
  // neither part exceeds 36. Exactly 36 still counts and 37 does not.
  for (Case c : {Case{36, 0, true}, Case{0, -36, true}, Case{37, 0, false}, Case{0, 37, false}, Case{-30, 30, true}}) {
    events.clear();
    Down(kCentre);
    RunFrames(1);
    Move({kCentre.x + c.dx, kCentre.y + c.dy});
    RunFrames(1);
    Move(kCentre);  // back over the start: too late once the tap is over
    RunFrames(1);
    Up(kCentre);
    RunFrames(1);
    bool clicked = !events.empty() && events.back() == "Field:click@Field";
    EXPECT_EQ(clicked, c.click) << c.dx << ", " << c.dy;
  }
}

TEST_F(WorldInputTest, ASecondFingerEndsTheTapEvenIfLiftedBeforeTheRelease) {
  Unit("Cow", 0, 0);
  Down(kCentre);
  RunFrames(1);
  Down(Screen(3, 3), 1);
  RunFrames(1);
  Up(Screen(3, 3), 1);
  RunFrames(1);
  Up(kCentre);
  RunFrames(1);
  EXPECT_EQ(events, (Lines{"Cow:down@Cow", "Cow:up@Cow"}));
}

TEST_F(WorldInputTest, TheUiTakesThePressFirstAndKeepsItToTheRelease) {
  Unit("Cow", 0, 0);
  bool overUi = true;
  std::vector<int> asked;
  SetUiHitTest([&](int id, Vec2) {
    asked.push_back(id);
    return overUi;
  });
  Tap(kCentre);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(asked, (std::vector<int>{0}));  // asked at the press only

  Down(kCentre);
  RunFrames(1);
  EXPECT_TRUE(WorldInput::PressTakenByUI(0));
  overUi = false;  // the widget went away meanwhile: the press is still the UI's
  Up(kCentre);
  RunFrames(1);
  EXPECT_TRUE(events.empty());

  Tap(kCentre);
  EXPECT_EQ(events, (Lines{"Cow:down@Cow", "Cow:up@Cow", "Cow:click@Cow"}));
}

TEST_F(WorldInputTest, AWidgetWithAColliderShieldsTheWorldBehindIt) {
  Unit("Cow", 0, 0);
  Unit("Hen", 2, 0);
  auto* root = ui::Root::Create();
  auto* button = ui::AddChild(root->gameObject(), "Button");  // 200 x 200 pixels at the centre
  button->AddComponent<ui::Widget>()->SetDimensions(200, 200);
  button->AddComponent<ui::WidgetCollider>();
  RunFrames(1);
  Tap(kCentre);
  EXPECT_TRUE(events.empty());
  // x = 616 is outside the button, which covers 260 to 460.
  Tap(Screen(2, 0));
  EXPECT_EQ(events.front(), "Hen:down@Hen");
  events.clear();
  button->GetComponent<ui::Widget>()->SetColliderEnabled(false);
  Tap(kCentre);
  EXPECT_EQ(events.front(), "Cow:down@Cow");
}

TEST_F(WorldInputTest, AFailingUiHitTestCountsAsNoWidget) {
  Unit("Cow", 0, 0);
  SetUiHitTest([](int, Vec2) -> bool { throw std::runtime_error("ui broke"); });
  Tap(kCentre);
  // Down, up and click: the exception neither stops the frame nor takes the press from the world.
  EXPECT_EQ(events.size(), 3u);
  EXPECT_TRUE(Logged("ui broke"));
}

TEST_F(WorldInputTest, EventMasksAndModalLayersChooseWhatTakesInput) {
  Unit("Cow", 0, 0);
  auto* window = Unit("Window", 2, 0, kModal, -1);
  Unit("Behind", 2, 0, kUnit, 0);  // under the window
  camera->eventMask = ~(1 << kUnit);
  Tap(Screen(0, 0));
  EXPECT_TRUE(events.empty());  // the camera ignores the layer
  camera->eventMask = ~0;

  auto token = WorldInput::PushModal(1 << kModal);
  EXPECT_TRUE(WorldInput::modal());
  Tap(Screen(0, 0));
  EXPECT_TRUE(events.empty());  // the modal layer takes all input
  Tap(Screen(2, 0));
  EXPECT_EQ(events, (Lines{"Window:down@Window", "Window:up@Window", "Window:click@Window"}));
  WorldInput::PopModal(token);
  EXPECT_FALSE(WorldInput::modal());

  events.clear();
  window->gameObject()->SetActive(false);
  Tap(Screen(2, 0));
  EXPECT_EQ(events.front(), "Behind:down@Behind");
}

TEST_F(WorldInputTest, TheNearestColliderBlocksAndParentsHandleForTheirChildren) {
  auto* bubble = Unit("Bubble", 0, 0);
  auto* icon = GameObject::Create("Icon", bubble->gameObject());
  icon->setLocalPosition({0, 0, -2});  // in front, without a handler: the parent gets its events
  icon->AddComponent<BoxCollider>();
  Tap(kCentre);
  EXPECT_EQ(events, (Lines{"Bubble:down@Icon", "Bubble:up@Icon", "Bubble:click@Icon"}));

  events.clear();
  auto* glass = GameObject::Create("Glass");  // a collider that nothing listens to
  // Nearer to the camera than the icon at z = -2. It blocks the tap although neither it nor a
  // parent has a handler, so nothing reaches the Bubble.
  glass->setPosition({0, 0, -5});
  glass->AddComponent<BoxCollider>();
  Tap(kCentre);
  EXPECT_TRUE(events.empty());
}

TEST_F(WorldInputTest, CamerasOfHigherDepthTakeInputFirst) {
  auto* overlayGo = GameObject::Create("Overlay");
  // This camera sees only the modal layer around x = 100, so the Popup there and the Island at the
  // origin share the screen's centre.
  overlayGo->setPosition({100, 0, -10});
  auto* overlay = overlayGo->AddComponent<Camera>();
  overlay->depth = 5;
  overlay->cullingMask = 1 << kModal;
  Unit("Island", 0, 0);
  Unit("Popup", 100, 0, kModal);
  Tap(kCentre);
  EXPECT_EQ(events.front(), "Popup:down@Popup");
  events.clear();
  overlay->SetEnabled(false);
  Tap(kCentre);
  EXPECT_EQ(events.front(), "Island:down@Island");
  Camera* found = nullptr;
  auto hit = WorldInput::Pick(kCentre, &found);
  ASSERT_TRUE(hit);
  EXPECT_EQ(found, camera);
}

TEST_F(WorldInputTest, RectanglesOfSpritesTakeTapsInSortingOrder) {
  // The rectangles lie at the same place, so position cannot tell them apart; the sorting order
  // does, with 3 over 0.
  auto make = [&](const char* name, int order) {
    auto* go = GameObject::Create(name);
    go->setLayer(kUnit);
    go->AddComponent<BoxCollider2D>();
    go->AddComponent<SortingGroup>()->order = order;
    go->AddComponent<Recorder>()->log = &events;
  };
  make("Tree", 3);
  make("Ground", 0);
  Tap(kCentre);
  EXPECT_EQ(events.front(), "Tree:down@Tree");
}

TEST_F(WorldInputTest, DragDeltasReachTheObjectAndTheDragEvent) {
  auto* cow = Unit("Cow", 0, 0);
  std::vector<Vec2> drags;
  WorldInput::onDrag().Add([&](const PointerEventData& d) { drags.push_back(d.delta); });
  Down(kCentre);
  RunFrames(1);
  // Two moves in one frame arrive as a single drag with the whole step: (10, 0) and then (15, 5)
  // make (25, 5).
  Move({kCentre.x + 10, kCentre.y});
  Move({kCentre.x + 25, kCentre.y + 5});
  RunFrames(1);
  EXPECT_EQ(cow->lastDelta, (Vec2{25, 5}));
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0], (Vec2{25, 5}));
  Down({100, 100}, 1);  // two fingers: a pinch, not a drag
  Move({kCentre.x + 30, kCentre.y});
  RunFrames(1);
  EXPECT_EQ(drags.size(), 1u);
}

TEST_F(WorldInputTest, PinchFromTwoFingersAndFromTheWheel) {
  std::vector<float> pinches;
  WorldInput::onPinch().Add([&](float d) { pinches.push_back(d); });
  // The fingers start 100 pixels apart. Spreading to 250 and 450 makes 200, a pinch of +100; the
  // first finger's return to 300 makes 150, so -50. The wheel's -3 comes through unchanged.
  Down({300, 600}, 0);
  Down({400, 600}, 1);
  RunFrames(1);
  Move({250, 600}, 0);
  Move({450, 600}, 1);
  RunFrames(1);
  Move({300, 600}, 0);
  RunFrames(1);
  RunFrames(1);  // no change: no pinch
  Input::PushWheel(-3);
  RunFrames(1);
  EXPECT_EQ(pinches, (std::vector<float>{100, -50, -3}));
}

TEST_F(WorldInputTest, TheBackKeyIsAnEvent) {
  int backs = 0;
  WorldInput::onBack().Add([&] { ++backs; });
  Input::PushBack();
  RunFrames(3);
  EXPECT_EQ(backs, 1);
}

TEST_F(WorldInputTest, AHandlerThatDestroysItsObjectEndsThePressSafely) {
  // Destroys its object inside the press callback, while the press is still being delivered. The
  // later release must then find no object to call.
  struct SelfDestruct : Component, IPointerHandler {
    int ups = 0;
    void OnPointerDown(const PointerEventData&) override { DestroyImmediate(gameObject()); }
    void OnPointerUp(const PointerEventData&) override { ++ups; }
  };
  auto* go = GameObject::Create("Mine");
  go->AddComponent<BoxCollider>();
  go->AddComponent<SelfDestruct>();
  Unit("Cow", 2, 0);
  Tap(kCentre);
  EXPECT_TRUE(events.empty());
  // A full tap on the Cow shows that finger 0 was not left tied to the destroyed object.
  Tap(Screen(2, 0));
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(WorldInputTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
  struct Broken : Component, IPointerHandler {
    void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("handler broke"); }
  };
  auto* cow = Unit("Cow", 0, 0);
  // Shares the Cow's object with the recorder, whose three lines must arrive although this handler
  // throws on the press.
  cow->gameObject()->AddComponent<Broken>();
  Tap(kCentre);
  EXPECT_TRUE(Logged("handler broke"));
  EXPECT_EQ(events.size(), 3u);
}

}  // namespace

namespace sky::test {
namespace {

// A key's frames: pressed, held, released, and a press and release in one frame.
TEST(KeyFrames, DownHeldAndUpEachShowForTheirFrame) {
  // The rows run in order on one input state, so each depends on those before it: "held" has no
  // pushes and counts on the press above it. In the last row both edges show in the same frame and
  // the key is not held at its end; a pointer's release would wait for the next frame.
  const struct {
    const char* name;
    std::vector<bool> pushes;  // queued before the frame
    bool down, held, up;
  } frames[] = {
      {"pressed", {true}, true, true, false},
      {"held", {}, false, true, false},
      {"released", {false}, false, false, true},
      {"idle", {}, false, false, false},
      {"pressed and released in one frame", {true, false}, true, false, true},
  };
  eng::Input::Reset();
  for (const auto& f : frames) {
    SCOPED_TRACE(f.name);
    for (bool down : f.pushes) eng::Input::PushKey(eng::Key::Q, down);
    // Turns the queued pushes into this frame's state; with none queued, the edges of the frame
    // before end.
    eng::Input::BeginFrame();
    EXPECT_EQ(eng::Input::GetKeyDown(eng::Key::Q), f.down);
    EXPECT_EQ(eng::Input::GetKey(eng::Key::Q), f.held);
    EXPECT_EQ(eng::Input::GetKeyUp(eng::Key::Q), f.up);
    EXPECT_FALSE(eng::Input::GetKeyUp(eng::Key::S)) << "another key";
  }
  eng::Input::Reset();
}

}  // namespace
}  // namespace sky::test
