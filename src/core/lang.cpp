/*
 * Picks the game's language, loads its text table from an asset bundle and answers key look-ups
 * from it. PickLanguage chooses a code and calls requestTable; the loader's callback leads to
 * onBundle, which lets SetLang parse and install the table and otherwise rolls back, falls back or
 * gives up. These steps share one State, whose pick number ties each reply to its request.
 * LanguageAsset::UpdateLanguage works apart from them, reading comma-separated lines into a
 * dictionary of its own.
 */
#include "core/lang.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <unordered_map>

#include "core/asset_bundle_cache.h"
#include "core/asset_bundle_loader.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/store.h"
#include "ui/wait_to_load_window.h"

namespace sky {
namespace {

// What a pick carries from PickLanguage to onBundle. While a load is under way pickedLanguage
// already names the new language, although the dictionary still holds the previous table.
struct State {
  Lang::LocaleDictionary dictionary;
  std::string pickedLanguage;
  bool ready = false;
  std::function<void()> loadBundleAction;
  // Whether the picked code goes into "CurrentLanguage" once its table is installed.
  bool storeOnInstall = false;
  // Each pick has its number, so a bundle that arrives for an older pick changes nothing.
  std::uint64_t pick = 0;
  // The player's own choice: when its table cannot be had, the language in use stays.
  bool explicitPick = false;
  // Taken by PickLanguage before it changes anything, and put back by onBundle when an explicit
  // choice fails.
  std::string languageBefore;
  bool readyBefore = false;
  // Set when the fallback language gave no table either; the next PickLanguage clears it.
  bool failed = false;
};

// What the loader's own windows show before any language table is installed (no connection on a
// first start). Only the window texts use it: it is no language table and never makes one ready.
const std::string* builtInText(std::string_view key) {
  // The keys are views of string literals, which live for the whole run, so the map needs no
  // copies of them.
  static const std::unordered_map<std::string_view, std::string> table = {
      {"flash:1449738261804", "No connection to the server. Check your internet connection and try again."},
      {"flash:1463996579636", "Retry"},
  };
  auto it = table.find(key);
  return it == table.end() ? nullptr : &it->second;
}

State& state() {
  static State s;
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Engine::RegisterStaticReset([] { Lang::Clear(); });
  }
  return s;
}

void requestTable(std::uint64_t pick);

void onBundle(std::uint64_t pick, const std::shared_ptr<AssetBundle>& bundle) {
  State& s = state();
  // If pick 2 began while the bundle of pick 1 was loading, s.pick is 2 and the reply carrying 1
  // ends here.
  if (pick != s.pick) return;
  if (Lang::SetLang(bundle)) return;
  if (s.explicitPick) {
    eng::log::error("Lang: no table for the language " + eng::log::cut(s.pickedLanguage) + "; the language stays " +
                    (s.languageBefore.empty() ? std::string("unset") : s.languageBefore));
    // The dictionary needs no undoing: SetLang replaces it only after a successful parse, so the
    // previous table is still installed. The callback is dropped without being called.
    s.pickedLanguage = s.languageBefore;
    s.ready = s.readyBefore;
    s.storeOnInstall = false;
    s.explicitPick = false;
    s.loadBundleAction = nullptr;
    if (WaitToLoadWindow* wait = WaitToLoadWindow::instance()) wait->CloseWindow();
    return;
  }
  if (s.pickedLanguage != Lang::kFallbackLanguage) {
    eng::log::error("Lang: no table for the language " + eng::log::cut(s.pickedLanguage) + "; falling back to " +
                    Lang::kFallbackLanguage);
    // The retry keeps the same pick number, so its reply still counts as current. It happens once:
    // if the fallback fails too, the comparison above is equal and control reaches the final
    // error. With storeOnInstall off, the stored choice is not overwritten by the fallback.
    s.pickedLanguage = Lang::kFallbackLanguage;
    s.storeOnInstall = false;
    requestTable(pick);
    return;
  }
  eng::log::error("Lang: no language table could be loaded");
  s.failed = true;
}

// The callback holds the pick number by value, because s.pick may have moved on by the time the
// bundle arrives.
void requestTable(std::uint64_t pick) {
  AssetBundleLoader::instance()->GetBundle(state().pickedLanguage,
                                           [pick](std::shared_ptr<AssetBundle> bundle) { onBundle(pick, bundle); });
}

}  // namespace

