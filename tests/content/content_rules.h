#pragma once
// The content check: rules over the built-in files (configuration, language tables, scenes, window,
// HUD and bubble templates, unit templates, world documents and data assets), each listing what it
// finds wrong. A subsystem that lands adds its content to the rules' tables: the readers of its
// configuration values (content_values.cpp), its code folder (kCheckedCode), its fixed templates
// (content_templates.cpp) and its unit kinds (kUnitKinds).
#include <array>
#include <boost/json/fwd.hpp>

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content_files.h"

namespace sky::test {

struct Finding {
  std::string where;  // the file and the place in it
  std::string what;
};

// What the rules read.
struct ContentSource {
  const ContentFiles& files;
  std::filesystem::path sources;  // the source tree: the names the code uses
  std::filesystem::path sounds;   // the sounds the build rendered: <clip>.wav
};

struct ContentRule {
  const char* name;   // also the name of its broken case's folder in the fixture
  const char* fails;  // what it fails on
  std::vector<Finding> (*run)(const ContentSource&);
};

// Every rule, in the order they are reported.
const std::vector<ContentRule>& ContentRules();
// A rule in a test's name and messages: its name.
void PrintTo(const ContentRule& rule, std::ostream* os);

// The rules, one area a file.
std::vector<Finding> CheckValueTypes(const ContentSource& c);
std::vector<Finding> CheckTextKeys(const ContentSource& c);
std::vector<Finding> CheckAchievements(const ContentSource& c);
std::vector<Finding> CheckItemTexts(const ContentSource& c);
std::vector<Finding> CheckTemplateTypes(const ContentSource& c);
std::vector<Finding> CheckTemplateReferences(const ContentSource& c);
std::vector<Finding> CheckTemplatePaths(const ContentSource& c);
std::vector<Finding> CheckFixedTemplates(const ContentSource& c);
std::vector<Finding> CheckUnitTemplates(const ContentSource& c);
std::vector<Finding> CheckUnitKinds(const ContentSource& c);
std::vector<Finding> CheckJsonKeys(const ContentSource& c);
std::vector<Finding> CheckSoundClips(const ContentSource& c);
std::vector<Finding> CheckUnplayedClips(const ContentSource& c);
std::vector<Finding> CheckCodeIds(const ContentSource& c);

// ---- shared by the rules ----

inline constexpr const char* kConfigFile = "dataJSON/game.json";

// The source folders whose code is checked for the language keys and window templates it names:
// the landed subsystems (each folder adds itself when it lands).
inline constexpr const char* kCheckedCode[] = {"app",       "src/core",  "src/save",    "src/ui",
                                               "src/stock", "src/world", "src/input",   "src/units",
                                               "src/farming", "src/production", "src/shop",
                                               "src/trade", "src/social", "src/progression", "src/minigames",
                                               "src/quests", "src/events", "src/periphery", "src/tutorial",
                                               "src/kick_buildings", "src/offers"};

// Windows of a checked folder whose classes are still stand-ins, so no template yet (each goes
// when its window is built).
inline constexpr std::array<const char*, 0> kWindowsToLand{};

// A unit kind: the component that makes a unit of it, its subsystem, and the "storage" types whose
// units it makes. Kinds of subsystems 4 to 10 must be offered to a new player.
struct UnitKind {
  const char* component;
  int subsystem;
  std::vector<std::string> types;
};
const std::vector<UnitKind>& UnitKinds();
const UnitKind* KindOfType(std::string_view storageType);

// The highest level a new player reaches in the first sessions.
inline constexpr int kFirstSessionsLevel = 5;

// A unit that a world document or a spawner places: its sid, the file, and the land (a world's
// scene) or the player level (a spawner's) from which it stands there.
struct PlacedUnit {
  std::string sid;
  std::string file;
  std::string land;  // "" for a spawner
  int level = 0;     // a spawner's start level
};
std::vector<PlacedUnit> WorldAndSpawnedUnits(const ContentFiles& files);

// The template files: windows, the HUD's, the fixed and effect templates and the bundles' unit
// templates.
std::vector<std::string> TemplateFiles(const ContentFiles& files);
// The bundle templates of SID ("bundles/<bundle>/templates/<sid>.json").
std::vector<std::string> UnitTemplatesOf(const ContentFiles& files, const std::string& sid);
// The component types of a template node and its children.
std::vector<std::string> ComponentTypesOf(const boost::json::value& node);
// Calls FN with every component of a template or scene document and the path of its object.
void ForEachComponent(const boost::json::value& doc,
                      const std::function<void(const boost::json::value& component, const std::string& at)>& fn);
// The game's code (src/ and app/): each file's path and text.
struct CodeFile {
  std::string file;
  std::string text;
};
const std::vector<CodeFile>& CodeFiles(const std::filesystem::path& sources);
// Every string literal of the checked code, with the file it is in.
struct CodeLiteral {
  std::string file;
  std::string text;
};
const std::vector<CodeLiteral>& CodeLiterals(const std::filesystem::path& sources);

}  // namespace sky::test
