/*
 * Keeps unit templates by id and turns them, or the scene's fixed resource paths, into live
 * objects. TryLoadUnit brings a missing template in through AssetBundleLoader and reports by
 * callback; GetUnit and InstantiateUnit only look in the map and never start a load, so the load
 * has to come first.
 */
#include "core/templates_manager.h"

#include <boost/json/value.hpp>

#include "core/asset_bundle_loader.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/singleton.h"
#include "engine/time.h"
#include "units/unit.h"

namespace sky {

TemplatesManager* TemplatesManager::instance() {
  return eng::SceneInstance<TemplatesManager>::GetOrCreate("TemplatesManager");
}

const boost::json::value* TemplatesManager::GetUnit(std::string_view sid) const {
  auto it = units.find(sid);
  // The map compares without building a string, so a string_view can be looked up directly.
  if (it == units.end() || !it->second) {
    eng::log::error("Can't find unit " + eng::log::cut(sid));
    return nullptr;
  }
  return it->second.get();
}

eng::GameObject* TemplatesManager::InstantiateUnit(std::string_view sid, eng::GameObject* parent) const {
  const boost::json::value* t = GetUnit(sid);
  if (!t) return nullptr;
  // Made without a parent, because it may still get a root above it; the caller's parent is
  // attached last, to whichever object ended up on top.
  eng::GameObject* top = eng::Instantiate(*t, nullptr);
  if (!top) return nullptr;
  eng::GameObject* root = top;
  if (top->GetComponent<Unit>()) {
    // The placement moves the root over the cells and the unit object within it (its lift, its
    // mirrored offset): one object cannot be both.
    root = eng::GameObject::Create(top->name(), nullptr);
    // The new root takes over the name and layer, so the unit looks the same from outside with or
    // without the extra level.
    root->setLayer(top->layer());
    top->SetParent(root, false);
  }
  if (parent) root->SetParent(parent, false);
  return root;
}

bool TemplatesManager::ContainsUnit(std::string_view unitSid) const { return units.find(unitSid) != units.end(); }

void TemplatesManager::AddUnit(const std::string& unitSid, Template unitTemplate) {
  if (!unitTemplate) return;
  // An id already present is left alone, so a pointer handed out by GetUnit is not invalidated by
  // a repeated load.
  units.emplace(unitSid, std::move(unitTemplate));
}

void TemplatesManager::TryLoadUnit(const std::string& unitSid, GetUnitDelegate getUnitCallback) {
  if (ContainsUnit(unitSid)) {
    // Here the callback runs before TryLoadUnit returns, so callers must be ready for it by then.
    if (getUnitCallback) getUnitCallback(unitSid);
    return;
  }
  StartCoroutine(LoadUnit(unitSid, std::move(getUnitCallback)), "LoadUnit");
}

// Both parameters are taken by value because the coroutine outlives the caller's arguments across
// its waits.
eng::Routine TemplatesManager::LoadUnit(std::string unitSid, GetUnitDelegate callback) {
  // Taken before the wait to detect a load that ended at once: started in frame 120 and still in
  // 120, it waits for the next frame before calling back.
  const std::uint64_t frame = eng::Time::frameCount();
  co_await AssetBundleLoader::AddToTemplatesManager(unitSid);
  // A request that ends at once (no bundle holds the id, or its bundle failed) still calls back in
  // a later frame, as every load does.
  if (eng::Time::frameCount() == frame) co_await eng::NextFrame();
  if (callback) callback(unitSid);
}

eng::GameObject* TemplatesManager::Create(const std::string& resourcePath, eng::GameObject* parent) {
  if (resourcePath.empty()) {
    eng::log::error("TemplatesManager: a fixed template is not set in the scene");
    return nullptr;
  }
  return eng::InstantiateResource(resourcePath, parent);
}

void TemplatesManager::VisitFields(eng::FieldVisitor& v) {
  v.Field("FingerTipTemplate", FingerTipTemplate);
  v.Field("FingerTipTemplateUI", FingerTipTemplateUI);
  v.Field("buyedItem", buyedItem);
  v.Field("particlesTemplates", particlesTemplates);
  v.Field("cell", cell);
  v.Field("bonusItem", bonusItem);
  v.Field("bonusItemResource", bonusItemResource);
  v.Field("feedSample", feedSample);
  v.Field("materialSample", materialSample);
  v.Field("materialSampleQueue", materialSampleQueue);
  v.Field("fieldTileSample", fieldTileSample);
  v.Field("instanceSample", instanceSample);
  v.Field("workCloud", workCloud);
  v.Field("questSample", questSample);
  v.Field("progressBarSample", progressBarSample);
  v.Field("notificationSample", notificationSample);
  v.Field("constructConfirm", constructConfirm);
}

}  // namespace sky
