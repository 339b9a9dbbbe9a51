#pragma once
// FurryCollect: the component on every worker that takes jobs on map resources. A tap on a resource
// (the assignment manager) or a lifted worker dropped on one opens the job window; the take button
// starts the job on the worker, blocks the resource and parks the worker beside it under a filling
// bar; at the end the worker strolls with its bubble, and the tap that collects it frees the worker
// and the resource (lowering its kicks). While lifted it casts a ray from its feet every 0.1 s and
// outlines the resource under them. FurryCollector: a collector, which only takes its "targets".
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "units/unit.h"

namespace eng {
class Collider;
struct RaycastHit;
}  // namespace eng

namespace sky {

class FurryWorkWindow;
class ProgressBar;
class Replace;
class Resource;
class SpriteRenderer;
class WorkerUnit;
struct FWActionEventArgs;

class FurryCollect : public eng::Component {
  SKY_COMPONENT(FurryCollect)
 public:
  // The resource under the lifted worker's feet (or the one its job was opened on).
  class HitResource {
   public:
    explicit HitResource(FurryCollect* owner) : furryColl(owner) {}
    void catchResource(Resource* res);
    void releaseResource();
    Resource* CatchedResource() const;
    FurryCollect* furryColl;
    eng::Handle<Resource> resource;
  };

  static constexpr float kCastPause = 0.1f;
  static constexpr float kElevateShift = 0.4f;

  // ---- Set on the template ----
  eng::Handle<eng::GameObject> FootPivot;
  eng::Vec3 progBarPosition{0, 0.55f, 0};
  eng::Handle<ProgressBar> Progress;

  // ---- State ----
  eng::Handle<WorkerUnit> worker;
  eng::Handle<Replace> replace;
  eng::Handle<SpriteRenderer> spriteRend;
  std::string tempLayer;
  int tempOrder = 0;
  eng::Handle<eng::Collider> collider;
  eng::RoutineHandle ieCastRay;
  HitResource hitResource{this};
  bool isCatch = false;

  // Opens the job window for R (nothing while a hero kicks it).
  virtual void StartWorkOn(Resource* r);
  // The worker was lifted (true) or released (false).
  virtual void catchChange(bool catched);
  void startCast();
  void stopCast();
  void handleCollect(Unit* sender);
  void handleProduct(Unit* sender);
  void handleGO(WorkerUnit* sender);
  eng::Routine updateProgress(float dur);
  void handleAction(FurryWorkWindow* sender, const FWActionEventArgs& e);
  // The ray from the feet into the layer "Unit": the hit, if any.
  bool hitUnit(eng::RaycastHit& hit) const;
  static Resource* isHitResource(const eng::RaycastHit& hit);
  eng::Routine castRays();
  // Whether a lifted worker may catch R: open on the map, not kicked, not held.
  static bool Catchable(Resource* r);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  // Sets the window's handler, outlines off, R caught, and fills the window (FLAG 1: no cost).
  void OpenWindow(Resource* r, WorkerUnit* who, int flag);

 private:
  void Create();
  void ShowBar(bool on, float progress);
  bool created_ = false;
  eng::EventToken collectToken_ = 0, productToken_ = 0, goToken_ = 0, catchToken_ = 0;
};

class FurryCollector : public FurryCollect {
  SKY_COMPONENT(FurryCollector)
 public:
  std::string collectorSid;
  eng::Handle<WorkerUnit> unit;
  std::vector<std::string> collectedResources;

  void StartWorkOn(Resource* r) override;
  void catchChange(bool catched) override;
  bool IsTarget(const std::string& sid) const;
  // The targets listed under "storage" collectorSid "targets".
  void ReadTargets();

  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
