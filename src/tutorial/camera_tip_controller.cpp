/*
 * Handle starts a routine that checks flag every frame; the quest window's disable event clears
 * it, and the routine then sends the main camera to the unit. The subscription lasts for one
 * hiding of the window or until the controller is destroyed.
 */
#include "tutorial/camera_tip_controller.h"

#include "engine/camera.h"
#include "engine/tween/tween.h"
#include "quests/quest_window.h"
#include "ui/small_tweens.h"
#include "units/unit.h"

namespace sky {

void CameraTipController::Handle(eng::Object*, const std::string&) {
  StartCoroutine(waitForWindow(), "waitForWindow");
}

void CameraTipController::UnHandle() { eng::Destroy(this); }

void CameraTipController::OnDestroy() {
  if (closeToken_) QuestWindow::WindowDisableEvent().Remove(closeToken_);
  closeToken_ = 0;
}

void CameraTipController::questCloseHandler(QuestWindow*, const QuestEventArgs&) {
  // Never set again here, so a later Handle flies without waiting.
  flag = false;
  if (closeToken_) QuestWindow::WindowDisableEvent().Remove(closeToken_);
  closeToken_ = 0;
}

eng::Routine CameraTipController::waitForWindow() {
  if (!closeToken_)
    closeToken_ = QuestWindow::WindowDisableEvent().Add(
        [this](QuestWindow* w, const QuestEventArgs& a) { questCloseHandler(w, a); });
  while (flag) co_await eng::NextFrame();
  handle();
}

void CameraTipController::handle() {
  eng::Camera* cam = eng::Camera::main();
  Unit* u = unit.get();
  if (!cam || !u) return;
  eng::GameObject* camGo = cam->gameObject();
  // A second move would fight the running one over the camera's position, so this flight is
  // dropped, not queued.
  if (eng::Tweens::IsTweening(camGo)) return;
  eng::Tweens::MoveTo(camGo, {u->gameObject()->position().x, u->ParentY() - kBelowParent, kDepth}, kFlightSeconds);
  camGo->AddComponent<RejectTween>();
}

}  // namespace sky
