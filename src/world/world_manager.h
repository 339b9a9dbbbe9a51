#pragma once
// The world documents: the loaded island's records and zones, the document of all islands, and the
// built-in templates of islands never visited.
//
// A world document: {"isTreasureIsland": 0|1, "zones": {zone id: island name},
//   "islandStock": {item id: count}, "units": {unit id: unit record}} (and, in the document of all
// islands, "freezersSpawned" and "invaders2199Spawned"; "islandMap" on a grown island).
#include <boost/json/fwd.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/object.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "save/ordered_dict.h"
#include "units/unit_data.h"

namespace sky {

class WorldManager : public eng::Component {
 public:
  static WorldManager* instance();

  // Reads the loaded scene's world document (the player's own from "UserCurrendWorld", a friend's
  // from the friend data, else the built-in template) into the player state, and on the player's
  // own islands turns the stored pending changes into change records.
  void LoadCurrentWorld();
  // Folds the pending changes in and returns the loaded island's document.
  boost::json::value GetCurrentWorld();
  boost::json::value GetCurrentWorld(const boost::json::storage_ptr& sp);
  // Every island's document by scene name, the loaded one (on the player's own islands) as it is now.
  boost::json::value GetWorldData();
  boost::json::value GetWorldData(const boost::json::storage_ptr& sp);
  // Reads the stored documents of all the player's worlds into allWorldsData; their units raise the
  // player's unit id.
  void LoadWorlds();
  // The built-in world text "Worlds/<name>" (scene name to its document), line breaks dropped;
  // "" when there is none.
  static std::string ReadNewWorld(std::string_view worldName);
  // An island nobody has built on: the document stored for a world without a template.
  static boost::json::value EmptyWorld();

  // The most units a world may hold: a stored world beyond it is refused whole (a world of hundreds of
  // thousands of units would take minutes and gigabytes to restore). The largest built-in island, the
  // new player's home island, holds 74 units on the 1,156 cells of its map; this is 270 times that,
  // above every cell of every built-in island map together.
  static constexpr std::size_t kMaxUnits = 20000;
  // The units a load of WORLD restores: its records and the pending CHANGES (may be null) that add one.
  static std::size_t UnitCount(const boost::json::value& world, const boost::json::value* changes);

  // Zone id to island name of the loaded world.
  OrderedDict<std::string> zonesData;
  // The map asset the loaded world's island is laid on when it is not the island's own ("islandMap";
  // the tutorial's grown island). Kept in the document, so the island keeps its map after the tutorial.
  std::string islandMap;
  // The "islandMap" of the document SCENE will load (a friend's on a visit, else the stored or built-in
  // one of the player); "" for the island's own map. Read while the scene is built.
  static std::string StoredIslandMap(const std::string& scene);
  // What the last LoadWorlds read: scene name to world document, the loaded world's document, the
  // unit records of the world read last, and the loaded scene. The two documents live in an arena
  // of their own, made afresh by each LoadWorlds: a push or a save copies islands of thousands of
  // units through them. The arena is not counted (a count taken by every node slows the push): a
  // copy kept past the next LoadWorlds must be made with storage of its own.
 private:
  std::unique_ptr<boost::json::monotonic_resource> documentsArena_;  // declared first: outlives them

 public:
  boost::json::object allWorldsData;
  boost::json::object worldData;
  UnitRecords unitData;
  std::string currentScene;
  // Unit records of the loaded world that cannot be read, as they were: their id or cells are no
  // integers, or a number is beyond the record's 32 bits (also a pending change that holds one).
  std::vector<std::pair<std::string, std::string>> unreadableUnits;  // key, JSON text

  // Whether a unit record has an integer "id", "x" and "z" (a number or a text of one) and every
  // number fits its 32-bit member.
  static bool IsReadableRecord(const boost::json::value& record);
  // Whether every int member that holds a number (or a text of one) holds one within 32 bits: a
  // larger one would read as 0.
  static bool NumbersFit(const boost::json::value& record);

 private:
  boost::json::value CurrentDocument(bool withSpawnCounters, const boost::json::storage_ptr& sp) const;
};

}  // namespace sky
