/*
 * Builds the scene in which the window tests run and supplies ProtocolWindow, a plain window that
 * goes through the opening and closing steps. SetUp puts component types, templates, silent clips
 * and texts in place before BuildScene creates the objects that use them. BuildScene leaves the
 * registry, HUD, camera and root in members and connects the HUD's events to hudLog. Tests then
 * act on windows and read the outcome through the small query methods at the end.
 */
#include "windows_fixture.h"

#include "core/lang.h"
#include "core/network_manager.h"
#include "core/sound_manager.h"
#include "engine/audio/sound.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/resources.h"
#include "engine/ui/widget.h"
#include "support/silent_clips.h"
#include "ui/interface_manager.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// Inactive in the template, so a window made from it starts hidden; "%s" is the place of the name.
const char* kProtocolTemplate = R"({"name": "%s", "active": false, "layer": 5,
  "components": [{"type": "ProtocolWindow"}, {"type": "UIWidget", "width": 100, "height": 100}]})";

std::string protocolTemplate(const std::string& name) {
  std::string t = kProtocolTemplate;
  t.replace(t.find("%s"), 2, name);
  return t;
}

}  // namespace

void ProtocolWindow::OnShown() {
  Window::OnShown();
  window_services::PlaySound(kOpenSound);
  PopIn();
  AddToOpenWindows();
}

// The window is still listed at the first check, so a count of 1 means it is the last one. After
// its removal the list itself tells whether the HUD may return. With A and B open, hiding B does
// neither.
void ProtocolWindow::OnHidden() {
  if (window_services::OpenWindowCount() == 1) window_services::SwitchCamera(false);
  RemoveFromOpenWindows();
  if (window_services::NoWindowOpen()) Window::OnHidden();
}

void WindowsTest::SetUp() {
  EngineTest::SetUp();
  eng::Device::SetScreenSize(720, 1280);
  RegisterWindowComponents();
  eng::ComponentTypes::Register<ProtocolWindow>();
  for (const char* n : {"ProtoA", "ProtoB", "ProtoC", "LevelUpWindow"})
    eng::Resources::AddText(std::string("Windows/") + n, protocolTemplate(n));
  // Sounds: silent, every clip a short file of this test.
  UseSilentClips(TempDir(), {Window::kOpenSound, Window::kCloseSound});
  // The connection check always succeeds here, so no test depends on a network.
  NetworkManager::SetQuickCheckOverride([] { return true; });
  Lang::SetTable({{"flash:1382952380242", "OK"},
                  {"flash:1454077715434", "Leave the islands?"},
                  {"flash:1449738261804", "No connection"},
                  {"flash:1382952380254", "Help"}},
                 "en");
  BuildScene();
}

void WindowsTest::TearDown() {
  NetworkManager::SetQuickCheckOverride({});
  Lang::Clear();
  EngineTest::TearDown();
}

void WindowsTest::BuildScene() {
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->setTag("MainCamera");
  camGo->AddComponent<eng::Camera>();
  camera = camGo->AddComponent<RecordingCameraControl>();
  eng::GameObject::Create("App")->AddComponent<App>();
  auto* sound = eng::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  sound->audioClipArray = {Window::kOpenSound, Window::kCloseSound};
  hud = eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
  hud->switchOffEvent.Add([this](InterfaceManager*) { hudLog.push_back("off"); });
  hud->switchOnEvent.Add([this](InterfaceManager*) { hudLog.push_back("on"); });
  root = eng::ui::Root::Create();
  auto* wmGo = eng::GameObject::Create("WindowManager");
  // The registry is switched on only after its root and prefab list are set, because it works with
  // both from its start.
  wmGo->SetActive(false);
  wm = wmGo->AddComponent<WindowManager>();
  wm->rootToParent = root->gameObject();
  wm->windowsPrefabs.assign(WindowManager::kWindowNames.begin(), WindowManager::kWindowNames.end());
  for (const char* n : {"ProtoA", "ProtoB", "ProtoC", "LevelUpWindow"}) wm->windowsPrefabs.emplace_back(n);
  wmGo->SetActive(true);
  RunFrames(1);
  // Drops what the start itself recorded, so tests see only their own switches.
  hudLog.clear();
  camera->switches.clear();
}

bool WindowsTest::CameraOff() const { return camera->IsReplace(); }

std::vector<std::string> WindowsTest::OpenNames() const {
  std::vector<std::string> out;
  for (auto& h : wm->openWindows) out.push_back(h ? h->name() : "<gone>");
  return out;
}

std::vector<std::string> WindowsTest::PlayedClips() const {
  std::vector<std::string> out;
  for (auto& r : SoundManager::Sounds().played()) out.push_back(r.clip);
  return out;
}

std::vector<std::string> WindowsTest::TakeHud() {
  auto out = std::move(hudLog);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly. Unlike
  // PlayedClips, which copies, each call here starts the log afresh.
  hudLog.clear();
  return out;
}

}  // namespace sky::test
