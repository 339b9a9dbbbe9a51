// The texts: every language key that the configuration, the templates or the code use is in every
// language table, the tables hold one key set, and every item and recipe names its title and
// description by key.
#include <boost/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

#include "content_rules.h"
#include "engine/json.h"

namespace sky::test {
namespace {

namespace json = boost::json;
namespace fs = std::filesystem;

// The shape of a key: "flash:1382952379978", "storage:2:title", "quests:1:missions:2:description".
const std::regex& KeyShape() {
  // Compiled once, at the first call. The callers use regex_match, so the whole text must fit:
  // "storage:2:title" does, while "Storage:2", "storage:" and "at 10:30" do not.
  static const std::regex shape("[a-z]+:[0-9]+(?::[A-Za-z0-9]+)*");
  return shape;
}

// The configuration's texts that the translation replaces: those holding a colon, outside arrays.
void ConfigKeys(const json::value& v, std::string path, std::map<std::string, std::string>& used) {
  // Arrays end the walk here, so a key inside one is not collected. Numbers and texts without a
  // colon are passed down by the loop below as well, and return at once.
  const json::object* o = v.if_object();
  if (!o) return;
  for (const auto& [key, member] : *o) {
    // The root's path is empty and adds no slash, so the paths grow as "storage", "storage/2",
    // "storage/2/title".
    const std::string at = path.empty() ? std::string(key) : path + "/" + std::string(key);
    // A colon is enough here, whatever the rest of the text looks like. emplace keeps an entry
    // that is already there, so a key used in several places is reported with the first.
    if (member.is_string() && member.get_string().find(':') != json::string::npos)
      used.emplace(std::string(member.get_string()), std::string(kConfigFile) + ": " + at);
    else
      ConfigKeys(member, at, used);
  }
}

// Texts of a template that have the shape of a key.
void TemplateKeys(const json::value& v, const std::string& file, std::map<std::string, std::string>& used) {
  // Stricter than ConfigKeys about the text, which must have the key's shape as a whole, and wider
  // in its reach, since arrays are walked too.
  if (const json::string* s = v.if_string()) {
    if (std::regex_match(s->begin(), s->end(), KeyShape())) used.emplace(std::string(*s), file);
  } else if (const json::object* o = v.if_object()) {
    for (const auto& [key, member] : *o) TemplateKeys(member, file, used);
  } else if (const json::array* a = v.if_array()) {
    for (const json::value& e : *a) TemplateKeys(e, file, used);
  }
}

// A file that cannot be opened reads as an empty text.
std::string ReadSource(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> LanguageTables(const ContentFiles& files) { return files.Files("bundles/lang", ".json"); }

}  // namespace

const std::vector<CodeFile>& CodeFiles(const fs::path& sources) {
  // Each source root is read once and kept for the life of the process; later changes on disk are
  // not seen. Map nodes do not move, so a returned reference stays valid when another root is
  // added.
  static std::map<std::string, std::vector<CodeFile>> cache;
  auto [it, fresh] = cache.try_emplace(sources.string());
  if (!fresh) return it->second;
  for (const char* dir : {"src", "app"}) {
    // The directory iterator would throw on a missing directory, so a root with only one of the
    // two still works.
    if (!fs::is_directory(sources / dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(sources / dir)) {
      const auto ext = e.path().extension();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      // The name is relative to the root and has forward slashes on every platform, as in
      // "src/shop/shop_rules.h".
      it->second.push_back({e.path().lexically_relative(sources).generic_string(), ReadSource(e.path())});
    }
  }
  return it->second;
}

const std::vector<CodeLiteral>& CodeLiterals(const fs::path& sources) {
  static std::map<std::string, std::vector<CodeLiteral>> cache;
  auto [it, fresh] = cache.try_emplace(sources.string());
  if (!fresh) return it->second;
  // Group 1 is the text between the quotes, with its escapes left as written; an escaped quote
  // does not end it, and a literal cannot span lines. The raw string needs its "re" delimiter
  // because the pattern itself holds a parenthesis followed by a quote.
  static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
  for (const CodeFile& f : CodeFiles(sources))
    for (std::sregex_iterator m(f.text.begin(), f.text.end(), literal), end; m != end; ++m)
      it->second.push_back({f.file, (*m)[1]});
  return it->second;
}

// Gathers the used keys first, from the configuration, then the templates and scenes, then the
// code, and compares them with the tables afterwards. That order decides which place a finding
// names for a key with several uses.
std::vector<Finding> CheckTextKeys(const ContentSource& c) {
  std::vector<Finding> out;
  std::map<std::string, std::string> used;  // key -> where it is first used
  if (const json::value* config = c.files.Json(kConfigFile)) ConfigKeys(*config, "", used);
  std::vector<std::string> templates = TemplateFiles(c.files);
  for (const std::string& f : c.files.Files("Scenes", ".json")) templates.push_back(f);
  for (const std::string& f : templates)
    if (const json::value* t = c.files.Json(f)) TemplateKeys(*t, f, used);
  // Only a complete key counts: a literal such as "storage:", which code could join with an id,
  // does not fit the shape.
  for (const CodeLiteral& l : CodeLiterals(c.sources))
    if (std::regex_match(l.text, KeyShape())) used.emplace(l.text, l.file);

  const std::vector<std::string> tables = LanguageTables(c.files);
  // Without this return the loops over the tables would have nothing to visit, and the check would
  // pass.
  if (tables.empty()) return {{"bundles/lang", "holds no language table"}};
  std::map<std::string, std::vector<std::string>> holders;  // key -> the tables that have it
  for (const std::string& table : tables) {
    const json::value* t = c.files.Json(table);
    // The broken table stays in the list, so each used key is also reported as lacking in it.
    if (!t || !t->is_object()) {
      out.push_back({table, "is no JSON object of key and text"});
      continue;
    }
    for (const auto& [key, text] : t->as_object()) {
      // An empty text does not make the table a holder of the key, so the loops below treat the
      // key as absent there.
      if (!text.is_string() || text.get_string().empty())
        out.push_back({table + ": " + std::string(key), "has no text"});
      else
        holders[std::string(key)].push_back(table);
    }
  }
  for (const auto& [key, where] : used)
    for (const std::string& table : tables) {
      const auto h = holders.find(key);
      if (h == holders.end() || std::find(h->second.begin(), h->second.end(), table) == h->second.end())
        out.push_back({table, "lacks \"" + key + "\", which " + where + " uses"});
    }
  // Compares the tables with each other, whether or not a key is used. With three tables and a key
  // held by two, the sizes 2 and 3 differ and the third table is named. A used key gets this
  // finding besides the one above.
  for (const auto& [key, have] : holders)
    if (have.size() != tables.size())
      for (const std::string& table : tables)
        if (std::find(have.begin(), have.end(), table) == have.end())
          out.push_back({table, "lacks \"" + key + "\", which " + have.front() + " has"});
  return out;
}

std::vector<Finding> CheckItemTexts(const ContentSource& c) {
  std::vector<Finding> out;
  const json::value* config = c.files.Json(kConfigFile);
  if (!config) return {{kConfigFile, "does not parse"}};
  // A text the translation turns into the player's language: a key.
  auto expectKey = [&](const json::value& entry, const char* field, const std::string& where) {
    // Tests only that a text with a colon is there; whether the tables hold that key is left to
    // CheckTextKeys.
    const json::value* v = eng::json::find(entry, field);
    if (!v || !v->is_string() || v->get_string().find(':') == json::string::npos)
      out.push_back({where, std::string("has no \"") + field + "\" language key"});
  };
  if (const json::value* storage = eng::json::find(*config, "storage"); storage && storage->is_object())
    for (const auto& [sid, entry] : storage->as_object()) {
      const std::string where = std::string(kConfigFile) + ": storage/" + std::string(sid);
      expectKey(entry, "title", where);
      // Zones show their title only.
      if (eng::json::getString(entry, "type") != "Zones") expectKey(entry, "description", where);
    }
  if (const json::value* crafting = eng::json::find(*config, "crafting"); crafting && crafting->is_object())
    for (const auto& [id, recipe] : crafting->as_object()) {
      const std::string where = std::string(kConfigFile) + ": crafting/" + std::string(id);
      expectKey(recipe, "title", where);
      expectKey(recipe, "description", where);
    }
  // A daily mission's row shows its description.
  if (const json::value* daily = eng::json::find(*config, "daylics"); daily && daily->is_object())
    for (const auto& [stage, entry] : daily->as_object())
      if (const json::value* missions = eng::json::find(entry, "missions"); missions && missions->is_object())
        for (const auto& [id, mission] : missions->as_object())
          expectKey(mission, "description",
                    std::string(kConfigFile) + ": daylics/" + std::string(stage) + "/missions/" + std::string(id));
  return out;
}

// Checks the achievements themselves, then the index that names them by controller and event.
// Without an "ach" object the first part is skipped and each id in the index becomes a finding.
std::vector<Finding> CheckAchievements(const ContentSource& c) {
  std::vector<Finding> out;
  const json::value* config = c.files.Json(kConfigFile);
  if (!config) return {{kConfigFile, "does not parse"}};
  const json::value* ach = eng::json::find(*config, "ach");
  const json::object* achs = ach ? ach->if_object() : nullptr;
  if (achs)
    for (const auto& [id, entry] : *achs) {
      const std::string where = std::string(kConfigFile) + ": ach/" + std::string(id);
      const json::value* missions = eng::json::find(entry, "missions");
      // The continue also protects the loop below, whose get_array() requires an array.
      if (!missions || !missions->is_array() || missions->get_array().size() != 3) {
        out.push_back({where, "has not three missions"});
        continue;
      }
      for (const json::value& m : missions->get_array()) {
        if (!eng::json::find(m, "need")) out.push_back({where, "has a mission without its \"need\""});
        for (const char* field : {"title", "description"}) {
          const std::string key = eng::json::getString(m, field);
          if (key.find(':') == std::string::npos)
            out.push_back({where, std::string("has a mission without its \"") + field + "\" language key"});
        }
      }
    }
  const std::string indexFile = "dataJSON/achivements.json";
  const json::value* index = c.files.Json(indexFile);
  if (!index || !index->is_object()) {
    out.push_back({indexFile, "is no JSON object"});
    // The findings about the achievements are kept, unlike at the early return above.
    return out;
  }
  for (const auto& [controller, events] : index->as_object()) {
    if (!events.is_object()) continue;
    for (const auto& [event, ids] : events.as_object()) {
      if (!ids.is_array()) continue;
      for (const json::value& id : ids.get_array()) {
        // The members of "ach" are keyed by text, so the id is turned into text before the lookup.
        const std::string text = eng::json::asString(id);
        if (!achs || !achs->contains(text))
          out.push_back({indexFile + ": " + std::string(controller) + "/" + std::string(event),
                         "names achievement " + text + ", which \"ach\" lacks"});
      }
    }
  }
  return out;
}

}  // namespace sky::test
