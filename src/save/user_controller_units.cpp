// Unit records and the changes made to the loaded island.
#include <boost/json/value.hpp>

#include <algorithm>

#include "engine/json.h"
#include "engine/log.h"
#include "quests/quest_manager.h"
#include "input/replace.h"
#include "units/unit.h"
#include "units/unit_pool.h"
#include "world/island.h"
#include "world/world_manager.h"
#include "save/user_controller.h"
#include "save/user_controller_documents.h"

namespace sky {

namespace {

// The name of the island that holds the unit: the parent of the unit's parent object, or the island
// itself when the unit's components sit on the top object of its template (the restore finds units
// by this name, so a wrong one loses the unit at the next load).
std::optional<std::string> holdingIsland(eng::GameObject* unitObject) {
  for (eng::GameObject* p = unitObject->parent(); p; p = p->parent())
    if (p->GetComponent<Island>()) return p->name();
  if (eng::GameObject* parent = unitObject->parent())
    if (eng::GameObject* holder = parent->parent()) return holder->name();
  return std::nullopt;
}

}  // namespace

// The unit's object; a spawned copy may hand over the top object of its template instead.
eng::GameObject* UserController::UnitObjectOf(eng::GameObject* go) {
  if (!go || go->GetComponent<Unit>()) return go;
  Unit* unit = go->GetComponentInChildren<Unit>(true);
  return unit ? unit->gameObject() : go;
}

std::optional<UnitData> UserController::RecordOf(eng::GameObject* unitObject, const char* what) const {
  unitObject = UnitObjectOf(unitObject);
  Unit* unit = unitObject ? unitObject->GetComponent<Unit>() : nullptr;
  Replace* replace = unit ? dynamic_cast<Replace*>(unit->ReplaceComponent()) : nullptr;
  if (!unit || !replace) {
    eng::log::error(std::string("UserController: ") + what + " of an object without a unit and its placement: " +
                    (unitObject ? unitObject->name() : std::string("null")));
    return std::nullopt;
  }
  std::optional<std::string> island = holdingIsland(unitObject);
  UnitData record(unit->sid, replace->id, static_cast<int>(replace->positionInGrid.x),
                  static_cast<int>(replace->positionInGrid.y), replace->rotation(), unit->unitLevel, unit->upgrade,
                  unit->crafted, unit->formulaId, unit->capacity, std::move(island));
  // The name the island gave the object stays with it.
  record.name = unit->initializationData.name;
  return record;
}

void UserController::BuyUnit(eng::GameObject* unitObject) {
  unitObject = UnitObjectOf(unitObject);
  Unit* unit = unitObject ? unitObject->GetComponent<Unit>() : nullptr;
  Replace* replace = unit ? dynamic_cast<Replace*>(unit->ReplaceComponent()) : nullptr;
  if (!unit || !replace) {
    RecordOf(unitObject, "a purchase");  // logs
    return;
  }
  QuestManager* quests = QuestManager::instance();
  quests->CheckAction(unit->type, "instance", unit->sid, 0.5);
  quests->CheckAction(unit->type, "buy", unit->sid, 0.5);

  replace->id = ++id;
  std::optional<UnitData> record = RecordOf(unitObject, "a purchase");
  record->upgrade = 0;
  record->formulaId = std::vector<std::string>{"0"};
  const std::string key = std::to_string(id);
  if (unitData.ContainsKey(key) || currentUnitChanges.ContainsKey(key))
    eng::log::error("UserController: unit id " + key + " is already taken; the purchase replaces its record");
  unitData.Set(key, *record);
  currentUnitChanges.Set(key, *record);
  ++unitsCount[record->SidKey()];
}

// A unit restored with an id that another unit holds was never registered: its saves, moves and
// removal must not touch that unit's record, or the original is lost at the next load.
bool UserController::IsUnregisteredDuplicate(const Unit* unit, int id, const char* what) {
  Unit* registered = UnitPool::Instance()->GetUnit(id);
  if (!registered || registered == unit) return false;
  eng::log::error("UserController: unit id " + std::to_string(id) + " belongs to another unit; the duplicate is not " +
                  what);
  return true;
}

void UserController::UpdateUnit(eng::GameObject* unitObject) {
  unitObject = UnitObjectOf(unitObject);
  Unit* unit = unitObject ? unitObject->GetComponent<Unit>() : nullptr;
  if (auto* replace = unit ? dynamic_cast<Replace*>(unit->ReplaceComponent()) : nullptr; replace && replace->fromShop)
    return;  // it gets its record when the purchase is confirmed
  std::optional<UnitData> record = RecordOf(unitObject, "an update");
  if (!record || IsUnregisteredDuplicate(unit, record->id, "saved")) return;
  const std::string key = std::to_string(record->id);
  unitData.Set(key, *record);
  currentUnitChanges.Set(key, std::move(*record));
}

void UserController::ReplaceUnit(eng::GameObject* unitObject) {
  unitObject = UnitObjectOf(unitObject);
  Unit* unit = unitObject ? unitObject->GetComponent<Unit>() : nullptr;
  if (unit && unit->sid == "0") return;
  std::optional<UnitData> record = RecordOf(unitObject, "a move");
  if (!record || IsUnregisteredDuplicate(unit, record->id, "moved in the save")) return;
  const std::string key = std::to_string(record->id);
  unitData.Set(key, *record);
  currentUnitChanges.Set(key, std::move(*record));
}

void UserController::DestroyUnit(eng::GameObject* unitObject) {
  std::optional<UnitData> record = RecordOf(unitObject, "a removal");
  if (!record) return;
  unitObject = UnitObjectOf(unitObject);
  if (IsUnregisteredDuplicate(unitObject->GetComponent<Unit>(), record->id, "removed from the save")) return;
  const std::string key = std::to_string(record->id);
  const UnitData removal = UnitData::Removal(record->sid.value_or(""));
  unitData.Remove(key);
  currentUnitChanges.Set(key, removal);
  if (auto it = unitsCount.find(removal.SidKey()); it != unitsCount.end()) --it->second;
}

void UserController::AddZoneToCurrentChanges(const std::string& zoneSid, const std::string& islandName) {
  auto zone = eng::json::parseInt64(zoneSid);
  if (!zone || *zone < INT32_MIN || *zone > INT32_MAX) {
    eng::log::error("UserController: zone \"" + zoneSid + "\" is not a number; its opening is not recorded");
    return;
  }
  const std::string key = "zone" + zoneSid;
  if (currentUnitChanges.ContainsKey(key)) eng::log::warning("UserController: zone " + zoneSid + " opened twice");
  currentUnitChanges.Set(key, UnitData::Zone(static_cast<int>(*zone), islandName));
}

void UserController::SetUnitData(UnitRecords records, const boost::json::value& data) {
  unitData = std::move(records);
  docs_->islandData = data;
}

void UserController::MergeUnitData() {
  WorldManager* world = WorldManager::instance();
  for (const auto& [key, record] : currentUnitChanges) {
    if (key.find("zone") != std::string::npos) {
      const std::string zone = std::to_string(record.id);
      if (!world->zonesData.ContainsKey(zone)) world->zonesData.Set(zone, record.islandName.value_or(""));
      continue;
    }
    const std::string sid = record.SidKey();
    if (unitData.ContainsKey(key)) {
      if (record.id != 0) {
        unitData.Set(key, record);
      } else {
        unitData.Remove(key);
        auto it = unitsCount.find(sid);
        if (it != unitsCount.end()) {
          if (it->second <= 1)
            unitsCount.erase(it);
          else
            --it->second;
        }
      }
    } else if (record.id != 0) {
      unitData.Set(key, record);
      ++unitsCount[sid];
      id = std::max(id, record.id);
    }
  }
  currentUnitChanges.Clear();
}

}  // namespace sky
