#pragma once
// The base of every window: a component on the root of the window's template, created once per scene
// by the registry (WindowManager) and then only shown (object activated) and hidden (deactivated).
// Showing runs OnShown and hiding OnHidden at once, inside the activation call, so the caller's next
// statement already sees the window listed in (or removed from) WindowManager::openWindows.
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng::ui {
class Label;
}

namespace sky {

// The two colours a bitmap font's material gives a label.
struct FontColors {
  eng::Color outlineColor = eng::Color::black();  // "_OutlineColor"
  eng::Color fontColor = eng::Color::white();     // "_FontColor"
};

class Window : public eng::Component {
  SKY_COMPONENT(Window)

 public:
  static constexpr const char* kOpenSound = "2_SoundsFX_Map_Sound_2_SoundsFX_Map_Sound_2";
  static constexpr const char* kCloseSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  static constexpr float kPopInSeconds = 0.5f;

  // Objects made for the current showing; ClearObjects destroys them.
  std::vector<eng::GameObject*> objectsToClear;
  // The grid that GridReposition lays out again (absent on windows without a grid).
  eng::Handle<eng::GameObject> grid;
  // The window that CloseWindowsCascade closes after this one.
  eng::Handle<eng::GameObject> cascadeParent;
  // Sender: the window.
  eng::Event<Window*> OpenWindowEvent;
  eng::Event<Window*> CloseWindowEvent;

  virtual void Initialization(const boost::json::value& data);
  virtual void Initialization(const boost::json::value& data, const std::string& fId);
  virtual void Initialization(const std::string& unitName, const boost::json::value& data);
  virtual void Initialization(const std::string& unitName, const boost::json::value& data, int unitLevel);
  virtual void Initialization(std::int64_t stratTime, std::int64_t finishTime);
  virtual void Initialization();
  virtual eng::Routine TimedInitialization();
  virtual void RefreshTime() {}
  virtual void Click() {}
  // Deactivates the object (OnHidden runs); nothing else.
  virtual void Disable();
  virtual void ClearObjects();
  virtual void HideWindow() {}
  virtual void ShowWindow() {}
  // The normal close: click sound, hide, unlist, HUD and camera back when no window is left, then
  // CloseWindowEvent (always).
  virtual void CloseWindow();
  // Hides and unlists without sound or event, then passes the close on to cascadeParent; only the
  // end of the cascade switches the HUD and the camera back.
  virtual void CloseWindowsCascade();

  void SetCascadeParent(eng::GameObject* parent) { cascadeParent = parent; }
  // Lays the grid out again 0.5 seconds later (stops, like every routine, when the window hides).
  eng::Routine GridReposition();
  void InvokeOpenWindow() { OpenWindowEvent(this); }
  void InvokeCloseWindow() { CloseWindowEvent(this); }

  // Whether the window's object is shown.
  bool isShown() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Runs whenever the object becomes active; the base hides the HUD.
  virtual void OnShown();
  // Runs whenever the object becomes inactive; the base shows the HUD.
  virtual void OnHidden();
  static void SetFontToLabel(eng::ui::Label* label, const FontColors& font);

  // Steps of the standard opening and closing that windows compose.
  void PopIn();
  void AddToOpenWindows();
  void RemoveFromOpenWindows();
};

// Scene services every window uses; each does nothing when its manager is not in the scene.
namespace window_services {
void PlaySound(std::string_view clip);
// App.EnableDisableCamera(setOff).
void SwitchCamera(bool setOff);
void SwitchCameraNoFade(bool setOff);
void HudOff();
void HudOn();
// Whether the registry's openWindows is empty (true without a registry).
bool NoWindowOpen();
std::size_t OpenWindowCount();
// The localised text of KEY (the key itself when the table lacks it).
std::string Text(std::string_view key);
// Shortcuts of the HUD and the notices into the registry's windows; each does nothing when the
// scene has no such window.
void OpenShipWindow();          // activated, Initialization(false)
void OpenAchievementsWindow();  // activated
void OpenCollectionWindow();    // activated
// The special bank: activated, opened on PAGE ("Coins" or "Gems"), the camera switched off.
void OpenBankSpecial(const std::string& page);
// A window opening over others shrinks the first open one to half size in 0.5 s; when a window
// closes, the last one left, if shrunk, is set back to full size and grows from half size in 0.5 s.
void ShrinkFirstOpenWindow();
void RegrowLastOpenWindow();
}  // namespace window_services

// The pictures every window is drawn with (panel, buttons, frames), made in code into the atlas
// kWindowAtlas, so windows look like windows before their art arrives. Idempotent per engine run.
inline constexpr const char* kWindowAtlas = "WindowUI";
void EnsureWindowArt();

}  // namespace sky
