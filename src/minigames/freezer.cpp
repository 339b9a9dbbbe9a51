#include "minigames/freezer.h"

#include "quests/quest_manager.h"
#include "ui/simple_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {

void Freezer::ShowWindow() {
  window_services::SwitchCamera(true);
  WindowManager* wm = WindowManager::instance();
  SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr;
  if (!simple) return;
  simple->gameObject()->SetActive(true);
  simple->Initialization(window_services::Text("flash:1401784528880"), window_services::Text("quests:300:description"), "", false, "");
}

bool UnFreezer::CanKill() const {
  const Unit* unit = GetComponent<Unit>();
  return unit && unit->unitLevel < kickAwayCount;
}

void UnFreezer::DrivenAway() {
  Unit* unit = GetComponent<Unit>();
  if (!unit || !CanKill()) return;
  ++unit->unitLevel;
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("walkgolden", "unfreeze", unit->sid, 0.5);
  unit->SaveUnit();
  if (CanKill()) return;
  if (auto* handler = dynamic_cast<IfreezerHandler*>(unit)) handler->OnUnfreeze();
}

void UnFreezer::VisitFields(eng::FieldVisitor& v) { v.Field("kickAwayCount", kickAwayCount); }

}  // namespace sky
