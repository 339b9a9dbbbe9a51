/*
 * Forwards outline requests to a replaceable state object and, in a second component, resets the
 * capacities of resource units once. The simple state walks App's list of open map resources,
 * while the quest state walks the unit pool and keeps to its targets. Quest106 installs the quest
 * state and listens for quest completion, and handleQuestComp puts the simple state back.
 * ResourcesUpdateCapacity waits for the units-loaded event, does its work there and then
 * unsubscribes.
 */
#include "units/resource_highlight.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <exception>

#include "core/app.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "units/resource.h"
#include "units/unit_pool.h"

namespace sky {

ResourceHighlight* ResourceHighlight::Instance() { return eng::SceneInstance<ResourceHighlight>::Get(); }

void ResourceHighlight::Awake() {
  eng::SceneInstance<ResourceHighlight>::Set(this);
  // Until this runs rstate is null, which is why the forwarding methods test it first.
  rstate = std::make_unique<SimpleRState>(this);
}

void ResourceHighlight::OnDestroy() {
  // The quest engine usually ends with the scene too; if it outlives this component it must not call it.
  if (auto* quests = static_cast<QuestManager*>(questManager_.get())) quests->QuestCompleteEvent.Remove({this, "handleQuestComp"});
}

void ResourceHighlight::VisitFields(eng::FieldVisitor& v) {
  v.Field("GeneralLight", GeneralLight);
  v.Field("SingleLight", SingleLight);
  v.Field("Transparancy", Transparancy);
}

void ResourceHighlight::SimpleRState::HighlightSingle(bool light, Resource* resource) {
  // LIGHT chooses the material here and does not switch the outline off: false passes
  // GeneralLight, still with true.
  if (resource) resource->Highlight(true, light ? rhigh->SingleLight : rhigh->GeneralLight);
}

void ResourceHighlight::SimpleRState::HighlightAll(bool light, const std::vector<std::string>* sids) {
  App* app = App::instance();
  if (!app) return;
  for (auto& [id, list] : app->openMapResources)
    for (const eng::Handle<IUnit>& h : list) {
      auto* r = dynamic_cast<Resource*>(h.get());
      if (!r) continue;
      // A null SIDS means no filter, while an empty list matches nothing and so skips every
      // resource.
      if (sids && std::find(sids->begin(), sids->end(), r->sid) == sids->end()) continue;
      r->Highlight(light, rhigh->GeneralLight);
    }
}

bool ResourceHighlight::Q106RState::IsTarget(const std::string& sid) const {
  return std::find(targets.begin(), targets.end(), sid) != targets.end();
}

void ResourceHighlight::Q106RState::HighlightSingle(bool light, Resource* resource) {
  if (!resource) return;
  // Targets take the simple state's choice between two materials; other resources get SingleLight,
  // with LIGHT passed on as it came.
  if (IsTarget(resource->sid))
    SimpleRState::HighlightSingle(light, resource);
  else
    resource->Highlight(light, rhigh->SingleLight);
}

// The SIDS argument is ignored, because the quest's own target list is the filter. App is asked
// about each pooled resource, so targets that are not open stay untouched.
void ResourceHighlight::Q106RState::HighlightAll(bool light, const std::vector<std::string>*) {
  App* app = App::instance();
  for (const auto& [id, unit] : UnitPool::Instance()->Units()) {
    auto* r = dynamic_cast<Resource*>(unit);
    if (!r || !IsTarget(r->sid) || !app || !app->IsResourceOpen(r)) continue;
    r->Highlight(light, rhigh->GeneralLight);
  }
}

void ResourceHighlight::HighlightAll(bool light, const std::vector<std::string>* sids) {
  if (rstate) rstate->HighlightAll(light, sids);
}

void ResourceHighlight::HighlightSingle(bool light, Resource* resource) {
  if (rstate) rstate->HighlightSingle(light, resource);
}

void ResourceHighlight::HighlightSingle(Resource* resource, float time) {
  if (!resource) return;
  HighlightSingle(true, resource);
  // On the resource's own object, so the call ends with it.
  eng::Handle<Resource> r(resource);
  resource->Invoke("highlight_time", time, [r] {
    if (Resource* res = r.get()) res->Highlight(false);
  });
}

void ResourceHighlight::TargetResource(Resource* resource) {
  if (resource) resource->Highlight(false);
}

void ResourceHighlight::Quest106(const std::vector<std::string>* targets) {
  // A call while the quest state is active changes nothing, so the targets given first stay in
  // force.
  if (rstate && rstate->Name() == "106") return;
  // Subscribes only when no quest manager is held, so calling again after a null target list does
  // not ask for a second subscription.
  if (!questManager_)
    if (QuestManager* quests = QuestManager::instance()) {
      questManager_ = quests;
      quests->QuestCompleteEvent.Add({this, "handleQuestComp"},
                                     [this](QuestManager*, const QuestEventArgs& e) { handleQuestComp(e.QuestID); });
    }
  if (!targets) {
    rstate = std::make_unique<SimpleRState>(this);
    eng::log::error("ResourceHighlight: quest 106 has no target list");
    return;
  }
  rstate = std::make_unique<Q106RState>(this, *targets);
}

void ResourceHighlight::handleQuestComp(const std::string& questId) {
  if (questId != "106") return;
  if (auto* quests = static_cast<QuestManager*>(questManager_.get())) quests->QuestCompleteEvent.Remove({this, "handleQuestComp"});
  // Emptying the handle lets a later Quest106 call subscribe again.
  questManager_ = {};
  rstate = std::make_unique<SimpleRState>(this);
}

// ---- ResourcesUpdateCapacity ----

void ResourcesUpdateCapacity::Start() {
  int flag = 0;
  if (UserController* uc = UserController::instance()) {
    const boost::json::value* v = eng::json::find(uc->userJsonFile(), kKey);
    // Only a numeric 1 in the player's saved data counts as done. Anything else leaves 0, which
    // also overwrites the value in the store, so the saved data decides and not what the store
    // held before.
    if (v && v->is_number() && eng::json::asInt(*v) == 1) flag = 1;
  }
  eng::Prefs::SetInt(kKey, flag);
  if (flag != 1) token_ = UserController::InvokedOnAllUnitsLoad().Add([this] { UpdateCapacity(); });
}

void ResourcesUpdateCapacity::UpdateCapacity() {
  const boost::json::value* storage = App::GetJsonData("storage");
  for (const auto& [id, unit] : UnitPool::Instance()->Units()) {
    if (!unit) continue;
    const boost::json::value* entry = storage ? eng::json::find(*storage, unit->sid) : nullptr;
    // The configuration's "type" selects the units, so those with no storage entry or of another
    // type keep their capacity.
    if (!entry || eng::json::getString(*entry, "type") != "Resource") continue;
    const boost::json::value* cap = eng::json::find(*entry, "capacity");
    auto n = cap ? eng::json::parseInt64(eng::json::asString(*cap)) : std::nullopt;
    if (!n) {
      eng::log::error("Sid: " + eng::log::cut(unit->sid) + " has no number under \"capacity\"");
      // An entry without a readable number costs only its own unit the update; the loop goes on
      // with the rest.
      continue;
    }
    unit->capacity = static_cast<int>(*n);
    unit->SaveUnit();
  }
  // Unsubscribing makes this a single run, and the zero token tells OnDestroy that nothing is left
  // to remove. The flag is set after the whole pool has been walked.
  UserController::InvokedOnAllUnitsLoad().Remove(token_);
  token_ = 0;
  eng::Prefs::SetInt(kKey, 1);
}

void ResourcesUpdateCapacity::OnDestroy() {
  if (token_) UserController::InvokedOnAllUnitsLoad().Remove(token_);
}

}  // namespace sky
