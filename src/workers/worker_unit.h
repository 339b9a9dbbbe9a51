#pragma once
// WorkerUnit: a worker (item 164), a small walking unit the player sends to work. Constructions
// borrow free workers through UserController::GetFurries (StartWork) and give them back through
// Unit::FreeFurry (StopWork); a job on a map resource (Go) runs for "jobtime" seconds a take, then
// hangs the result bubble (Product) until a tap collects the goods (Collect). Between jobs it
// strolls. An ordinary worker counts itself in the player's workers and free list; a collector
// does not, and its level counts its uses.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class Island;
class WorkCloud;

class WorkerUnit : public Unit {
  SKY_COMPONENT(WorkerUnit)
 public:
  static constexpr const char* SID = "164";

  eng::Handle<eng::Animator> animator;  // bool "Work" while it works
  int productTime = 0;                  // seconds left of the running job
  std::string tempLayer;                // the sprite's sorting layer and order before the last StartWork
  int tempSortOrder = 0;
  eng::Vec2 oldGridPosition{0, 0};  // its cell before the last StartWork
  eng::Vec2 workPosition{0, 0};     // the cell and island it was last sent to work at
  eng::Handle<Island> workIsland;
  eng::Handle<WorkCloud> childMaterial;  // the finished job's bubble, while there is one
  eng::Event<WorkerUnit*> WorkerGoEvent;  // a job starts or resumes
  bool needRemove = false;                // being destroyed: its record is no longer written
  bool isCollector = false;               // set on the template
  bool isTempCollector = false;           // set on the template

  // ---- Unit ----
  void Clicked() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Product(int sid, int count) override;
  void EndCycle() override {}
  void RefreshTime() override;
  void AfterPurchase() override;

  // Puts the worker to work on GOTOPOSITION of GOTOISLAND: static, parked, "Work" on.
  void StartWork(eng::Vec2 goToPosition, Island* goToIsland, Unit* workObject);
  // The same where it stands.
  void StartWork();
  // Ends construction work: it walks back to its old cell on its own island, or is put back there
  // from another one; a one-job worker (level 1) goes.
  void StopWork();
  // Ends a resource job where it stands.
  void StopWorkStay();
  // Destroys the worker 0.8 s from now, with its record; it leaves the free list and the count.
  void KillFurry();
  void TutorialClick();

  // Every take's "outs" and one roll of "treasure" a take of resource FID, summed by item.
  static std::map<int, int> JobResult(const std::string& fId, int takes);
  // The seconds one take of resource FID's job lasts: its "jobtime" when that is a whole number
  // above 0, else none (logged under WHAT): no job can be counted from it.
  static std::optional<std::int64_t> JobTime(const std::string& fId, const char* what);
  // The Ith new worker from its template in front of a unit at ANCHOR on ISLAND with FOOTPRINT: on
  // cell (anchor x + length - I, anchor y + width), bought from the shop, 1 x 1, its sprites sorted
  // on the island. Null (logged) without the template. The caller registers it.
  static Unit* MakeBeside(Island* island, eng::Vec2 anchor, eng::Vec2 footprint, int i);

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine Check();
  void SetWork(bool on);
  static bool IsBubbleSprite(const eng::GameObject* go);
  bool counted_ = false;  // in the player's worker count
  eng::EventToken syncToken_ = 0;
};

}  // namespace sky
