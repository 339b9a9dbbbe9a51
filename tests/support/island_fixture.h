#pragma once
// An island scene "81" on the headless engine: the app, the player state, a world camera over one
// 20 x 20 island "Island1" with its ground collider, and the pointer plane under it. A test folder
// names its configuration and adds the objects its scene needs beside these.
#include <string>
#include <string_view>

#include "support/engine_fixture.h"

namespace eng {
class Camera;
}

namespace sky {
class App;
class Island;
class Stock;
class UserController;
}  // namespace sky

namespace sky::test {

class IslandTest : public EngineTest {
 protected:
  // CONFIG is the game configuration ("dataJSON/game") the scene reads.
  explicit IslandTest(std::string_view config) : config_(config) {}
  void SetUp() override;
  void TearDown() override;
  // Stores `storedWorld`, loads the scene and runs its first frame; the tutorial is over.
  void LoadIsland();
  // Called while the scene is built, after the island's own objects, with its camera and island.
  virtual void AddToScene(eng::GameObject* /*camera*/, eng::GameObject* /*island*/) {}

  // The pointer stream (the mouse).
  static void Down(eng::Vec2 p);
  static void Move(eng::Vec2 p);
  static void Up(eng::Vec2 p);

  App* app = nullptr;
  UserController* uc = nullptr;
  Island* island = nullptr;
  eng::Camera* cam = nullptr;
  Stock* stock = nullptr;
  // "UserCurrendWorld" before the scene loads: island 81 with its one zone and no units.
  std::string storedWorld =
      R"({"81": {"isTreasureIsland": 0, "zones": {"1": "Island1"}, "islandStock": {}, "units": {}}})";

 private:
  std::string config_;
};

}  // namespace sky::test
