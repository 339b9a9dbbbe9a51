#pragma once
// The island scene of tests/support for the placement, with units made in code (an island root
// with the unit object under it, as the restore builds them).
#include <functional>
#include <string>

#include "engine/math.h"
#include "support/island_fixture.h"

namespace sky {
class Replace;
class Unit;
}  // namespace sky

namespace sky::test {

// Footprints: "100" a 3 x 3 building, "101" a 3 x 1 decoration, "102" a 2 x 2 decoration, "103" a
// 1 x 1 tile, "104" a 2 x 3 building, "105" a decoration far larger than any island.
extern const char* const kPlacementConfig;

class PlacementTest : public IslandTest {
 protected:
  PlacementTest() : IslandTest(kPlacementConfig) {}

  // A unit of SID standing at CELL with record id ID, its cells taken (through the commit's rule).
  Replace* PlaceUnit(const std::string& sid, eng::Vec2 cell, int id, const std::string& type = "Building");
  // A unit taken from the shop at CELL, waiting for confirmation.
  Replace* ShopUnit(const std::string& sid, eng::Vec2 cell, int priceWhat, int priceCount,
                    const std::string& type = "Decor", bool tile = false);
  // The screen point at which the finger puts a lifted unit of footprint LEN on CELL.
  eng::Vec2 FingerFor(eng::Vec2 cell, eng::Vec2 len) const;
  eng::Vec2 ScreenOf(eng::Vec3 world) const;

  // Lifts R by holding on it (press, 0.8 s).
  void Lift(Replace* r);
  // Drags the lifted R so that it stands on CELL, then lifts the finger.
  void DragTo(Replace* r, eng::Vec2 cell);
  bool Wall(int x, int y) const;

  // Adds the unit component to a new unit object; tests give kinds of their own.
  std::function<Unit*(eng::GameObject*)> makeUnit;
};

}  // namespace sky::test
