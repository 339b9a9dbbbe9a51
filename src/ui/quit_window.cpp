/*
 * Drives a two-button question whose answers are supplied by whoever opens it. Awake wires the
 * buttons to Quit and NotQuit, and Init stores the text and both actions for them. The text is
 * kept in message, so it comes out right whether Start or Init runs first. Without a confirm
 * action, Quit ends the application.
 */
#include "ui/quit_window.h"

#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

void QuitWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("messageLabel", messageLabel);
  v.Field("quitLabel", quitLabel);
  v.Field("noLabel", noLabel);
  v.Field("quitBttn", quitBttn);
  v.Field("noBttn", noBttn);
}

void QuitWindow::Awake() {
  auto bind = [](eng::GameObject* go, std::function<void()> fn) {
    if (!go) return;
    auto* button = go->GetComponent<eng::ui::Button>();
    // An object without a Button component gets one, so the scene may supply a plain object.
    if (!button) button = go->AddComponent<eng::ui::Button>();
    button->onClick.Add(std::move(fn));
  };
  bind(quitBttn, [this] { Quit(); });
  bind(noBttn, [this] { NotQuit(); });
}

void QuitWindow::Start() {
  if (titleLabel) titleLabel->setText(Text("flash:1454077764435"));
  ShowMessage();
  if (quitLabel) quitLabel->setText(Text("flash:1382952380299"));
  if (noLabel) noLabel->setText(Text("flash:1383041104026"));
}

void QuitWindow::ShowMessage() {
  if (messageLabel) messageLabel->setText(message.empty() ? Text("flash:1454077715434") : message);
}

void QuitWindow::Init(std::function<void()> ok, std::function<void()> cancel, const std::string& text) {
  message = text;
  ShowMessage();
  onOk = std::move(ok);
  onCancel = std::move(cancel);
}

void QuitWindow::Quit() {
  if (onOk) {
    auto action = onOk;  // the action may open this window again and replace it
    action();
    CloseWindow();
    return;
  }
  eng::Application::Quit();
}

void QuitWindow::NotQuit() {
  if (onCancel) {
    // Copied because the action may call Init, which would replace the function while it runs.
    auto action = onCancel;
    action();
  }
  CloseWindow();
}

void QuitWindow::OnShown() {
  SwitchCamera(true);
  PlaySound(kOpenSound);
  PopIn();
}

void QuitWindow::OnHidden() {
  // Another window may still be open beneath this one and need the camera held.
  if (NoWindowOpen()) SwitchCamera(false);
}

void QuitWindow::OpenOnBackKey() {
  WindowManager* wm = WindowManager::instance();
  QuitWindow* w = wm ? wm->quitWindow() : nullptr;
  if (!w) return;
  w->gameObject()->SetActive(true);
  // Empty actions overwrite those of an earlier Init, so confirming quits instead of repeating an
  // old action.
  w->Init({}, {}, "");
}

}  // namespace sky