// Gives the table's text or, failing that, the key itself. The built-in texts are tried only while
// no table is installed, so a key missing from an installed table shows as the key.
std::string Lang::LocaleDictionary::operator[](std::string_view key) const {
  if (const std::string* text = Find(key)) return *text;
  if (!table_)
    if (const std::string* text = builtInText(key)) return *text;
  return std::string(key);
}

bool Lang::LocaleDictionary::ContainsKey(std::string_view key) const { return Find(key) != nullptr; }

// The pointer leads into the installed table; do not keep it across SetTable or Clear, which may
// free that table.
const std::string* Lang::LocaleDictionary::Find(std::string_view key) const {
  if (!table_) return nullptr;
  auto it = table_->find(key);
  return it == table_->end() ? nullptr : &it->second;
}

std::size_t Lang::LocaleDictionary::Count() const { return table_ ? table_->size() : 0; }

const Lang::LocaleDictionary& Lang::localeDictionary() { return state().dictionary; }

bool Lang::IsReady() { return state().ready; }

bool Lang::HasFailed() { return state().failed; }

std::string Lang::GetCurrLanguage() { return state().pickedLanguage; }

const std::vector<std::string>& Lang::Codes() {
  static const std::vector<std::string> codes = {"ru", "en", "de", "pl", "es", "fr", "it", "nl", "pt", "cn"};
  return codes;
}

