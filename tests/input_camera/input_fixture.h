#pragma once
// An island scene for the camera and the click routing: the main camera at depth -6 with its
// control and router, the world plane the pointer rays hit, and units under known screen points.
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/input/pointer.h"
#include "engine/math.h"
#include "input/camera_control.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "support/engine_fixture.h"
#include "ui/cloud.h"
#include "units/unit.h"

namespace sky::test {

// A unit that counts its taps and the actions the drag hand gives it.
class TapUnit : public Unit {
 public:
  int clicks = 0;
  std::vector<std::string> actions;
  void Clicked() override { ++clicks; }
  void Action(const std::string& what) override { actions.push_back(what); }
};

class RecordingBubble : public Cloud {
 public:
  int downs = 0, ups = 0;
  void MouseDown() override { ++downs; }
  void MouseUp() override { ++ups; }
};

class InputSceneTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A unit object with a placement component and a 1x1 box collider in the layer "Unit" at world
  // (x, y), drawn at ORDER in the sorting layer "Default".
  TapUnit* AddUnit(const std::string& name, float x, float y, int order = 0);
  eng::Vec2 ScreenOf(eng::Vec3 world) const;
  eng::Vec2 ScreenOf(eng::GameObject* go) const { return ScreenOf(go->position()); }
  // Opens a pretend window (the window registry lists one open window).
  void OpenWindow();

  static void Down(eng::Vec2 p, int id = 0) { eng::Input::Push({id, eng::PointerPhase::Down, p}); }
  static void Move(eng::Vec2 p, int id = 0) { eng::Input::Push({id, eng::PointerPhase::Move, p}); }
  static void Up(eng::Vec2 p, int id = 0) { eng::Input::Push({id, eng::PointerPhase::Up, p}); }
  static void Cancel(eng::Vec2 p, int id = 0) { eng::Input::Push({id, eng::PointerPhase::Cancel, p}); }
  void Tap(eng::Vec2 p) {
    Down(p);
    RunFrames(1);
    Up(p);
    RunFrames(1);
  }
  eng::Vec3 CameraPos() const { return camera->gameObject()->localPosition(); }

  eng::Camera* camera = nullptr;
  CameraControl* control = nullptr;
  RaycastToUnit* router = nullptr;
  eng::GameObject* blocker = nullptr;  // the camera's own collider
};

}  // namespace sky::test
