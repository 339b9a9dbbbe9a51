#pragma once
// An event building raised stage by stage in its window with the player's own materials or gems
// ("mtower": one kick table and threshold a stage). Collecting the last stage completes it, and
// "burst" decides what becomes of it: "1" it vanishes, "3" its "ghost" unit takes its cell, else it
// stays and no longer opens. Timed unless "isTimer" says otherwise; its progress is its record
// (level = stage, capacity = kick points over all stages, formulaId = a "0" a stage).
#include <map>
#include <string>

#include "kick_buildings/timed_event_building.h"

namespace eng {
class Animator;
}

namespace sky {

class Island;

class HFloors : public TimedEventBuilding {
  SKY_COMPONENT(HFloors)
 public:
  static constexpr double kBurstDelay = 0.5;

  bool questMarkEnabled = false;  // a template setting: the mark from the start
  eng::Handle<eng::Animator> animator;

  void ShowWindow() override;
  // The last stage was collected: "burst" applies KBURSTDELAY seconds later.
  void ChangesOnBuilt();
  // The animator's "Level" follows the stage.
  void SetLevelAnimation();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 protected:
  bool IsComplete() const override { return unitLevel >= maxLevel; }

 private:
  void DelayedChangesOnBuilt();
  // The ghost on the removed building's cell of ISLAND.
  static void SpawnResult(const std::string& sid, const eng::Handle<Island>& island, eng::Vec2 cell);
  bool started_ = false;
};

}  // namespace sky
