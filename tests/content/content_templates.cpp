// The templates: every component type they name is registered, every object a field refers to is in
// the template, every template a text or the code names exists, the scenes set the fixed templates
// the code builds bubbles from, and each unit the content places has one template of its kind.
#include <boost/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

#include "content_rules.h"
#include "engine/json.h"
#include "engine/templates.h"

namespace sky::test {
namespace {

namespace json = boost::json;
namespace fs = std::filesystem;

// Fixed templates (fields of the scenes' TemplatesManager) that the code builds from, with the
// component each must build. A subsystem whose bubbles come from one adds it here.
struct FixedTemplate {
  // The value of this field in a scene is a template path without its ".json".
  const char* field;
  // Enough if it stands on any object of the template, not just the top one.
  const char* component;
};
const FixedTemplate kFixedTemplates[] = {
    {"bonusItem", "BonusItem"},
};

// Folders of the resources that hold templates: a text naming "<folder>/<name>" names a template.
const char* const kTemplateFolders[] = {"Windows/", "Hud/", "Templates/", "Effects/", "Scenes/"};

// A bare folder is no name: "Windows/" fails the size test, "Windows/Shop" passes. The match is by
// prefix, so a new template folder goes unchecked until it is in the list above.
bool NamesTemplate(std::string_view s) {
  for (const char* f : kTemplateFolders)
    if (s.starts_with(f) && s.size() > std::string_view(f).size()) return true;
  return false;
}

// Null both when the node has no children and when "children" is not an array, so callers need one
// test.
const json::array* Children(const json::value& node) {
  const json::value* c = eng::json::find(node, "children");
  return c ? c->if_array() : nullptr;
}

// The object at REF ("@", "@A/B" by names, "@#0/2" by child indices) below ROOT; SCENE holds the
// top objects of a scene file ("@@K..." starts at the K-th).
const json::value* Resolve(const json::value& root, std::string_view ref, const json::array* scene) {
  // Null means the reference leads nowhere; a lone "@" gives ROOT itself, since the loop below
  // then has no part to follow.
  if (ref.empty() || ref[0] != '@') return nullptr;
  ref.remove_prefix(1);
  if (!ref.empty() && ref[0] == '@') {
    ref.remove_prefix(1);
    // Reads the leading digits as the index of the top object: "@@12#0" gives k = 12 and used = 2,
    // leaving "#0" for the rest of the path.
    std::size_t k = 0, used = 0;
    while (used < ref.size() && ref[used] >= '0' && ref[used] <= '9') k = k * 10 + std::size_t(ref[used++] - '0');
    if (!scene || used == 0 || k >= scene->size()) return nullptr;
    // Puts one "@" back so that the rest is read as a plain reference below that object: "@@2A/B"
    // becomes "@A/B" under the third top object. The temporary string lives until the call
    // returns, and the result points into the document, not into the string.
    return Resolve((*scene)[k], "@" + std::string(ref.substr(used)), scene);
  }
  // The "#" stands once, before the first part, and makes all the parts indices: "@#0/2" is the
  // third child of the first child.
  const bool byIndex = !ref.empty() && ref[0] == '#';
  if (byIndex) ref.remove_prefix(1);
  const json::value* cur = &root;
  while (!ref.empty() && cur) {
    const std::size_t slash = ref.find('/');
    const std::string part(ref.substr(0, slash));
    // Without a slash the part was the last one, and the empty rest ends the loop.
    ref = slash == std::string_view::npos ? std::string_view{} : ref.substr(slash + 1);
    const json::array* kids = Children(*cur);
    const json::value* next = nullptr;
    if (kids && byIndex) {
      const auto i = eng::json::parseInt64(part);
      // A part that is no number, or an index past the end, leaves next null, and the reference
      // does not resolve.
      if (i && *i >= 0 && std::size_t(*i) < kids->size()) next = &(*kids)[std::size_t(*i)];
    } else if (kids) {
      for (const json::value& k : *kids)
        if (eng::json::getString(k, "name") == part) {
          // Among children of the same name the first one wins.
          next = &k;
          break;
        }
    }
    cur = next;
  }
  return cur;
}

// Calls FN with every component object of NODE and its children, and the node's path.
template <class Fn>
void EachComponent(const json::value& node, const std::string& path, Fn&& fn) {
  // Names are joined from the top object down, as in "Shop/Buttons/Ok", so that a finding tells
  // where to look. Components of a parent are passed to FN before those of its children.
  const std::string here = path.empty() ? eng::json::getString(node, "name") : path + "/" + eng::json::getString(node, "name");
  if (const json::value* cs = eng::json::find(node, "components"); cs && cs->is_array())
    for (const json::value& c : cs->as_array()) fn(c, here);
  if (const json::array* kids = Children(node))
    for (const json::value& k : *kids) EachComponent(k, here, fn);
}

// The top objects of a scene file, or the template itself as its one top object.
std::vector<const json::value*> TopObjects(const json::value& doc, const json::array** scene) {
  *scene = nullptr;
  // An "objects" array is what marks a scene file. SCENE is then set for Resolve(), while for a
  // plain template it stays null and "@@" references do not resolve. The pointers reach into DOC,
  // which must outlive them.
  if (const json::value* objects = eng::json::find(doc, "objects"); objects && objects->is_array()) {
    *scene = &objects->as_array();
    std::vector<const json::value*> out;
    for (const json::value& o : objects->as_array()) out.push_back(&o);
    return out;
  }
  return {&doc};
}

std::vector<std::string> TemplatesAndScenes(const ContentFiles& files) {
  std::vector<std::string> out = TemplateFiles(files);
  for (const std::string& f : files.Files("Scenes", ".json")) out.push_back(f);
  return out;
}

// Texts in a document that name a template.
void TemplateNames(const json::value& v, std::vector<std::string>& out) {
  // Values are searched at any depth, but the keys of objects are not looked at.
  if (const json::string* s = v.if_string()) {
    if (NamesTemplate(*s)) out.emplace_back(*s);
  } else if (const json::object* o = v.if_object()) {
    for (const auto& [k, m] : *o) TemplateNames(m, out);
  } else if (const json::array* a = v.if_array()) {
    for (const json::value& e : *a) TemplateNames(e, out);
  }
}

std::string ReadCode(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The layer of the object that holds a collider must be "Unit", or no tap ray finds the unit.
bool CollidersOnUnitLayer(const json::value& node, bool parentOnUnit) {
  const json::value* l = eng::json::find(node, "layer");
  // The layer is not handed down: the first call and the recursion both pass false, so a child
  // with a collider needs a "layer" of its own even under a parent on "Unit".
  const bool onUnit = l ? eng::json::asString(*l) == "Unit" : parentOnUnit;
  bool ok = true;
  // The type is matched by its ending, so every component whose type ends in "Collider" is held to
  // the rule.
  if (const json::value* cs = eng::json::find(node, "components"); cs && cs->is_array())
    for (const json::value& c : cs->as_array())
      if (eng::json::getString(c, "type").ends_with("Collider") && !onUnit) ok = false;
  if (const json::array* kids = Children(node))
    for (const json::value& k : *kids) ok = CollidersOnUnitLayer(k, false) && ok;
  return ok;
}

bool InCheckedCode(std::string_view file) {
  // The added slash keeps "src/ui" from matching a folder such as "src/ui_old".
  for (const char* dir : kCheckedCode)
    if (file.starts_with(std::string(dir) + "/")) return true;
  return false;
}

// The folder of the header that declares each class of the game ("SimpleWindow" -> "src/ui"). A
// stand-in's header (its comment opens with "Stand-in") waits for its feature in a folder that may
// have landed otherwise: its classes count as not landed.
const std::map<std::string, std::string>& ClassFolders(const fs::path& sources) {
  static std::map<std::string, std::map<std::string, std::string>> cache;
  // Filled once for each source path. The map is static and its nodes do not move, so the returned
  // reference stays good for the whole run.
  auto [it, fresh] = cache.try_emplace(sources.string());
  if (!fresh) return it->second;
  // Needs a ":" or "{" after the name, so a forward declaration such as "class Foo;" does not
  // claim the class for the wrong folder.
  static const std::regex declared(R"re(\bclass\s+([A-Za-z_][A-Za-z0-9_]*)\s*(?:final\s*)?[:{])re");
  for (const auto& e : fs::recursive_directory_iterator(sources / "src")) {
    if (!e.is_regular_file() || e.path().extension() != ".h") continue;
    const std::string text = ReadCode(e.path());
    const bool standIn = text.find("#pragma once\n// Stand-in") == 0;
    const std::string folder =
        standIn ? std::string("(stand-in)") : e.path().parent_path().lexically_relative(sources).generic_string();
    for (std::sregex_iterator m(text.begin(), text.end(), declared), end; m != end; ++m)
      it->second.emplace((*m)[1].str(), folder);
  }
  return it->second;
}

}  // namespace

std::vector<std::string> TemplateFiles(const ContentFiles& files) {
  std::vector<std::string> out;
  for (const char* dir : {"Windows", "Hud", "Templates", "Effects"})
    for (const std::string& f : files.Files(dir, ".json")) out.push_back(f);
  // Bundles hold other JSON as well, so just the files below a "templates" folder are taken.
  for (const std::string& f : files.Files("bundles", ".json"))
    if (f.find("/templates/") != std::string::npos) out.push_back(f);
  return out;
}

std::vector<std::string> UnitTemplatesOf(const ContentFiles& files, const std::string& sid) {
  std::vector<std::string> out;
  // The slash before the sid makes the whole file name count: "cow" finds "templates/cow.json" but
  // not "templates/brown_cow.json". More than one bundle may answer, and CheckUnitTemplates()
  // reports that.
  for (const std::string& f : files.Files("bundles", ".json"))
    if (f.ends_with("/templates/" + sid + ".json")) out.push_back(f);
  return out;
}

std::vector<std::string> ComponentTypesOf(const json::value& node) {
  std::vector<std::string> out;
  // A component without a type adds an empty string, and repeated types stay repeated.
  EachComponent(node, "", [&](const json::value& c, const std::string&) { out.push_back(eng::json::getString(c, "type")); });
  return out;
}

void ForEachComponent(const json::value& doc, const std::function<void(const json::value&, const std::string&)>& fn) {
  const json::array* scene = nullptr;
  for (const json::value* top : TopObjects(doc, &scene)) EachComponent(*top, "", fn);
}

std::vector<Finding> CheckTemplateTypes(const ContentSource& c) {
  std::vector<Finding> out;
  for (const std::string& f : TemplatesAndScenes(c.files)) {
    const json::value* doc = c.files.Json(f);
    // This is where an unparsable template or scene is reported; the other template rules pass
    // over it, so it is not listed again by each of them.
    if (!doc) {
      out.push_back({f, "does not parse"});
      continue;
    }
    const json::array* scene = nullptr;
    for (const json::value* top : TopObjects(*doc, &scene))
      EachComponent(*top, "", [&](const json::value& comp, const std::string& at) {
        const std::string type = eng::json::getString(comp, "type");
        if (type.empty())
          out.push_back({f + ": " + at, "has a component without a type"});
        else if (!eng::ComponentTypes::Has(type))
          out.push_back({f + ": " + at, "names the component type \"" + type + "\", which nothing registers"});
      });
  }
  return out;
}

// Resolves the "@" strings in the component fields against the top object they stand under, or
// against the scene's list for "@@". Fields are searched one list deep; strings inside nested
// objects are not checked.
std::vector<Finding> CheckTemplateReferences(const ContentSource& c) {
  std::vector<Finding> out;
  for (const std::string& f : TemplatesAndScenes(c.files)) {
    const json::value* doc = c.files.Json(f);
    if (!doc) continue;
    const json::array* scene = nullptr;
    for (const json::value* top : TopObjects(*doc, &scene))
      EachComponent(*top, "", [&](const json::value& comp, const std::string& at) {
        const json::object* fields = comp.if_object();
        if (!fields) return;
        auto check = [&](const std::string& field, const json::value& v) {
          const json::string* s = v.if_string();
          // Ordinary text and empty strings are no references and pass.
          if (!s || s->empty() || (*s)[0] != '@') return;
          if (!Resolve(*top, std::string_view(s->data(), s->size()), scene))
            out.push_back({f + ": " + at, "field \"" + field + "\" refers to \"" + std::string(*s) + "\", which is not in it"});
        };
        for (const auto& [name, v] : *fields) {
          if (const json::array* list = v.if_array())
            for (const json::value& e : *list) check(std::string(name), e);
          else
            check(std::string(name), v);
        }
      });
  }
  return out;
}

std::vector<Finding> CheckTemplatePaths(const ContentSource& c) {
  std::vector<Finding> out;
  // Names are written without the extension: "Windows/Shop" is looked up as "Windows/Shop.json".
  // Exists() sees the overlay, so a template the fixture removes counts as missing.
  auto exists = [&](const std::string& path) { return c.files.Exists(path + ".json"); };
  std::vector<std::string> docs = TemplatesAndScenes(c.files);
  docs.push_back(kConfigFile);
  for (const std::string& f : docs) {
    const json::value* doc = c.files.Json(f);
    if (!doc) continue;
    std::vector<std::string> named;
    TemplateNames(*doc, named);
    for (const std::string& n : named)
      if (!exists(n)) out.push_back({f, "names the template \"" + n + "\", which does not exist"});
  }
  // The code of the landed subsystems: template paths and the windows it asks the registry for,
  // unless the window's class belongs to a subsystem still to land.
  const std::map<std::string, std::string>& classes = ClassFolders(c.sources);
  // Catches calls whose window name is a string literal; a name held in a variable is not seen
  // here.
  static const std::regex window(R"re((?:GetWindow|GetGoWindow|GetTyped<[^>]*>|ShowUnitWindow(?:<[^>]*>)?)\("([A-Za-z0-9_]+)"\))re");
  for (const char* dir : kCheckedCode) {
    if (!fs::is_directory(c.sources / dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(c.sources / dir)) {
      const auto ext = e.path().extension();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string text = ReadCode(e.path());
      const std::string file = e.path().lexically_relative(c.sources).generic_string();
      for (std::sregex_iterator m(text.begin(), text.end(), window), end; m != end; ++m) {
        const std::string name = (*m)[1].str();
        const auto owner = classes.find(name);
        // A class known to live outside the checked folders is let off. A name with no known class
        // is still checked, so a misspelt window is reported.
        if (owner != classes.end() && !InCheckedCode(owner->second + "/")) continue;
        if (std::find(std::begin(kWindowsToLand), std::end(kWindowsToLand), name) != std::end(kWindowsToLand)) continue;
        if (!exists("Windows/" + name)) out.push_back({file, "asks for the window \"" + name + "\", which has no template"});
      }
    }
  }
  // Full paths such as "Effects/Glow" written in code are caught here, since the pattern above
  // matches bare window names.
  for (const CodeLiteral& l : CodeLiterals(c.sources)) {
    if (InCheckedCode(l.file) && NamesTemplate(l.text) && !exists(l.text))
      out.push_back({l.file, "names the template \"" + l.text + "\", which does not exist"});
  }
  return out;
}

std::vector<Finding> CheckFixedTemplates(const ContentSource& c) {
  std::vector<Finding> out;
  for (const std::string& f : c.files.Files("Scenes", ".json")) {
    const json::value* doc = c.files.Json(f);
    if (!doc) continue;
    const json::array* scene = nullptr;
    for (const json::value* top : TopObjects(*doc, &scene))
      EachComponent(*top, "", [&](const json::value& comp, const std::string& at) {
        if (eng::json::getString(comp, "type") != "TemplatesManager") return;
        for (const FixedTemplate& t : kFixedTemplates) {
          const std::string path = eng::json::getString(comp, t.field);
          // A path that leads to no readable template gives an empty type list, so it ends in the
          // "builds no" finding below. A scene without a TemplatesManager yields nothing.
          const json::value* tpl = path.empty() ? nullptr : c.files.Json(path + ".json");
          const std::vector<std::string> types = tpl ? ComponentTypesOf(*tpl) : std::vector<std::string>{};
          if (path.empty())
            out.push_back({f + ": " + at, std::string("leaves \"") + t.field + "\" empty; the " + t.component + " bubbles are built from it"});
          else if (std::find(types.begin(), types.end(), t.component) == types.end())
            out.push_back({f + ": " + at, std::string("\"") + t.field + "\" names \"" + path + "\", which builds no " + t.component});
        }
      });
  }
  return out;
}

std::vector<Finding> CheckUnitTemplates(const ContentSource& c) {
  std::vector<Finding> out;
  const json::value* config = c.files.Json(kConfigFile);
  const json::value* storage = config ? eng::json::find(*config, "storage") : nullptr;
  // Everything below looks units up in "storage", so without it this one finding stands for the
  // whole rule.
  if (!storage || !storage->is_object()) return {{kConfigFile, "has no \"storage\""}};
  // What the content places as units: the shop's items, the worlds' units and the spawners' units.
  std::map<std::string, std::string> placed;  // sid -> who places it
  // Having a "market" entry is what puts an item in the shop. As emplace keeps the first entry, a
  // unit that is both sold and placed in a world is reported under "the shop", and once.
  for (const auto& [sid, entry] : storage->as_object())
    if (eng::json::find(entry, "market")) placed.emplace(std::string(sid), "the shop");
  for (const PlacedUnit& u : WorldAndSpawnedUnits(c.files)) placed.emplace(u.sid, u.file);

  for (const auto& [sid, who] : placed) {
    const json::value* entry = eng::json::find(*storage, sid);
    if (!entry) {
      out.push_back({who, "places the unit " + sid + ", which \"storage\" lacks"});
      continue;
    }
    const std::string type = eng::json::getString(*entry, "type");
    const UnitKind* kind = KindOfType(type);
    const std::vector<std::string> files = UnitTemplatesOf(c.files, sid);
    // Zero templates leave nothing to build and two leave the choice open. The checks below use
    // files[0] and rely on there being exactly one.
    if (files.size() != 1) {
      out.push_back({who, "places the unit " + sid + ", which " + std::to_string(files.size()) + " bundle templates hold (one must)"});
      continue;
    }
    const json::value* tpl = c.files.Json(files[0]);
    // CheckTemplateTypes() reports this file, as TemplateFiles() lists it too.
    if (!tpl) continue;
    if (eng::json::getString(*tpl, "name") != sid) out.push_back({files[0], "is not named " + sid});
    const std::vector<std::string> types = ComponentTypesOf(*tpl);
    auto has = [&](std::string_view t) { return std::find(types.begin(), types.end(), t) != types.end(); };
    // The missing kind is tested first because the next branch reads kind->component. The tests
    // from the name down to the collider do not exclude one another, so one template can give
    // several findings.
    if (!kind)
      out.push_back({files[0], "is of the type \"" + type + "\", which no unit kind makes"});
    else if (!has(kind->component))
      out.push_back({files[0], "is of the type \"" + type + "\" but builds no " + kind->component});
    if (!has("Replace")) out.push_back({files[0], "has no Replace: the island cannot place it"});
    if (!CollidersOnUnitLayer(*tpl, false)) out.push_back({files[0], "has a collider off the layer \"Unit\": no tap reaches it"});
  }
  return out;
}

}  // namespace sky::test
