/*
 * Runs the arrow through one of two coroutines that both end in destroying its object: init waits,
 * shows and times it, while wait takes over when the HUD's switch-off event comes. Each path drops
 * the event subscription first, and OnDestroy drops it again for an object destroyed from outside.
 */
#include "tutorial/quest_arrow_controller.h"

#include "engine/ui/sprite.h"
#include "ui/interface_manager.h"
#include "ui/window_manager.h"

namespace sky {

namespace {
bool noWindowOpen() {
  const WindowManager* wm = WindowManager::instance();
  return !wm || wm->openWindows.empty();
}
}  // namespace

void QuestArrowController::Initialize() {
  sprite = gameObject()->GetComponent<eng::ui::Sprite>();
  if (InterfaceManager* im = InterfaceManager::instance()) {
    hud_ = im;
    switchOffToken_ = im->switchOffEvent.Add([this](InterfaceManager*) { switchOffHandler(); });
  }
  StartCoroutine(init(), "init");
}

void QuestArrowController::show(bool on) {
  if (sprite) sprite->SetEnabled(on);
  for (eng::GameObject* c : gameObject()->children()) c->SetActive(on);
}

eng::Routine QuestArrowController::init() {
  show(false);
  co_await eng::Until(noWindowOpen);
  show(true);
  co_await eng::Wait(kShowSeconds);
  unsubscribe();
  eng::Destroy(gameObject());
}

void QuestArrowController::switchOffHandler() {
  unsubscribe();
  // Stopping init first keeps it from showing the arrow again or ending it on its own timer.
  StopAllCoroutines();
  StartCoroutine(wait(), "wait");
}

eng::Routine QuestArrowController::wait() {
  co_await eng::Wait(kHudGoneSeconds);
  eng::Destroy(gameObject());
}

void QuestArrowController::unsubscribe() {
  if (InterfaceManager* im = hud_.get(); im && switchOffToken_) im->switchOffEvent.Remove(switchOffToken_);
  // Zeroing the token makes repeated calls harmless.
  switchOffToken_ = 0;
}

void QuestArrowController::OnDestroy() { unsubscribe(); }

}  // namespace sky
