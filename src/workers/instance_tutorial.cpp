/*
 * Drives the finger tip through subscriptions to the expedition window and its hero cards. Start
 * subscribes unless the tip has been passed; the first opening reaches handle, which either passes
 * the tip or puts up the finger and hands later openings to CheckDisableTip. Pass removes the
 * finger and stores the flag, and OnDestroy takes back the subscriptions that remain.
 */
#include "workers/instance_tutorial.h"

#include "core/templates_manager.h"
#include "engine/store.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "ui/lithe_window.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "workers/instance_hero.h"
#include "workers/instance_window.h"

namespace sky {

namespace {
constexpr eng::Vec3 kTipAt{-273, 123, 0};
constexpr eng::Vec3 kTipFrom{0, 0, 0};
constexpr eng::Vec3 kTipTo{330, -150, 0};
}  // namespace

void InstanceTutorial::VisitFields(eng::FieldVisitor& v) { v.Field("Key", Key); }

bool InstanceTutorial::Passed() { return eng::Prefs::GetInt(kPassKey) != 0; }

Window* InstanceTutorial::window() const { return window_.get(); }

void InstanceTutorial::Start() {
  if (Passed()) {
    eng::Destroy(this);
    return;
  }
  WindowManager* wm = WindowManager::instance();
  InstanceWindow* w = wm ? wm->instanceWindow() : nullptr;
  if (!w) return;
  window_ = w;
  handleToken_ = w->OpenWindowEvent.Add([this](Window*) { handle(); });
  for (InstanceHero* card : w->Heroes)
    if (card) cardTokens_.emplace_back(card, card->OnPressEvent.Add([this](bool press) { pressHandler(press); }));
}

void InstanceTutorial::OnDestroy() {
  UnsubscribeCards();
  if (Window* w = window()) {
    w->OpenWindowEvent.Remove(handleToken_);
    w->OpenWindowEvent.Remove(checkToken_);
  }
  handleToken_ = checkToken_ = 0;
  if (eng::GameObject* t = tip.get()) eng::Destroy(t);
}

void InstanceTutorial::UnsubscribeCards() {
  // A card destroyed earlier gives null through its handle and is skipped.
  for (auto& [card, token] : cardTokens_)
    if (InstanceHero* c = card.get()) c->OnPressEvent.Remove(token);
  cardTokens_.clear();
}

void InstanceTutorial::Pass() {
  if (eng::GameObject* t = tip.get()) eng::Destroy(t);
  tip = {};
  eng::Prefs::SetInt(kPassKey, 1);
}

void InstanceTutorial::handle() {
  Window* w = window();
  const Unit* unit = gameObject()->GetComponent<Unit>();
  if (!unit || unit->cantClick) {
    Pass();
    if (w) {
      w->OpenWindowEvent.Remove(handleToken_);
      w->OpenWindowEvent.Remove(checkToken_);
    }
    handleToken_ = checkToken_ = 0;
    return;
  }
  if (!w) return;
  // This handler serves a single opening; left subscribed, it would put up another finger each
  // time the window opens.
  w->OpenWindowEvent.Remove(handleToken_);
  handleToken_ = 0;
  checkToken_ = w->OpenWindowEvent.Add([this](Window*) { CheckDisableTip(); });
  const TemplatesManager* tm = TemplatesManager::instance();
  if (tm && !tm->FingerTipTemplateUI.empty())
    if (Tip* t = Tip::PutTipUI(w->gameObject(), tm->FingerTipTemplateUI, {"locPos", kTipAt, "from", kTipFrom, "to", kTipTo}))
      tip = t->gameObject();
  // This opening is checked at once, so a quest that is already finished takes the new finger down
  // again.
  CheckDisableTip();
}

void InstanceTutorial::CheckDisableTip() {
  const QuestManager* q = QuestManager::instance();
  const UserController* uc = UserController::instance();
  const bool open = q && q->openQuests.ContainsKey(kTutorialQuest);
  const bool begun = uc && uc->questData.ContainsKey(kTutorialQuest);
  // The tip stays while the quest is open and also before it has begun; only a quest with saved
  // data that is no longer open counts as finished.
  if (open || !begun) return;
  if (Window* w = window()) w->OpenWindowEvent.Remove(checkToken_);
  checkToken_ = 0;
  Pass();
}

void InstanceTutorial::pressHandler(bool press) {
  if (!press) return;
  UnsubscribeCards();
  Pass();
  eng::Destroy(this);
}

}  // namespace sky
