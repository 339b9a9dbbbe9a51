/*
 * Keeps the roster of heroes the player owns, each with a busy flag and the sid of the house he is
 * assigned to. The roster is read from and written to the player's save, and changes of the flag
 * go through EnableDisable so that the hero in the scene follows. Loading merges the save into the
 * roster, then takes the houses of running expeditions from the instance manager.
 */
#include "workers/open_characters.h"

#include <boost/json/value.hpp>

#include <stdexcept>
#include <string>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "save/user_controller.h"
#include "workers/hero.h"
#include "workers/instance_manager.h"

namespace sky {
namespace json = boost::json;

namespace {

// The scene's manager when it has one; the roster makes none.
InstanceManager* ExistingInstanceManager() { return eng::SceneInstance<InstanceManager>::Get(); }

}  // namespace

// Two heroes are owned from the start, before any save is read. Their sids are kept as text and
// must be numbers, since stoi throws otherwise.
OpenCharacters::OpenCharacters() {
  openCharacters.emplace_back(std::stoi(UserController::PRINCE));
  openCharacters.emplace_back(std::stoi(UserController::PRINCESS));
}

// Without a list in the save the roster stays as it is. A malformed list or record throws.
void OpenCharacters::LoadCharactersFromSave(const json::value& userDocument) {
  const json::value* list = eng::json::find(userDocument, jsonName);
  if (!list) return;
  if (!list->is_array()) throw std::runtime_error("\"buyedCharacters\" is not a list");
  struct Saved {
    int sid;
    bool busy;
    int house;
  };
  // All records are read before the first is applied, so a bad one throws with the roster still
  // unchanged.
  std::vector<Saved> saved;
  for (const auto& e : list->get_array()) {
    if (!e.is_object()) throw std::runtime_error("a hero record is not an object");
    const json::value* busy = e.as_object().if_contains("_busy");
    // The flag as text or as a boolean: "true" in any case is busy.
    saved.push_back({eng::json::getInt(e, "_SID"), busy && eng::json::asBool(*busy), eng::json::getInt(e, "_instanceSID")});
  }
  // A hero not yet listed is added; a known one is touched only when his flag differs, and then
  // takes the saved house too. A sid repeated in the save therefore makes no second entry.
  for (const Saved& s : saved) {
    const OpenCharacter* c = Find(s.sid);
    if (!c)
      AddOpenCharacter(s.sid, s.busy, s.house);
    else if (c->_busy != s.busy)
      SetBusy(s.sid, s.busy, s.house);
  }
  // The heroes of the running expeditions belong to the house of their room.
  InstanceManager* manager = ExistingInstanceManager();
  // The index is read only when some expedition is running. This part must follow the merge,
  // because Find has to see the saved heroes.
  if (!manager || manager->instanceData.empty()) return;
  const InstanceManager::Index index = InstanceManager::ReadIndex();
  for (const auto& [room, data] : manager->instanceData) {
    const auto house = index.roomAndInstance.find(room);
    if (house == index.roomAndInstance.end()) {
      eng::log::warning("OpenCharacters: no mission house lists the running room " + std::to_string(room) +
                        "; its heroes keep their house");
      continue;
    }
    // If room 12 belongs to house 4, its heroes get _instanceSID 4, whatever the save said. Their
    // busy flags are not changed here.
    for (int sid : data.personagesSids)
      if (OpenCharacter* c = Find(sid)) c->_instanceSID = house->second;
  }
}

// Writes the same three keys that LoadCharactersFromSave reads; a change to one needs the same
// change in the other.
json::array OpenCharacters::SaveList() const {
  json::array a;
  a.reserve(openCharacters.size());
  for (const auto& c : openCharacters) {
    json::object o;
    o.emplace("_SID", c._SID);
    o.emplace("_busy", c._busy);
    o.emplace("_instanceSID", c._instanceSID);
    a.emplace_back(std::move(o));
  }
  return a;
}

void OpenCharacters::saveData(json::object& userData) const { userData[jsonName] = SaveList(); }

// Points at the roster's own record, so a write through it changes the roster. Null means the hero
// is not owned.
OpenCharacters::OpenCharacter* OpenCharacters::Find(int sid) {
  for (auto& c : openCharacters)
    if (c._SID == sid) return &c;
  return nullptr;
}

const OpenCharacters::OpenCharacter* OpenCharacters::Find(int sid) const {
  for (const auto& c : openCharacters)
    if (c._SID == sid) return &c;
  return nullptr;
}

void OpenCharacters::AddOpenCharacter(int sid) { AddOpenCharacter(sid, false, 0); }

void OpenCharacters::AddOpenCharacter(int sid, bool busy, int instanceSID) {
  // A hero already owned keeps his flag and house, and his unit in the scene is not touched.
  if (Find(sid)) return;
  EnableDisable(sid, busy);
  openCharacters.emplace_back(sid, busy, instanceSID);
}

// The second number is the house; the hero joins it free.
void OpenCharacters::AddOpenCharacter(int sid, int instanceSID) {
  EnableDisable(sid, false);
  openCharacters.emplace_back(sid, false, instanceSID);
}

bool OpenCharacters::CheckKey(int sid) const { return Find(sid) != nullptr; }

// An unknown hero counts as busy, so a caller looking for a free one passes him over.
bool OpenCharacters::CheckBusy(int sid) const {
  const OpenCharacter* c = Find(sid);
  return !c || c->_busy;
}

// Leaves the house as it was, so a freed hero may still carry one. The overload with a house sets
// both; either ignores a hero not on the roster.
void OpenCharacters::SetBusy(int key, bool busy) {
  if (OpenCharacter* c = Find(key)) {
    EnableDisable(key, busy);
    c->_busy = busy;
  }
}

void OpenCharacters::SetBusy(int key, bool busy, int instanceSID) {
  if (OpenCharacter* c = Find(key)) {
    EnableDisable(key, busy);
    c->_busy = busy;
    c->_instanceSID = instanceSID;
  }
}

// Touches the scene alone. With no controller, or no unit for this hero, it does nothing and the
// roster still records the flag.
void OpenCharacters::EnableDisable(int key, bool busy) {
  UserController* uc = UserController::instance();
  if (!uc) return;
  const auto hero = uc->heros.find(key);
  Hero* unit = hero != uc->heros.end() ? hero->second.get() : nullptr;
  if (!unit) return;
  if (busy)
    unit->Disable();
  else
    unit->Enable();
}

// Frees the heroes of one expedition and clears their house. The argument is a key of
// instanceData, which the loader treats as a room, not the house sid kept in _instanceSID. The
// room's record must still be there, as it names the heroes.
void OpenCharacters::ResetBusy(int instanceSid) {
  InstanceManager* manager = ExistingInstanceManager();
  if (!manager) return;
  const auto room = manager->instanceData.find(instanceSid);
  if (room == manager->instanceData.end()) return;
  for (int sid : room->second.personagesSids) {
    if (OpenCharacter* c = Find(sid)) c->_instanceSID = 0;
    SetBusy(sid, false);
  }
}

// SID is compared with _instanceSID. The busy test is needed because a freed hero can keep his old
// house.
std::vector<int> OpenCharacters::getSidsFromInstance(int sid) const {
  std::vector<int> out;
  for (const auto& c : openCharacters)
    if (c._busy && c._instanceSID == sid) out.push_back(c._SID);
  return out;
}

// One line for all heroes, each entry ending in a space: a free hero 7 without a house gives
// "sid:7;busy:false;sidInstance:0 ".
std::string OpenCharacters::showHeroes() const {
  std::string line;
  for (const auto& c : openCharacters)
    line += "sid:" + std::to_string(c._SID) + ";busy:" + (c._busy ? "true" : "false") +
            ";sidInstance:" + std::to_string(c._instanceSID) + " ";
  return line;
}

}  // namespace sky
