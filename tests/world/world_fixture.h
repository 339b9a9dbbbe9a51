#pragma once
// Island scenes on a fresh engine: a small configuration with footprints, an in-memory store, and a
// scene with one island whose map the test gives.
#include <boost/json/value.hpp>

#include <string>
#include <string_view>

#include "engine/store.h"
#include "save/user_controller.h"
#include "support/engine_fixture.h"
#include "world/island.h"

namespace sky::test {

inline constexpr std::string_view kWorldConfig = R"({
  "storage": {
    "2": {"type": "Energy"}, "3": {"type": "Coins"}, "4": {"type": "Exp"}, "5": {"type": "Gems"},
    "200": {"type": "Building", "area": {"w": "3", "h": "1"}},
    "160": {"type": "Field", "area": {"w": "2", "h": "2"}},
    "500": {"type": "Decor"},
    "600": {"type": "Resource", "area": {"w": "1", "h": "1"}}
  },
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 10}],
  "ach": {}
})";

class WorldTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The map asset of island NAME: WIDTH x HEIGHT cells all of value FILL.
  static void AddMap(const std::string& name, int width, int height, int fill);
  // Registers scene SCENE holding App, island ISLAND (zone rows n -> n for 1..4) and the player state.
  static void RegisterScene(const std::string& scene, const std::string& island = "TestIsland");
  // Stores WORLD (a world document) as the player's current world of SCENE and loads the scene.
  UserController* LoadWorld(const std::string& scene, const boost::json::value& world);
  static boost::json::object UnitRecord(int id, std::string_view sid, int x, int z, std::string_view island = "TestIsland");

  eng::MemoryStore* store_ = nullptr;
};

}  // namespace sky::test
