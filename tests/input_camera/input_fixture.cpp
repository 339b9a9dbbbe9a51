/*
 * Sets up an empty scene with one camera, its control and its click router before each test, and
 * clears the global input state after it. SetUp fills the pointers that the helpers read, so
 * ScreenOf can turn a world point into a finger position only once it has run.
 */
#include "input_fixture.h"

#include "engine/device.h"
#include "engine/input/world_input.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "ui/window_manager.h"

namespace sky::test {

void InputSceneTest::SetUp() {
  EngineTest::SetUp();
  eng::Device::SetScreenSize(1080, 1920);
  RegisterCameraControlComponents();
  auto* camGo = eng::GameObject::Create("Main Camera");
  control = CameraControl::SetUpIslandCamera(camGo);
  camera = camGo->GetComponent<eng::Camera>();
  router = camGo->GetComponent<RaycastToUnit>();
  blocker = eng::FindObject("Main Camera/CameraBlocker");
  RunFrames(1);
}

void InputSceneTest::TearDown() {
  // The hit test and the device settings are reached through static calls, not through scene
  // objects, so they are put back here before the base teardown and do not carry over into the
  // next test.
  eng::SetUiHitTest(nullptr);
  eng::Device::Reset();
  EngineTest::TearDown();
}

TapUnit* InputSceneTest::AddUnit(const std::string& name, float x, float y, int order) {
  auto* go = eng::GameObject::Create(name);
  go->setPosition({x, y, 0});
  go->setLayer(eng::LayerMask::NameToLayer("Unit"));
  go->AddComponent<eng::BoxCollider>();
  go->AddComponent<eng::SortingGroup>()->order = order;
  go->AddComponent<Replace>();
  return go->AddComponent<TapUnit>();
}

eng::Vec2 InputSceneTest::ScreenOf(eng::Vec3 world) const {
  eng::Vec3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

void InputSceneTest::OpenWindow() {
  WindowManager* wm = WindowManager::instance();
  if (!wm) wm = eng::GameObject::Create("WindowManager")->AddComponent<WindowManager>();
  wm->openWindows.emplace_back(eng::GameObject::Create("SomeWindow"));
}

}  // namespace sky::test
