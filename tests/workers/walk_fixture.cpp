/*
 * Gives the walking tests an open island and lets them put walkers on it. SetUp loads the island
 * and clears its nodes, then a test calls Walker to build a unit cell by cell and may close or
 * rezone nodes around it. Walls and zones are written straight into the island's nodes, so each
 * such change is followed by PathGridChanged. The walker's root object ties the parts together: it
 * carries the position, it is what a node lists, and Lists searches for it.
 */
#include "walk_fixture.h"

#include <algorithm>

#include "core/templates_manager.h"
#include "engine/anim/animator.h"
#include "engine/time.h"
#include "input/replace.h"
#include "ui/sprite_renderer.h"
#include "units/unit.h"
#include "workers/walk.h"
#include "workers/workers_components.h"
#include "world/island.h"

namespace sky::test {

namespace {
// Id 900, a Decor of 1 by 1 cells, is the sid that Walker uses by default.
const char* const kWalkConfig = R"({
  "storage": {
    "2": {"type": "Energy"}, "3": {"type": "Coins"}, "4": {"type": "Exp"}, "5": {"type": "Gems"},
    "100": {"type": "Building", "area": {"w": "3", "h": "3"}},
    "162": {"type": "Character", "area": {"w": "1", "h": "1"}},
    "163": {"type": "Character", "area": {"w": "1", "h": "1"}},
    "900": {"type": "Decor", "area": {"w": "1", "h": "1"}},
    "10": {"type": "Material"}, "20": {"type": "Material"},
    "164": {"type": "Material"},
    "165": {"type": "WorkerUnit", "time": "5"}, "166": {"type": "WorkerUnit", "time": "0"},
    "167": {"type": "WorkerUnit"},
    "700": {"type": "Resource", "jobtime": "60", "outs": {"10": "2"}, "treasure": "w"},
    "701": {"type": "Resource", "jobtime": "0", "outs": {"10": "1"}, "treasure": ""},
    "702": {"type": "Resource", "jobtime": "", "outs": {"10": "1"}, "treasure": ""},
    "703": {"type": "Resource", "jobtime": "1.5", "outs": {"10": "1"}, "treasure": ""}
  }
})";
}  // namespace

WalkTest::WalkTest() : IslandTest(kWalkConfig) {}

void WalkTest::SetUp() {
  IslandTest::SetUp();
  RegisterWorkerComponents();
  LoadIsland();
  for (auto& n : island->nodes) {
    n.zoneId = 1;
    n.isWall = false;
  }
  // One call after the loop covers all the nodes changed in it.
  island->PathGridChanged();
}

Walk* WalkTest::Walker(eng::Vec2 cell, const std::string& sid, const std::function<Unit*(eng::GameObject*)>& make) {
  auto* root = eng::GameObject::Create(sid + "(Clone)", island->gameObject());
  const eng::Vec2 local = Island::ConvertToWorldDimention(cell);
  root->setLocalPosition({local.x, local.y, 0});
  auto* go = eng::GameObject::Create("Unit", root);
  // A given make has to return the Unit it added, because the result is written to at once.
  Unit* unit = make ? make(go) : go->AddComponent<Unit>();
  unit->sid = sid;
  // Set after make has run, so the type is Decor whichever kind make added.
  unit->type = "Decor";
  auto* sprite = go->AddComponent<SpriteRenderer>();
  sprite->sprite = sid;
  sprite->bounds = {-0.2f, -0.1f, 0.4f, 0.6f};
  auto* animator = go->AddComponent<eng::Animator>();
  for (const char* state : {"Idle", "WalkFace", "WalkBack"}) animator->AddState(state, 1, true);
  animator->SetDefaultState("Idle");
  animator->AddParameter("NumberOfRestAnimation", eng::Animator::ParamType::Int);
  animator->AddParameter("Work", eng::Animator::ParamType::Bool);
  for (const char* trigger : {"WalkFace", "WalkBack", "StopWalk"})
    animator->AddParameter(trigger, eng::Animator::ParamType::Trigger);
  auto* r = go->AddComponent<Replace>();
  r->positionInGrid = cell;
  r->unitIsland = island;
  r->LoadGridLength();
  r->SetGridLength();
  Walk* walk = go->AddComponent<Walk>();
  // A cell off the grid has no node; the walker is still built but no cell lists it.
  if (Island::GridNode* n = island->Node(int(cell.x), int(cell.y))) n->obj.emplace_back(root);
  RunFrames(1);
  return walk;
}

// The cell must lie on the grid, as the node is used without a null check.
void WalkTest::SetWall(int x, int y, bool wall) {
  island->Node(x, y)->isWall = wall;
  island->PathGridChanged();
}

void WalkTest::SetZone(int x, int y, int zone) {
  island->Node(x, y)->zoneId = zone;
  island->PathGridChanged();
}

// Counts engine time, one frame per turn. A walk that has already ended gives 0, and a result of
// limit or more means the walk was cut off.
double WalkTest::WalkToTheEnd(const Walk* walk, double limit) {
  const double start = eng::Time::time();
  while (walk->walk && eng::Time::time() - start < limit) RunFrames(1);
  return eng::Time::time() - start;
}

Replace* WalkTest::ReplaceOf(const Walk* walk) { return walk->GetComponent<Replace>(); }

bool WalkTest::Lists(int x, int y, const Walk* walk) const {
  const auto& list = island->Node(x, y)->obj;
  const eng::GameObject* root = ReplaceOf(walk)->Root();
  return std::any_of(list.begin(), list.end(), [root](const auto& h) { return h.get() == root; });
}

}  // namespace sky::test
