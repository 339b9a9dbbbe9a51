/*
 * Shows a panel that blocks play during a wait and offers a cancel button once waitTime has
 * passed. OpenWindow shows the panel and starts the delayed call, CloseWindow undoes both, and
 * CancelAllWindows, wired to the button in Awake, also closes the other listed windows. The
 * panel's active flag is the waiting state that IsWaiting reports.
 */
#include "ui/wait_to_load_window.h"

#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

// The cached window of the scene comes first, then a search by type, and the window manager is
// asked only if both find none. Whatever is found is cached for later calls.
WaitToLoadWindow* WaitToLoadWindow::instance() {
  if (WaitToLoadWindow* w = eng::SceneInstance<WaitToLoadWindow>::Get()) return w;
  WaitToLoadWindow* w = eng::FindObjectOfType<WaitToLoadWindow>(true);
  if (!w)
    if (WindowManager* wm = WindowManager::instance()) w = wm->GetTyped<WaitToLoadWindow>(kTemplateName);
  if (w) eng::SceneInstance<WaitToLoadWindow>::Set(w);
  return w;
}

void WaitToLoadWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("window", window);
  v.Field("title", title);
  v.Field("cancelButton", cancelButton);
  v.Field("cancelLabel", cancelLabel);
  v.Field("waitTime", waitTime);
}

void WaitToLoadWindow::Awake() {
  if (!cancelButton) return;
  auto* button = cancelButton->GetComponent<eng::ui::Button>();
  if (!button) button = cancelButton->AddComponent<eng::ui::Button>();
  button->onClick.Add([this] { CancelAllWindows(); });
}

void WaitToLoadWindow::Start() { GetLocales(); }

void WaitToLoadWindow::GetLocales() {
  if (title) title->setText(Text(kTitleKey));
  if (cancelLabel) cancelLabel->setText(Text(kCancelKey));
}

bool WaitToLoadWindow::IsWaiting() const { return window && window->activeSelf(); }

bool WaitToLoadWindow::IsCancelShown() const { return cancelButton && cancelButton->activeSelf(); }

void WaitToLoadWindow::OpenWindow(bool disableCamera) {
  // The object may have been left hidden by a template or a cascade; the panel is what shows.
  if (gameObject() && !gameObject()->activeSelf()) gameObject()->SetActive(true);
  // Opening again while the panel shows does not restart the countdown, so repeated requests
  // cannot keep putting off the cancel button.
  if (window && !window->activeSelf()) {
    window->SetActive(true);
    Invoke("EnableCancelButton", waitTime, [this] { EnableCancelButton(); });
  }
  if (disableCamera) SwitchCamera(true);
}

void WaitToLoadWindow::CloseWindow() {
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  // Without this, a call left from a short wait could show the button too early in the next one.
  CancelInvoke("EnableCancelButton");
  if (cancelButton) cancelButton->SetActive(false);
  if (window) window->SetActive(false);
}

void WaitToLoadWindow::EnableCancelButton() {
  if (cancelButton) cancelButton->SetActive(true);
}

// The camera is switched back here because CloseWindow leaves it alone.
void WaitToLoadWindow::CancelAllWindows() {
  SwitchCamera(false);
  CloseWindow();
  WindowManager* wm = WindowManager::instance();
  if (!wm) return;
  // Each close changes the list, so the set to close is taken first.
  std::vector<eng::Handle<eng::GameObject>> open = wm->openWindows;
  for (auto& handle : open) {
    eng::GameObject* go = handle.get();
    // Closing one window's cascade may take later entries with it, so each handle is checked again
    // when its turn comes.
    if (!go) continue;
    if (Window* w = go->GetComponent<Window>()) w->CloseWindowsCascade();
  }
}

}  // namespace sky
