#pragma once
// Set-up shared by the benchmarks that run the game on its own assets: a clean engine reading
// assets/, logs off, an island map that is open on every cell, and unit records as the save keeps
// them.
#include <boost/json.hpp>

#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "world/island_mark_asset.h"

namespace bench {

// A clean engine on the built-in assets with an in-memory store; ISLAND gets a SIDE x SIDE map of
// open cells.
inline void ResetGame(const std::string& island, int side) {
  eng::log::setLevel(eng::log::Level::Off);
  eng::Engine::Reset(true);
  eng::Resources::Reset();
  eng::Resources::SetRoot(std::filesystem::path(SKY_SOURCE_DIR) / "assets");
  sky::IslandMarkAsset map{side, side, std::vector<int>(std::size_t(side) * side, 1)};
  eng::Resources::AddText("Islands/IslandsSO/" + island, eng::json::serialize(map.ToJson()));
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
}

// One unit record of the world document.
inline boost::json::object UnitRecord(int id, const std::string& sid, int x, int z, const std::string& island,
                                      boost::json::array formula = {}, int crafted = 0, int capacity = 0,
                                      int level = 1) {
  return boost::json::object{{"sid", sid},         {"id", id},          {"x", x},
                             {"z", z},             {"rotation", 1},     {"level", level},
                             {"upgrade", 0},       {"crafted", crafted}, {"formulaId", std::move(formula)},
                             {"capacity", capacity}, {"islandName", island}};
}

// The stored world of SCENE: one island holding UNITS, with the zones given.
inline std::string WorldText(const std::string& scene, boost::json::object zones, boost::json::object units) {
  boost::json::object doc{{"isTreasureIsland", 0}, {"zones", std::move(zones)}, {"islandStock", boost::json::object()},
                          {"units", std::move(units)}};
  return eng::json::serialize(boost::json::object{{scene, std::move(doc)}});
}

}  // namespace bench
