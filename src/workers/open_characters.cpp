#include "workers/open_characters.h"

#include <boost/json/value.hpp>

#include <stdexcept>
#include <string>

#include "engine/json.h"
#include "engine/log.h"

namespace sky {
namespace json = boost::json;

void OpenCharacters::LoadCharactersFromSave(const json::value& userDocument) {
  const json::value* list = eng::json::find(userDocument, "buyedCharacters");
  if (!list || !list->is_array()) throw std::runtime_error("\"buyedCharacters\" is missing or not a list");
  std::vector<OpenCharacter> loaded;
  for (const auto& e : list->get_array()) {
    if (!e.is_object()) throw std::runtime_error("a hero record is not an object");
    OpenCharacter c;
    c._SID = eng::json::getInt(e, "_SID");
    c._busy = eng::json::getBool(e, "_busy");
    c._instanceSID = eng::json::getInt(e, "_instanceSID");
    loaded.push_back(c);
  }
  characters_ = std::move(loaded);
}

void OpenCharacters::saveData(json::object& userData) const {
  json::array a;
  a.reserve(characters_.size());
  for (const auto& c : characters_) {
    json::object o;
    o.emplace("_SID", c._SID);
    o.emplace("_busy", c._busy);
    o.emplace("_instanceSID", c._instanceSID);
    a.emplace_back(std::move(o));
  }
  userData["buyedCharacters"] = std::move(a);
}

OpenCharacters::OpenCharacter* OpenCharacters::Find(int sid) {
  for (auto& c : characters_)
    if (c._SID == sid) return &c;
  return nullptr;
}

const OpenCharacters::OpenCharacter* OpenCharacters::Find(int sid) const {
  for (const auto& c : characters_)
    if (c._SID == sid) return &c;
  return nullptr;
}

void OpenCharacters::AddOpenCharacter(int sid) {
  if (!Find(sid)) characters_.push_back({sid, false, 0});
}

bool OpenCharacters::CheckKey(int sid) const { return Find(sid) != nullptr; }

bool OpenCharacters::CheckBusy(int sid) const {
  const OpenCharacter* c = Find(sid);
  return !c || c->_busy;
}

void OpenCharacters::SetBusy(int sid, bool busy, int instanceSID) {
  if (OpenCharacter* c = Find(sid)) {
    c->_busy = busy;
    c->_instanceSID = busy ? instanceSID : 0;
  }
}

void OpenCharacters::ResetBusy(int instanceSid) {
  for (auto& c : characters_)
    if (c._instanceSID == instanceSid) {
      c._busy = false;
      c._instanceSID = 0;
    }
}

std::vector<int> OpenCharacters::getSidsFromInstance(int sid) const {
  std::vector<int> out;
  for (const auto& c : characters_)
    if (c._busy && c._instanceSID == sid) out.push_back(c._SID);
  return out;
}

void OpenCharacters::showHeroes() const {
  for (const auto& c : characters_)
    eng::log::info("Hero " + std::to_string(c._SID) + (c._busy ? " busy in " + std::to_string(c._instanceSID) : " free"));
}

}  // namespace sky
