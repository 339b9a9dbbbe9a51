#pragma once
// The walking boss: strolls about its place between random pauses, shows the drag hand when
// tapped, and when the hand's action reaches it pays its loot table ("treasure" of its entry) and
// leaves the island and the save. A spawn-manager rule places it, so it counts itself there.
#include <boost/json/fwd.hpp>

#include "engine/math.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "units/spawnable.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class Boss : public Unit, public ISpawnable {
  SKY_COMPONENT(Boss)

 public:
  static constexpr eng::Vec3 kHandAt{-1, 1.5f, 0};

  eng::Vec2 randomTime{10, 15};  // the shortest and the longest pause between strolls, seconds
  std::string materialSample;    // kept as the template holds it
  std::string treasure;
  const boost::json::value* data = nullptr;
  eng::Handle<eng::Animator> animator;

  void Clicked() override;
  void Action(const std::string& paramsString) override;
  void CreateHand();

  void AddToSpawner() override;
  void Remove() override;
  int GetSid() override;
  void SpawnInit() override {}

  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine StartWalk();
  bool gone_ = false;
};

}  // namespace sky
