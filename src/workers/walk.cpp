/*
 * Moves a unit cell by cell along a path and keeps the grid, drawing order, facing and animation
 * in step with it. StartWalk and WalkTo only find a path, set walk and put t at 1; Update does the
 * moving, calling ReachCell whenever t gets to 1 and sliding the holder between two cells in the
 * meantime. ReachCell ends the walk through Stop, which leaves the unit free to stroll again,
 * while StopWalk also sets walkStoped and so parks it. The stroll routine at the end reads both
 * flags before it starts a new walk.
 */
#include "workers/walk.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

#include "core/random.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/time.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"
#include "world/island.h"

namespace sky {

namespace {

// Animator calls of the walk: a unit whose animator lacks a walk parameter simply does not show it.
void Trigger(eng::Animator* a, const char* name) {
  if (a && a->HasParameter(name)) a->SetTrigger(name);
}
void Untrigger(eng::Animator* a, const char* name) {
  if (a && a->HasParameter(name)) a->ResetTrigger(name);
}
void PlayState(eng::Animator* a, const char* name) {
  if (a && a->HasState(name)) a->Play(name);
}

// Cuts towards zero: 3.9 becomes 3 and -0.5 becomes 0.
int Whole(float v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

Unit* Walk::OwnUnit() const { return GetComponent<Unit>(); }

Island* Walk::unitIsland() {
  if (!thisReplace) thisReplace = GetComponent<Replace>();
  Replace* r = thisReplace.get();
  return r ? r->unitIsland.get() : nullptr;
}

void Walk::Start() {
  animator = GetComponent<eng::Animator>();
  if (Unit* u = OwnUnit()) sprite = u->sprite();
  if (!sprite) sprite = GetComponentInChildren<SpriteRenderer>(true);
  thisReplace = GetComponent<Replace>();
  facingLeft = true;
  path = std::vector<GridCell>{};
  walk = false;
  parentTransform = thisReplace ? thisReplace->Root() : gameObject()->parent();
  // The first idle animation comes after 5 to 10 s of standing whatever restAnimationPeriod says;
  // that range applies from the second one on.
  timeToRest = std::uniform_real_distribution<float>(5, 10)(Rng());
}

std::optional<std::vector<GridCell>> Walk::FindPath(eng::Vec2 from, eng::Vec2 to) {
  Island* island = gameObject()->GetComponentInParent<Island>();
  if (!island) return std::nullopt;
  return island->CurrentPathGrid().FindPath({Whole(from.x), Whole(from.y)}, {Whole(to.x), Whole(to.y)});
}

void Walk::StartWalk() {
  Island* island = unitIsland();
  try {
    if (tempScale != eng::Vec3{0, 0, 0}) {
      gameObject()->setLocalScale(tempScale);
      tempScale = {0, 0, 0};
    }
    // Both throws end in the catch below, which logs the reason and parks the unit, so the stroll
    // routine does not retry it every few seconds.
    if (!island) throw std::runtime_error("the unit stands on no island");
    if (!thisReplace) throw std::runtime_error("the unit has no placement");
    const int cx = Whole(walkCenter.x), cy = Whole(walkCenter.y);
    // The low edge of the square scans from 2, not 0 or 1.
    const int x0 = cx - radius > 0 ? cx - radius : 2;
    const int x1 = cx + radius < island->cells ? cx + radius : island->cells - 1;
    const int y0 = cy - radius > 0 ? cy - radius : 2;
    const int y1 = cy + radius < island->rows ? cy + radius : island->rows - 1;
    const eng::Vec2 own = thisReplace->positionInGrid;
    const int ox = Whole(own.x), oy = Whole(own.y);
    std::vector<GridCell> candidates;
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) {
        const Island::GridNode* n = island->Node(x, y);
        // A target must lie in a zone other than 0, be no wall and differ from the unit's own
        // cell.
        if (n && n->zoneId != 0 && !n->isWall && !(x == ox && y == oy)) candidates.push_back({x, y});
      }
    if (candidates.empty()) {
      StopWalk();
      return;
    }
    // The draw includes both ends, hence size minus one; the empty list has to be handled first,
    // because that subtraction would wrap around on zero.
    const GridCell target =
        candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(Rng())];
    path = FindPath(own, {float(target.x), float(target.y)});
    if (!path) return;  // no way there: the next stroll tries again
    walk = true;
    // A t of 1 makes the next Update call ReachCell at once. It settles the unit on the first cell
    // of the path and aims at the second.
    t = 1;
  } catch (const std::exception& e) {
    eng::log::error(std::string("(catch)Walk: ") + e.what());
    StopWalk();
  }
}

void Walk::StopWalk() {
  walk = false;
  walkStoped = true;
  // The look-up covers a call that comes before Start has filled the handle.
  eng::Animator* a = animator ? animator.get() : GetComponent<eng::Animator>();
  Untrigger(a, "WalkBack");
  Untrigger(a, "WalkFace");
  Trigger(a, "StopWalk");
  if (path) path->clear();
}

void Walk::WalkTo(eng::Vec2 gridPosition) {
  if (!thisReplace) thisReplace = GetComponent<Replace>();
  if (!thisReplace) return;
  path = FindPath(thisReplace->positionInGrid, gridPosition);
  // A failed search leaves walk as it was. A unit already moving finishes its present step, and
  // then ReachCell finds no path and stops it.
  if (!path) return;
  walk = true;
  t = 1;
}

void Walk::WaltToAndStay(eng::Vec2 gridPosition) {
  if (!GetComponent<Replace>()) {
    eng::log::error("Replace is missing");
    return;
  }
  WalkTo(gridPosition);
}

std::optional<eng::Vec2> Walk::GetVectorFromCycle(eng::Vec2 beginPos, eng::Vec2 endPos, bool up) {
  Island* island = unitIsland();
  if (!island) return std::nullopt;
  const PathGrid& ways = island->CurrentPathGrid();
  const int bx = Whole(beginPos.x), by = Whole(beginPos.y), ex = Whole(endPos.x), ey = Whole(endPos.y);
  const int step = up ? -1 : 1;
  // The scan goes column by column and returns the first fit, not the nearest. Upwards from (5,5)
  // to (2,2) it tries (5,5), (5,4), (5,3) and (5,2) before (4,5).
  for (int x = bx; up ? x >= ex : x <= ex; x += step)
    for (int y = by; up ? y >= ey : y <= ey; y += step) {
      const Island::GridNode* n = island->Node(x, y);
      // A cell no way leads into (a closed zone) would leave the walker where it stands.
      if (n && !n->isWall && !ways.IsWall(x, y)) return eng::Vec2{float(x), float(y)};
    }
  return std::nullopt;
}

eng::Vec2 Walk::FindEmptySpace(bool up, eng::Vec2 curTarget, int searchRadius) {
  Island* island = unitIsland();
  if (!island || !island->HasGrid()) return {0, 0};
  const auto clampX = [&](int v) { return std::clamp(v, 0, island->cells - 1); };
  const auto clampY = [&](int v) { return std::clamp(v, 0, island->rows - 1); };
  const int tx = Whole(curTarget.x), ty = Whole(curTarget.y);
  const int shift = up ? -searchRadius : searchRadius;
  const eng::Vec2 from{float(clampX(tx)), float(clampY(ty))};
  // Both corners are clamped to the grid, so the square shrinks at an edge: on 20 columns, target
  // 18 with radius 5 scans 18 to 19 instead of 18 to 23.
  const eng::Vec2 corner{float(clampX(tx + shift)), float(clampY(ty + shift))};
  return GetVectorFromCycle(from, corner, up).value_or(eng::Vec2{0, 0});
}

void Walk::clearNode() {
  Replace* r = thisReplace ? thisReplace.get() : GetComponent<Replace>();
  if (!r) {
    eng::log::error("ERROR_WITH_REPLACE:NULL_REFERENCE");
    return;
  }
  Island* island = r->unitIsland.get();
  Island::GridNode* n = island ? island->Node(Whole(r->positionInGrid.x), Whole(r->positionInGrid.y)) : nullptr;
  if (!n) return;
  eng::GameObject* root = r->Root();
  // The cell lists hold the placement's root object, so that is what is compared. Handles whose
  // object is gone are dropped in the same pass.
  std::erase_if(n->obj, [root](const eng::Handle<eng::GameObject>& h) { return !h || h.get() == root; });
}

void Walk::SetObjectToGrid(eng::Vec2 targetPosition, bool save) {
  Replace* r = thisReplace ? thisReplace.get() : GetComponent<Replace>();
  if (!r) {
    eng::log::error("ERROR_WITH_REPLACE:NULL_REFERENCE");
    return;
  }
  const eng::Vec2 remembered = r->positionInGrid;
  // clearNode finds the old cell through positionInGrid, so that field must still hold the old
  // cell when this method is called.
  clearNode();
  Island* island = r->unitIsland.get();
  if (Island::GridNode* n = island ? island->Node(Whole(targetPosition.x), Whole(targetPosition.y)) : nullptr) {
    eng::GameObject* root = r->Root();
    // The check keeps the unit from being listed twice in one cell.
    if (std::none_of(n->obj.begin(), n->obj.end(), [root](const auto& h) { return h.get() == root; }))
      n->obj.emplace_back(root);
  }
  if (save) {
    // The target is put into positionInGrid only while the record is updated, then the real cell
    // comes back. The unit itself does not move.
    r->positionInGrid = targetPosition;
    if (UserController* uc = UserController::instance()) uc->UpdateUnit(gameObject());
    r->positionInGrid = remembered;
  }
}

void Walk::Flip() {
  facingLeft = !facingLeft;
  Replace::ScaleX(gameObject());
}

void Walk::ResetRestAnimation() {
  if (eng::Animator* a = animator.get(); a && a->HasParameter("NumberOfRestAnimation"))
    a->SetInteger("NumberOfRestAnimation", 0);
}

void Walk::Stop() {
  walk = false;
  eng::Animator* a = animator.get();
  Untrigger(a, "WalkBack");
  Untrigger(a, "WalkFace");
  Trigger(a, "StopWalk");
}

void Walk::SetSortingOrder(int order) {
  SpriteRenderer* own = sprite.get();
  if (!own) return;
  // The sprites under the unit (its bubble among them) keep their places around it.
  const int shift = order - own->order;
  if (shift == 0) return;
  for (SpriteRenderer* r : gameObject()->GetComponentsInChildren<SpriteRenderer>(true)) r->order += shift;
}

bool Walk::ReachCell() {
  t = 0;
  if (!path || path->empty()) {
    Stop();
    return false;
  }
  const GridCell cell = path->front();
  const eng::Vec2 at{float(cell.x), float(cell.y)};
  // The grid entry moves before positionInGrid changes, because the old cell is looked up through
  // that field. The drawing depth is computed after the change so that it can follow the new cell.
  SetObjectToGrid(at, false);
  if (Replace* r = thisReplace.get()) {
    r->positionInGrid = at;
    SetSortingOrder(r->calcDepth());
  }
  startPosotion = Island::ConvertToWorldDimention(at);
  path->erase(path->begin());
  if (path->empty()) {
    Stop();  // walkStoped untouched: the unit strolls again at its kind's next turn
    return false;
  }
  finishPosition = Island::ConvertToWorldDimention({float(path->front().x), float(path->front().y)});
  eng::Animator* a = animator.get();
  // Cells at equal height count as facing the viewer. The opposite trigger and StopWalk are reset
  // first so that a leftover one cannot cut into the new animation.
  if (finishPosition.y > startPosotion.y) {  // the next cell lies higher on the screen
    Untrigger(a, "WalkFace");
    Untrigger(a, "StopWalk");
    PlayState(a, "WalkBack");
    Trigger(a, "WalkBack");
  } else {
    Untrigger(a, "StopWalk");
    Untrigger(a, "WalkBack");
    PlayState(a, "WalkFace");
    Trigger(a, "WalkFace");
  }
  // A step straight up or down matches neither case and keeps the present facing.
  if ((finishPosition.x > startPosotion.x && facingLeft) || (finishPosition.x < startPosotion.x && !facingLeft)) Flip();
  return true;
}

void Walk::Update() {
  const float dt = eng::Time::deltaTime();
  if (timeToRest <= 0 && !noRest) {
    timeToRest = std::uniform_real_distribution<float>(restAnimationPeriod.x, restAnimationPeriod.y)(Rng());
    if (eng::Animator* a = animator.get(); a && a->HasParameter("NumberOfRestAnimation"))
      a->SetInteger("NumberOfRestAnimation",
                    std::uniform_int_distribution<int>(1, std::max(1, numberOfRestAnimation))(Rng()));
  }
  if (!walk) {
    // The rest timer runs only while the unit stands; a walk holds it where it was.
    timeToRest -= dt;
    return;
  }
  if (t >= 1 && !ReachCell()) return;
  // One step takes 1 / walkSpeed seconds: at speed 2 a cell is crossed in half a second.
  t += dt * walkSpeed;
  if (eng::GameObject* holder = parentTransform.get()) {
    // A long frame can push t past 1; the clamp stops the holder exactly on the next cell, and
    // ReachCell resets t in the following frame.
    const float k = std::clamp(t, 0.0f, 1.0f);
    const eng::Vec3 now = holder->localPosition();
    holder->setLocalPosition({startPosotion.x + (finishPosition.x - startPosotion.x) * k,
                              startPosotion.y + (finishPosition.y - startPosotion.y) * k, now.z});
  }
}

eng::Routine StrollEvery10To15Seconds(eng::Component* unit) {
  for (;;) {
    co_await eng::Wait(std::uniform_real_distribution<double>(10, 15)(Rng()));
    // Both components are looked up after each wait, so the decision rests on their state at that
    // moment.
    Walk* w = unit->GetComponent<Walk>();
    const Replace* r = unit->GetComponent<Replace>();
    if (w && !w->walkStoped && !w->walk && !(r && r->fromShop)) w->StartWalk();
  }
}

void Walk::VisitFields(eng::FieldVisitor& v) {
  // Only the template's settings are listed; path, walk and the other handles are set up in Start.
  v.Field("radius", radius);
  v.Field("walkSpeed", walkSpeed);
  v.Field("numberOfRestAnimation", numberOfRestAnimation);
  v.Field("noRest", noRest);
  v.Field("restAnimationPeriod", restAnimationPeriod);
  v.Field("tempScale", tempScale);
}

}  // namespace sky