bool Lang::IsKnownCode(std::string_view code) {
  const auto& codes = Codes();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Names must match a row exactly, including case: "Ukrainian" gives "ru", while an unlisted or
// empty name gives "en".
std::string Lang::CodeForDeviceLanguage(std::string_view deviceLanguage) {
  struct Row {
    const char* language;
    const char* code;
  };
  static constexpr Row kTable[] = {
      {"Russian", "ru"},           {"Ukrainian", "ru"},           {"Romanian", "ru"},
      {"Belarusian", "ru"},        {"English", "en"},             {"German", "de"},
      {"Polish", "pl"},            {"Spanish", "es"},             {"French", "fr"},
      {"Italian", "it"},           {"Dutch", "nl"},               {"Portuguese", "pt"},
      {"Chinese", "cn"},           {"Chinese Simplified", "cn"},  {"Chinese Traditional", "cn"},
      {"ChineseSimplified", "cn"}, {"ChineseTraditional", "cn"},
  };
  for (const Row& r : kTable)
    if (deviceLanguage == r.language) return r.code;
  return "en";
}

// A known CHOSEN code wins, then a known stored code, then the device's language. IsReady turns
// false at once and stays so until a table is installed or a failed explicit choice is rolled
// back. A callback still waiting from an earlier pick is replaced and will not run.
void Lang::PickLanguage(std::function<void()> callBack, std::string chosen) {
  State& s = state();
  s.languageBefore = s.pickedLanguage;
  s.readyBefore = s.ready;
  s.explicitPick = false;
  s.ready = false;
  s.failed = false;
  s.loadBundleAction = std::move(callBack);
  const std::uint64_t pick = ++s.pick;
  if (!chosen.empty() && IsKnownCode(chosen)) {
    s.pickedLanguage = std::move(chosen);
    s.storeOnInstall = true;
    s.explicitPick = true;
  } else {
    if (!chosen.empty())
      eng::log::error("Lang: '" + eng::log::cut(chosen) + "' is not a language code; the stored choice stays");
    std::string stored = eng::Prefs::GetString(kStoredKey);
    if (!stored.empty() && !IsKnownCode(stored)) {
      eng::log::warning("Lang: the stored language '" + eng::log::cut(stored) +
                        "' is not a language code; using the device's");
      stored.clear();
    }
    if (!stored.empty()) {
      s.pickedLanguage = std::move(stored);
      // The code was just read from the store, so there is nothing to write back.
      s.storeOnInstall = false;
    } else {
      s.pickedLanguage = CodeForDeviceLanguage(eng::Device::Language());
      s.storeOnInstall = true;
    }
  }
  requestTable(pick);
}

// Installs the table of pickedLanguage from BUNDLE. Each false return comes before any change to
// the state, and onBundle relies on that when it rolls back.
bool Lang::SetLang(const std::shared_ptr<AssetBundle>& bundle) {
  if (!bundle) return false;
  State& s = state();
  const bundle::Asset* asset = bundle->Find(bundle::AssetKind::Language, s.pickedLanguage);
  if (!asset) {
    eng::log::error("Lang: the bundle " + eng::log::cut(bundle->name()) + " holds no language table " +
                    eng::log::cut(s.pickedLanguage));
    return false;
  }
  Table table;
  if (!ParseTable(asset->bytes, "language table " + s.pickedLanguage, table)) return false;
  SetTable(std::move(table), s.pickedLanguage);
  // Written only now, so a code whose table could not be loaded is not remembered for the next
  // start.
  if (s.storeOnInstall) eng::Prefs::SetString(kStoredKey, s.pickedLanguage);
  s.storeOnInstall = false;
  s.explicitPick = false;
  if (s.loadBundleAction) {
    // Moved out and cleared before the call, so the action may itself call PickLanguage: the new
    // callback is neither wiped afterwards nor put in place of the one still running.
    auto action = std::move(s.loadBundleAction);
    s.loadBundleAction = nullptr;
    action();
  }
  return true;
}

void Lang::SetTable(Table table, std::string code) {
  State& s = state();
  // The new table replaces the old one whole and is const from here on, so a look-up does not meet
  // a half-filled table.
  s.dictionary.table_ = std::make_shared<const Table>(std::move(table));
  s.pickedLanguage = std::move(code);
  s.ready = true;
}

bool Lang::ParseTable(std::string_view text, std::string_view what, Table& out) {
  auto doc = eng::json::parseOrLog(text, what);
  if (!doc) return false;
  if (!doc->is_object()) {
    eng::log::error("Lang: the " + std::string(what) + " is not a JSON object");
    return false;
  }
  // OUT is emptied only once the text has proved to be an object; on failure it keeps its content.
  // Members that are not strings are left out.
  out.clear();
  out.reserve(doc->as_object().size());
  for (const auto& member : doc->as_object())
    if (member.value().is_string())
      out.insert_or_assign(std::string(member.key()), std::string(member.value().as_string()));
  return true;
}

bool Lang::SetTableFromJson(std::string_view text, std::string code) {
  Table table;
  if (!ParseTable(text, "language table " + code, table)) {
    eng::log::error("Lang: the old table stays");
    return false;
  }
  SetTable(std::move(table), std::move(code));
  return true;
}

void Lang::Clear() {
  State& s = state();
  s.dictionary.table_.reset();
  s.pickedLanguage.clear();
  s.ready = false;
  s.loadBundleAction = nullptr;
  s.storeOnInstall = false;
  s.explicitPick = false;
  s.failed = false;
  // Makes replies still on their way stale, so a late bundle cannot install a table after the
  // reset.
  ++s.pick;
}

// Adds or replaces one entry per "key,text" line; entries that no line names stay.
void LanguageAsset::UpdateLanguage(std::string_view text) {
  std::size_t pos = 0;
  // With "<=" a text ending in a line break gives one last empty line, which the length test
  // drops; pos then passes size() and the loop ends.
  while (pos <= text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() <= 3) continue;
    // Only the first comma separates, so the text may hold commas. The line k1,"say ""hi"", now"
    // gives the key k1; stripping the outer quotes and halving the doubled ones leaves: say "hi",
    // now.
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) {
      eng::log::error(std::string(line));
      continue;
    }
    std::string value(line.substr(comma + 1));
    if (value.size() >= 3 && value.front() == '"') value = value.substr(1, value.size() - 2);
    std::string unquoted;
    unquoted.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      unquoted += value[i];
      // Skips the second quote of a pair, the first having just been copied.
      if (value[i] == '"' && i + 1 < value.size() && value[i + 1] == '"') ++i;
    }
    localeDictionary.insert_or_assign(std::string(line.substr(0, comma)), std::move(unquoted));
  }
  eng::log::info(name + " isUpdate");
}

}  // namespace sky
