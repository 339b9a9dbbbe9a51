#pragma once
// An island of 20 x 20 open cells of zone 1, and walkers made in code as the restore builds them:
// a holder under the island with the unit's object under it (its Unit kind, sprite, animator with
// the walk's parameters and states, Replace and Walk).
#include <functional>
#include <string>

#include "engine/math.h"
#include "support/island_fixture.h"

namespace sky {
class Replace;
class Unit;
class Walk;
}  // namespace sky

namespace sky::test {

class WalkTest : public IslandTest {
 protected:
  WalkTest();
  void SetUp() override;

  // A walker of SID standing on CELL, after its first frame; MAKE adds its kind (a plain Unit else).
  Walk* Walker(eng::Vec2 cell, const std::string& sid = "900",
               const std::function<Unit*(eng::GameObject*)>& make = {});
  // The cell's wall flag, for the placement and the path grid alike.
  void SetWall(int x, int y, bool wall = true);
  void SetZone(int x, int y, int zone);
  // Walks until the walk ends (at most LIMIT seconds); the seconds it took.
  static double WalkToTheEnd(const Walk* walk, double limit = 60);
  static Replace* ReplaceOf(const Walk* walk);
  bool Lists(int x, int y, const Walk* walk) const;
};

}  // namespace sky::test
