#include "core/lang.h"

#include <boost/json/value.hpp>

#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"

namespace sky {
namespace {

struct State {
  Lang::LocaleDictionary dict;
  std::string code;
  bool ready = false;
};

State& state() {
  static State s;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    eng::Engine::RegisterStaticReset([] { Lang::Clear(); });
  }
  return s;
}

}  // namespace

std::string Lang::LocaleDictionary::operator[](std::string_view key) const {
  if (const std::string* t = Find(key)) return *t;
  return std::string(key);
}

bool Lang::LocaleDictionary::ContainsKey(std::string_view key) const { return Find(key) != nullptr; }

const std::string* Lang::LocaleDictionary::Find(std::string_view key) const {
  if (!table_) return nullptr;
  auto it = table_->find(key);
  return it == table_->end() ? nullptr : &it->second;
}

std::size_t Lang::LocaleDictionary::Count() const { return table_ ? table_->size() : 0; }

const Lang::LocaleDictionary& Lang::localeDictionary() { return state().dict; }
bool Lang::IsReady() { return state().ready; }
std::string Lang::GetCurrLanguage() { return state().code; }

void Lang::SetTable(Table table, std::string code) {
  auto& s = state();
  s.dict.table_ = std::make_shared<const Table>(std::move(table));
  s.code = std::move(code);
  s.ready = true;
}

bool Lang::SetTableFromJson(std::string_view text, std::string code) {
  auto doc = eng::json::parseOrLog(text, "language table " + code);
  if (!doc || !doc->is_object()) {
    if (doc) eng::log::error("Language table " + code + " is not an object");
    return false;
  }
  Table t;
  for (auto& [k, v] : doc->get_object())
    if (v.is_string()) t.emplace(std::string(k), std::string(v.get_string()));
  SetTable(std::move(t), std::move(code));
  return true;
}

void Lang::Clear() {
  auto& s = state();
  s.dict.table_.reset();
  s.code.clear();
  s.ready = false;
}

}  // namespace sky
