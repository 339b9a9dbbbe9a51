#pragma once
// The tap-game island with the creatures' templates loaded, the drag hand in the scene, and helpers
// that put an invader or a boss on a cell as a spawner does.
#include <boost/json/object.hpp>

#include <string>

#include "clicker_fixture.h"

namespace sky {
class Boss;
class Hand;
class Invader;
class TemplatesManager;
struct UnitData;
}  // namespace sky

namespace sky::test {

class CreatureTest : public ClickerTest {
 protected:
  void AddToScene(eng::GameObject* camera, eng::GameObject* island) override;
  // Loads the island with the new player's save, MEMBERS put into its "User", at LEVEL.
  void LoadAtLevel(int level, const boost::json::object& members = {});
  // A unit of SID from its template on CELL, registered in the save; its first frames have run.
  // With RECORD the unit starts as restored from that saved record.
  eng::GameObject* PlaceCreature(const std::string& sid, eng::Vec2 cell, const UnitData* record = nullptr);
  Invader* PlaceInvader(const std::string& sid, eng::Vec2 cell = {10, 10});
  Boss* PlaceBoss(eng::Vec2 cell = {10, 10});
  // Where a world point shows on the screen.
  eng::Vec2 ScreenOfWorld(eng::Vec3 p) const;

  TemplatesManager* templates = nullptr;
  Hand* hand = nullptr;
};

}  // namespace sky::test
