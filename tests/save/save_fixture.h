#pragma once
// Island scenes with a player state on a fresh engine: a small configuration, an in-memory store
// the test can look into, and helpers to place units and read stored documents.
#include <boost/json/value.hpp>

#include <string>
#include <string_view>

#include "core/app.h"
#include "engine/store.h"
#include "save/user_controller.h"
#include "support/engine_fixture.h"

namespace sky::test {

// Item ids 2 to 5 are the currencies; 100 to 103 ordinary unit types.
inline constexpr std::string_view kTestConfig = R"({
  "storage": {
    "2": {"type": "Energy"}, "3": {"type": "Coins"}, "4": {"type": "Exp"}, "5": {"type": "Gems"},
    "100": {"type": "Building"}, "101": {"type": "Decor"}, "102": {"type": "Decor"}, "103": {"type": "Decor"}
  },
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 10}, {"experience": 30}, {"experience": 70}],
  "ach": {}
})";

class SaveTest : public EngineTest {
 public:
  // Registers island scene NAME: App, an island object "Island1" with a "Units" child, and the
  // player state (loaded when the scene goes live); with WITHPROFILESYNC also the profile sync,
  // which pushes to the game server of the settings.
  static void RegisterIsland(const std::string& name, bool withProfileSync = false);
  // Loads island NAME (registering it when needed) and returns its player state.
  UserController* LoadIsland(const std::string& name);
  // Places a unit object of item SID at POSITION on "Island1"; FROMSHOP marks it as not bought yet.
  static eng::GameObject* PlaceUnit(const std::string& sid, eng::Vec2 position, bool fromShop = false);
  // The stored text of KEY parsed (null when absent or not JSON).
  static boost::json::value Stored(std::string_view key);
  // Stores a text under KEY and commits it.
  static void Store(std::string_view key, std::string_view text);
  // The built-in default at PATH, parsed.
  static boost::json::value Default(std::string_view path);
  // Visiting a friend's island while set.
  static void SetFriendWorld(bool friendWorld);

 protected:
  void SetUp() override;
  void TearDown() override;

  eng::MemoryStore* store_ = nullptr;
};

}  // namespace sky::test
