/*
 * Keeps a list of server exchanges with an unknown outcome in the key-value store and classifies
 * server replies. Nothing is cached: each call reads the list back from its JSON text, and a
 * change writes the whole list again. Open commits at once, whereas Close only changes the stored
 * text and leaves the commit to KeepApplied or a later save.
 */
#include "trade/exchange_journal.h"

#include <boost/json/array.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/store.h"
#include "save/user_controller.h"

namespace sky {

namespace json = boost::json;

// {"data": {}} is Accepted and {"data": {"error": 1}} is Refused: the presence of "error" decides,
// whatever its value. Text that does not parse, or has no "data" object, is Unknown, since the
// server may still have acted.
ReplyOutcome OutcomeOf(const std::string& reply) {
  if (reply == "ERROR") return ReplyOutcome::Unknown;
  std::optional<json::value> doc = eng::json::parse(reply);
  const json::value* data = doc && doc->is_object() ? eng::json::find(*doc, "data") : nullptr;
  if (!data || !data->is_object()) return ReplyOutcome::Unknown;
  return data->as_object().contains("error") ? ReplyOutcome::Refused : ReplyOutcome::Accepted;
}

namespace {

// The stored list: [{"kind", "key", "data"}, ...] in the order opened.
std::vector<ExchangeJournal::Entry> ReadJournal() {
  std::vector<ExchangeJournal::Entry> out;
  const std::string text = eng::Prefs::GetString(ExchangeJournal::kStoreKey, "[]");
  std::optional<json::value> doc = eng::json::parse(text);
  if (!doc || !doc->is_array()) {
    eng::log::error("ExchangeJournal: the stored exchanges are no list; they are dropped: " + eng::log::cut(text));
    return out;
  }
  for (const json::value& v : doc->as_array()) {
    const json::value* data = v.is_object() ? eng::json::find(v, "data") : nullptr;
    // An entry without a "data" object is passed over, so it also disappears from the store at the
    // next write.
    if (!data || !data->is_object()) continue;
    out.push_back({eng::json::getString(v, "kind"), eng::json::getString(v, "key"), data->as_object()});
  }
  return out;
}

void WriteJournal(const std::vector<ExchangeJournal::Entry>& entries) {
  json::array list;
  for (const auto& e : entries) list.push_back(json::object{{"kind", e.kind}, {"key", e.key}, {"data", e.data}});
  eng::Prefs::SetString(ExchangeJournal::kStoreKey, json::serialize(list));
}

}  // namespace

void ExchangeJournal::Open(const std::string& kind, const std::string& key, json::object data) {
  std::vector<Entry> entries = ReadJournal();
  // The replacement goes to the end of the list: opening A, B and then A again leaves B, A. It
  // also keeps each kind and key pair to one entry.
  std::erase_if(entries, [&](const Entry& e) { return e.kind == kind && e.key == key; });
  entries.push_back({kind, key, std::move(data)});
  WriteJournal(entries);
  // Before the request leaves: a stop from here on finds it at the next start.
  if (!eng::Prefs::Save()) eng::log::error("ExchangeJournal: the store did not take " + kind + " " + key);
}

std::optional<ExchangeJournal::Entry> ExchangeJournal::Find(std::string_view kind, std::string_view key) {
  // ReadJournal returns a fresh list that nobody else holds, so the match can be moved out of it.
  for (Entry& e : ReadJournal())
    if (e.kind == kind && e.key == key) return std::move(e);
  return std::nullopt;
}

std::vector<ExchangeJournal::Entry> ExchangeJournal::Awaiting(std::string_view kind) {
  std::vector<Entry> entries = ReadJournal();
  std::erase_if(entries, [&](const Entry& e) { return e.kind != kind; });
  return entries;
}

void ExchangeJournal::Close(std::string_view kind, std::string_view key) {
  std::vector<Entry> entries = ReadJournal();
  const std::size_t before = entries.size();
  std::erase_if(entries, [&](const Entry& e) { return e.kind == kind && e.key == key; });
  // Closing an exchange that is not listed leaves the store untouched.
  if (entries.size() != before) WriteJournal(entries);
}

void ExchangeJournal::KeepApplied() {
  UserController* uc = UserController::instance();
  // The store is saved directly when there is no user controller or its save fails, so the
  // journal's change is still committed.
  if (!uc || !uc->SaveUserData()) eng::Prefs::Save();
}

std::vector<ExchangeJournal::Entry> ExchangeJournal::All() { return ReadJournal(); }

}  // namespace sky
