#pragma once
// CharWorking: a hero's work on map resources. One job is one kick: the hero stands beside the
// resource, swings its tool for a second under a filling bar, then collects the resource once.
// Jobs that come while it works wait in its queue; every job start and the end of the work are
// announced through WorkingEvent (the stop button and the assignment manager listen).
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "workers/work_action.h"

namespace eng {
class Animator;
}

namespace sky {

class Island;
class ProgressBar;
class Replace;
class Resource;
class SpriteRenderer;
class Unit;
class Walk;
struct ChangeSpawnPosArgs;

struct WorkingEventArgs {
  bool IsWorking = false;
};

class CharWorking : public eng::Component {
  SKY_COMPONENT(CharWorking)
 public:
  // One kick of RESOURCE by CHARACTER.
  class ResourceWorkAction : public WorkAction {
   public:
    ResourceWorkAction(Resource* resource, CharWorking* character);
    int Work() override;
    void Release() override;
    eng::Handle<Resource> resource;
    eng::Handle<CharWorking> character;
  };

  // A kick lasts this long.
  static constexpr float kKickSeconds = 1;

  // ---- Set on the template ----
  eng::Handle<Replace> replace;
  eng::Handle<ProgressBar> progBar;
  eng::Vec3 progBarPosition{0, 0.8f, 0};
  std::vector<std::string> WorkingAnimations;

  // ---- State ----
  std::string currentAnimation;
  // Per resource placement id: its kicks not yet queued for this character.
  std::map<int, int> resourceCapacity;
  eng::Handle<Island> nativeIsland;
  std::string tempLayerName;
  eng::Vec2 tempPosition{0, 0};
  int tempSortOrder = 0;
  eng::RoutineHandle workCor;
  eng::Event<CharWorking*, const WorkingEventArgs&> WorkingEvent;

  // The animator switch of a resource's tool: "Mining", "Timber", "Cut", "Gather", or "" for an
  // instrument it does not know.
  static std::string AnimationFor(int instrument);

  void Initialize();
  bool IsResAppropriate(const Resource* resource) const;
  void HandleResource(Resource* resource);
  // Queues a job without the kind test (nothing calls it).
  void HandleResourceAnyway(Resource* resource);
  void StopAllWorkActions();

  bool IsWorking() const { return isWorking_; }
  void SetIsWorking(bool working);
  int ID() const { return id_; }
  void SetID(int id) { id_ = id; }
  Unit* GetUnit() const { return unit_.get(); }
  const std::deque<std::unique_ptr<WorkAction>>& WorkingQueue() const { return workQueue_; }

  void VisitFields(eng::FieldVisitor& v) override;
  void OnDestroy() override;

 private:
  eng::Routine working(eng::Handle<Resource> res, ResourceWorkAction* job);
  void workFinished();
  std::string getAnimationName(const Resource* res) const;
  void switchOffWorkingAnim();
  void AddProgressBar();
  void ShowBar(bool on);
  void Replace_SpawnChangeEvent(const ChangeSpawnPosArgs& e);
  void Queue(Resource* resource);

  bool isWorking_ = false;
  int id_ = 0;
  eng::Handle<Unit> unit_;
  eng::Handle<eng::Animator> animator_;
  eng::Handle<SpriteRenderer> spriteRend_;
  eng::Handle<Walk> charWalk_;
  std::deque<std::unique_ptr<WorkAction>> workQueue_;
  // The job under way (or the one just handed to an idle character).
  std::unique_ptr<WorkAction> current_;
  eng::Handle<Replace> subscribed_;
  eng::EventToken spawnToken_ = 0;
};

}  // namespace sky
