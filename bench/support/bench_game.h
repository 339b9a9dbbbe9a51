#pragma once
// Set-up shared by the benchmarks that run the game on its own assets: a clean engine reading
// assets/, logs off, an island map that is open on every cell, and unit records as the save keeps
// them.
#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/templates_manager.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "units/unit_pool.h"
#include "world/island_mark_asset.h"
// The tests' reader of the built bundles, compiled into the benchmark program that includes this.
#include "support/bundle_pictures.cpp"

namespace bench {

// The bytes of a file ("" when it cannot be read).
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The templates and pictures the built bundles bring, given to every scene as it loads, as the
// game's loader gives them: without them every unit of an island is an empty placeholder.
inline void UseBuiltBundles() {
  sky::test::InstallBundlePictures();
  eng::SceneManager::sceneLoaded().Add([](eng::Scene&) {
    if (sky::TemplatesManager* manager = sky::TemplatesManager::instance()) sky::test::AddBundleTemplates(manager);
  });
}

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
  UseBuiltBundles();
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

// The home island "81" grown to UNITS units on a SIDE x SIDE map: the small kinds on a lattice of
// 2 x 2 blocks over the first 66 rows, the bakeries (3 x 3) on the rest. Even ids run a timer that
// ends an hour after NOW, odd ones are done and show their bubble.
inline std::string GrownHomeIsland(int unitCount, int side, int now) {
  namespace json = boost::json;
  json::object units;
  int id = 0;
  auto state = [now](int n, int duration) { return n % 2 == 0 ? now + duration : now - 1; };
  static const char* kSmall[] = {"160", "301", "400", "600", "601", "500", "2603", "300"};
  for (int z = 0; z + 2 <= 66 && id < unitCount; z += 2)
    for (int x = 0; x + 2 <= side && id < unitCount; x += 2) {
      ++id;
      const std::string sid = kSmall[id % 8];
      json::object r;
      if (sid == "160")
        r = UnitRecord(id, sid, x, z, "StartIsland", json::array{"100"}, state(id, 3600), 0);
      else if (sid == "301" || sid == "300")
        r = UnitRecord(id, sid, x, z, "StartIsland", json::array{"1"}, state(id, 3600), 10);
      else if (sid == "400")
        r = UnitRecord(id, sid, x, z, "StartIsland", json::array{"1"}, state(id, 3600), 6);
      else if (sid == "600" || sid == "601")
        r = UnitRecord(id, sid, x, z, "StartIsland", json::array(), 0, 3);
      else
        r = UnitRecord(id, sid, x, z, "StartIsland", json::array(), 0, 0);
      units[std::to_string(id)] = std::move(r);
    }
  for (int z = 66; z + 3 <= side && id < unitCount; z += 3)
    for (int x = 0; x + 3 <= side && id < unitCount; x += 3) {
      ++id;
      units[std::to_string(id)] = UnitRecord(id, "200", x, z, "StartIsland", json::array{"1000"}, state(id, 3600), 1);
    }
  return WorldText("81", json::object{{"1", "StartIsland"}, {"2", "StartIsland"}}, std::move(units));
}

// Loads SCENE and runs frames, at most MAX_FRAMES, until every unit of the stored island is placed;
// false when the signal never came.
inline bool LoadUntilUnitsPlaced(const std::string& scene, int maxFrames) {
  bool loaded = false;
  const auto token = sky::UnitPool::OnAllUnitsLoad().Add([&] { loaded = true; });
  sky::UnitPool::Instance()->RefreshUnitsCount();
  eng::SceneManager::LoadScene(scene);
  for (int frame = 0; frame < maxFrames && !loaded; ++frame) eng::Engine::RunFrames(1);
  sky::UnitPool::OnAllUnitsLoad().Remove(token);
  return loaded;
}

}  // namespace bench
