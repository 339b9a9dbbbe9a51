/*
 * Moves the worker beside the den, hangs the tapping finger on it and waits for whichever ending
 * comes first. The timer, the lift event and the quest event all lead to kill_finger, which
 * unsubscribes, takes the tip down and destroys the component.
 */
#include "workers/furry_finger.h"

#include "core/templates_manager.h"
#include "input/replace.h"
#include "quests/quest_manager.h"
#include "tutorial/finger_click_tip_controller.h"
#include "tutorial/finger_tip.h"
#include "units/unit.h"
#include "workers/factory.h"
#include "workers/walk.h"

namespace sky {

void FurryFinger106::Initialize(Unit* worker, Factory* den) {
  // A null worker or den leaves the flag unset, so a later call can still set the hint up.
  if (initialized || !worker || !den) return;
  unit = worker;
  factory = den;
  Replace* rep = worker->replace();
  unit_rep = rep;
  if (Walk* walk = worker->GetComponent<Walk>()) walk->StopWalk();
  // A den at cell (10, 10) puts the worker at (12, 8), on the den's island.
  if (const Replace* at = den->replace(); rep && at)
    rep->SetToPosition({at->positionInGrid.x + kCellX, at->positionInGrid.y + kCellY}, at->unitIsland.get());
  FingerClickTipController* controller = worker->gameObject()->AddComponent<FingerClickTipController>();
  tip = controller;
  TemplatesManager* tm = TemplatesManager::instance();
  eng::GameObject* holder = rep ? rep->Root() : worker->gameObject();
  controller->Initialize(holder, tm ? tm->FingerTipTemplate : std::string(), {0.7f, -0.3f, 0});
  if (Tip* put = controller->tip.get())
    if (auto* tap = put->gameObject()->GetComponent<FingerTweenClick>()) tap->HandDelay = kTapPause;
  if (rep) catchToken_ = rep->IsCatchChanged.Add([this](bool c) { handle_catch(c); });
  if (QuestManager* q = QuestManager::instance()) {
    questManager_ = q;
    questToken_ = q->QuestCompleteEvent.Add([this](QuestManager*, const QuestEventArgs&) { handle_comp(); });
  }
  initialized = true;
  StartCoroutine(timer(), "timer");
}

eng::Routine FurryFinger106::timer() {
  co_await eng::Wait(kShowSeconds);
  kill_finger();
}

void FurryFinger106::handle_catch(bool) { kill_finger(); }

void FurryFinger106::handle_comp() { kill_finger(); }

void FurryFinger106::RemoveHandlers() {
  if (Replace* rep = unit_rep.get()) rep->IsCatchChanged.Remove(catchToken_);
  if (auto* q = dynamic_cast<QuestManager*>(questManager_.get())) q->QuestCompleteEvent.Remove(questToken_);
  catchToken_ = questToken_ = 0;
}

void FurryFinger106::kill_finger() {
  // More than one ending may arrive, but only the first does the work.
  if (killed_) return;
  killed_ = true;
  RemoveHandlers();
  if (FingerClickTipController* t = tip.get()) t->UnHandle();
  tip = {};
  eng::Destroy(this);
}

// Also covers a destruction that did not come through kill_finger: the event lambdas hold this and
// must not outlive it.
void FurryFinger106::OnDestroy() { RemoveHandlers(); }

}  // namespace sky
