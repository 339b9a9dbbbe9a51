#pragma once
// A scene with what the windows talk to: the UI root, App with a main camera whose control records
// the camera switch, the sound manager on the silent back end, the HUD switch and the registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app.h"
#include "engine/object.h"
#include "support/engine_fixture.h"
#include "support/recording_camera_control.h"
#include "ui/window.h"

namespace eng::ui {
class Root;
}

namespace sky {
class InterfaceManager;
class WindowManager;
}  // namespace sky

namespace sky::test {

// The standard window of the base class's protocol: the HUD off when shown, back on at the hiding
// only when no other window is left.
class ProtocolWindow : public Window {
  SKY_COMPONENT(ProtocolWindow)
 protected:
  void OnShown() override;
  void OnHidden() override;
};

class WindowsTest : public EngineTest {
 public:
  void SetUp() override;
  void TearDown() override;
  // Builds the scene's objects (also the body of a registered scene's builder).
  void BuildScene();

  bool CameraOff() const;
  std::vector<std::string> OpenNames() const;
  std::vector<std::string> PlayedClips() const;
  // The HUD switches since the last call: "off" / "on".
  std::vector<std::string> TakeHud();

  eng::ui::Root* root = nullptr;
  WindowManager* wm = nullptr;
  InterfaceManager* hud = nullptr;
  RecordingCameraControl* camera = nullptr;
  std::vector<std::string> hudLog;
};

}  // namespace sky::test
