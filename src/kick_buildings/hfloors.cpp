/*
 * Runs a building whose level drives its animation and whose "burst" setting decides what happens
 * once it is built. Start prepares the level count, timers and look, and ShowWindow opens its
 * window outside a friend's world. After a delay, burst "1" removes the building, "3" replaces it
 * with its "ghost" unit, and other values keep it but stop clicks.
 */
#include "kick_buildings/hfloors.h"

#include <boost/json/value.hpp>

#include "core/templates_manager.h"
#include "engine/anim/animator.h"
#include "engine/json.h"
#include "engine/log.h"
#include "input/replace.h"
#include "kick_buildings/hfloors_window.h"
#include "world/island.h"

namespace sky {
namespace json = boost::json;

void HFloors::VisitFields(eng::FieldVisitor& v) {
  Unit::VisitFields(v);
  v.Field("questMarkEnabled", questMarkEnabled);
}

void HFloors::Start() {
  // A second call would start the coroutines again.
  if (started_) return;
  started_ = true;
  ReadEntry();
  const json::value* stages = data ? eng::json::find(*data, "mtower") : nullptr;
  // One level for each "mtower" entry, so four entries give 4; a missing or non-object table gives
  // 0. Set first because TakeFormulaList takes it.
  maxLevel = stages && stages->is_object() ? static_cast<int>(stages->as_object().size()) : 0;
  if (TakeFormulaList(maxLevel)) StartCoroutine(DelaySave(), "DelaySave");
  ClaimEventButton();
  if (isTimer) StartCoroutine(Tick(), "Tick");
  if (!animator) animator = GetComponent<eng::Animator>();
  SetLevelAnimation();
  if (questMarkEnabled) CreateQuestMark();
}

void HFloors::SetLevelAnimation() {
  if (eng::Animator* a = animator.get(); a && a->HasParameter("Level")) a->SetInteger("Level", unitLevel);
}

void HFloors::ShowWindow() {
  if (!IsActive() || cantClick || FriendWorld()) return;
  if (auto* w = ShowUnitWindow<HFloorsWindow>(HFloorsWindow::kTemplateName)) {
    if (App* app = App::instance()) app->EnableDisableCamera(true);
    w->Initialization(this);
  }
}

void HFloors::ChangesOnBuilt() {
  Invoke("DelayedChangesOnBuilt", kBurstDelay, [this] { DelayedChangesOnBuilt(); });
}

void HFloors::DelayedChangesOnBuilt() {
  const std::string burst = data ? eng::json::getString(*data, "burst") : "";
  eng::log::info(burst);
  if (burst == "1") {
    DestroyThisUnit();
    return;
  }
  if (burst == "3") {
    // The island and the cell are taken now: the template may come frames after the building went.
    const Replace* rep = replace();
    const eng::Handle<Island> island(rep ? rep->unitIsland.get() : nullptr);
    const eng::Vec2 cell = rep ? rep->positionInGrid : eng::Vec2{};
    const std::string ghost = data ? eng::json::getString(*data, "ghost") : "";
    // Its cells freed before the ghost takes one of them.
    DestroyThisUnit();
    // The callback holds the island handle and the cell instead of this, since the unit has
    // already been destroyed.
    if (TemplatesManager* tm = TemplatesManager::instance())
      tm->TryLoadUnit(ghost, [island, cell](const std::string& sid) { SpawnResult(sid, island, cell); });
    return;
  }
  // ShowWindow returns early once this is set.
  cantClick = true;
  SaveUnit();
}

void HFloors::SpawnResult(const std::string& sid, const eng::Handle<Island>& island, eng::Vec2 cell) {
  Island* on = island.get();
  if (!on) {
    eng::log::error("HFloors: the island of the ghost " + eng::log::cut(sid) + " is gone; it is not placed");
    return;
  }
  on->PlaceOneCellUnit(sid, static_cast<int>(cell.x), static_cast<int>(cell.y));
}

}  // namespace sky
