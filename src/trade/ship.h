#pragma once
// The ship and the tent it stands in. The ship carries the hold between the islands; its level (the
// player's, not the island's) sets the hold's capacity, and an upgrade through the construction
// window raises it. A tap on either opens the ship window.
#include <string>

#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class Ship : public Unit {
  SKY_COMPONENT(Ship)
 public:
  static constexpr const char* kObjectName = "Ship";
  static constexpr int kBaseCapacity = 25;
  // The construction particles: their template, place beside the tent and growth.
  static constexpr int kParticleTemplate = 3;
  static constexpr eng::Vec3 kParticleAt{0.2f, 0, 0};
  static constexpr float kParticleScale = 1.3f;

  int constructTime = 0;  // seconds left of the running upgrade
  int startTime = 0;
  int finishTime = 0;
  bool helpFromQuest = false;  // the next opening of the window makes the upgrade button shine
  eng::Handle<eng::Animator> animator;

  // The hold's capacity for the ship's level, into the stock, and the level into the player state.
  void RefreshCapacity();
  // The capacity of a ship of LEVEL under DEVEL: 25 and each level's "c" below it.
  static int Capacity(const boost::json::value* devel, int level);
  void GenerateConstructParticle();

  void Clicked() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Construct() override;
  void RefreshTime() override;

  void Start() override;

 private:
  eng::Routine Check();
  // The upgrade's countdown to UPGRADE, its workers and its saved finish, without the show.
  void Begin(int upgrade, int crafted, const std::string& fId);
  // The saved upgrade of an earlier scene: resumed while ahead, completed when passed.
  void ResumeUpgrade();
  bool started_ = false;
};

class Tent : public Unit {
  SKY_COMPONENT(Tent)
 public:
  static constexpr const char* kSid = "816";
  // The ship below the tent's object, or null.
  Ship* ship() const;
  void Clicked() override;
  void OnHelp(const OnHelpParameter* param) override;
};

}  // namespace sky
