#pragma once
// Walk: the movement of every unit that walks on an island (workers, heroes, animals, walking
// buildings). It strolls the unit at random around its centre cell, walks it to a given cell along a
// path of the island's path grid, keeps the cells' unit lists, the unit's cell, drawing order, facing
// and walk animation up to date on the way, and finds a free cell near a point for a unit that must
// step aside. The unit's kind decides when to stroll (its own routine calls StartWalk every 10 to
// 15 s); Walk moves the unit's holder, the object under the island that carries its position.
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "world/path_grid.h"

namespace eng {
class Animator;
}

namespace sky {

class Island;
class Replace;
class SpriteRenderer;
class Unit;

class Walk : public eng::Component {
  SKY_COMPONENT(Walk)
 public:
  // ---- Set on the template ----
  int radius = 5;          // half-width in cells of the square strolls pick their target in
  float walkSpeed = 1;     // path cells a second
  int numberOfRestAnimation = 0;
  bool noRest = false;
  eng::Vec2 restAnimationPeriod{5, 10};  // seconds between idle animations, drawn from x to y
  eng::Vec3 tempScale{0, 0, 0};          // a scale given back at the next stroll; zero for none

  // ---- State ----
  bool walk = false;        // moving along path now
  bool walkStoped = false;  // parked: the kind's stroll routine starts nothing while set
  eng::Handle<eng::GameObject> parentTransform;  // the holder, whose local position moves
  eng::Handle<Replace> thisReplace;
  eng::Handle<SpriteRenderer> sprite;
  eng::Handle<eng::Animator> animator;
  // The cells still to walk, the one being reached first; none when the last search found no way.
  std::optional<std::vector<GridCell>> path = std::vector<GridCell>{};
  float t = 0;                // 0 to 1 between startPosotion and finishPosition
  eng::Vec2 walkCenter{0, 0};
  eng::Vec2 startPosotion{0, 0};   // island-local position of the cell being left
  eng::Vec2 finishPosition{0, 0};  // and of the next one
  bool facingLeft = true;
  float timeToRest = 0;

  // The island the unit stands on, read afresh from its placement each time.
  Island* unitIsland();

  // A stroll to a random cell of the square around walkCenter; parks the unit when no cell is free.
  void StartWalk();
  // Stops at once and parks the unit.
  void StopWalk();
  // Walks to CELL along the island's path grid; a parked unit walks there and stays parked.
  void WalkTo(eng::Vec2 gridPosition);
  void WaltToAndStay(eng::Vec2 gridPosition);
  // The first cell that is not a wall, scanning from CURTARGET over RADIUS cells towards the lower
  // cells (UP) or the higher ones, inside the grid; (0, 0) when there is none.
  eng::Vec2 FindEmptySpace(bool up, eng::Vec2 curTarget, int radius);
  std::optional<eng::Vec2> GetVectorFromCycle(eng::Vec2 beginPos, eng::Vec2 endPos, bool up);
  // Moves the unit's entry in the cells' unit lists to TARGET; with SAVE the record is stored as
  // if the unit stood there.
  void SetObjectToGrid(eng::Vec2 targetPosition, bool save);
  void clearNode();
  void Flip();
  void ResetRestAnimation();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  // The cell reached: the unit settles on it and sets out for the next one (false: the walk ended).
  bool ReachCell();
  void Stop();
  void SetSortingOrder(int order);
  std::optional<std::vector<GridCell>> FindPath(eng::Vec2 from, eng::Vec2 to);
  Unit* OwnUnit() const;
  bool looked_ = false;  // the first frame's look-ups are done
};

// The stroll routine of a walking kind (started under the name "StartWalk" on its unit): waits a
// random 10 to 15 s, then strolls unless the walk is parked or moving or the unit is fresh from the
// shop, and so on for as long as the unit exists.
eng::Routine StrollEvery10To15Seconds(eng::Component* unit);

}  // namespace sky
