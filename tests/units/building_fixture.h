#pragma once
// An island scene with a player state, a server clock at a fixed time and a small configuration
// of one production building, for the units' tests.
#include <boost/json/value.hpp>

#include <string>
#include <string_view>

#include "core/unix_time.h"
#include "engine/store.h"
#include "save/user_controller.h"
#include "support/engine_fixture.h"
#include "units/building.h"

namespace eng {
class Camera;
}

namespace sky::test {

// Building 200: level 1 costs 10 coins and one worker, 60 s, pays 5 experience; level 2 costs 20
// coins, 120 s. It produces from level 1: recipe 1001 (2 of item 300 in 60 s), 1002 (1 of 301 in
// 60 s, with one worker, and a roll of treasure "oven"), and from level 2 recipe 1003 (1 of 302 in
// 30 s).
inline constexpr std::string_view kUnitsConfig = R"({
  "storage": {
    "2": {"type": "Energy"}, "3": {"type": "Coins"}, "4": {"type": "Exp"}, "5": {"type": "Gems"},
    "300": {"preview": "flour", "type": "Material"}, "301": {"preview": "bread", "type": "Material"},
    "302": {"preview": "apple_pie", "type": "Material"},
    "200": {"type": "Building", "title": "Bakery",
            "devel": {"obj": {"1": {"3": "10", "164": "1"}, "2": {"3": "20"}},
                      "req": [{"t": "60"}, {"t": "120"}],
                      "rew": [{"4": "5"}, {"4": "10"}],
                      "craft": {"1": ["1001", "1002"], "2": ["1003"]}}}
  },
  "crafting": {
    "1001": {"out": "300", "count": "2", "time": "60", "items": {"3": "1"}},
    "1002": {"out": "301", "count": "1", "time": "60", "items": {"164": "1"}, "treasure": "oven"},
    "1003": {"out": "302", "count": "1", "time": "30", "items": {}}
  },
  "levels": [{"experience": 0}, {"experience": 10}],
  "ach": {}
})";

inline constexpr int kT0 = 1700000000;

class BuildingTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Loads the island scene and sets the server clock to kT0.
  UserController* LoadIsland();
  // Places building 200 from RECORD the way an island restores it, and lets the load finish.
  Building* Restore(const UnitData& record);
  // The server clock.
  static UnixTime* Clock() { return UnixTime::instance(); }
  static void SetNow(int t) { Clock()->serverTime = t; }
  static int Now() { return static_cast<int>(Clock()->serverTime); }
  // The scene's main camera at POSITION, looking along +z.
  static eng::Camera* MainCamera(eng::Vec3 position);
  // The saved record of placement id ID in the player's unit table.
  static UnitData SavedRecord(int id);

  UserController* uc_ = nullptr;
};

}  // namespace sky::test
