#pragma once
// Single: a unit built exactly once. Until it is built a tap picks its construction level by the
// player's level and opens the single construction window; the construction runs under the shared
// construction bubble, whose collect pays the level's reward and turns the unit built for good
// (unit level 99). Built, it may stroll, lead to the travel window or show a fixed message, and a
// kind marked "delete" removes itself after the collect.
#include <boost/json/fwd.hpp>

#include <string>
#include <vector>

#include "units/spawnable.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class Walk;

class Single : public Unit, public ISpawnable {
  SKY_COMPONENT(Single)
 public:
  static constexpr int SINGLE_BUILDED = 99;

  std::vector<std::string> stage;  // pictures of the template; nothing here reads them
  int constructTime = 0;
  int startTime = 0;
  int finishTime = 0;
  eng::Handle<eng::Animator> animator;
  bool isEnoughMark = false;
  bool FrirstFrame = true;

  // ---- Unit ----
  void Clicked() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Construct() override;
  void EndCycle() override;
  void RefreshTime() override;
  void AfterPurchase() override;
  bool IsBuilded() override { return unitLevel == SINGLE_BUILDED; }

  // ---- ISpawnable ----
  void AddToSpawner() override;
  void Remove() override;
  int GetSid() override;
  void SpawnInit() override {}
  std::string GetSid() const override { return sid; }

  // The message window's get-reward button: the bubble's collect.
  void GetReward();
  // Whether a tap may go on ("2200" only while quest "1897" is open or something waits).
  bool CanDestroy2200() const;
  // Picks the construction level whose "lfrom".."lto" holds the player's level (the last match wins).
  void ChooseLevel();
  void CreateBuildingNotification();
  void InvokeCreateIcon();
  void startAnimation();

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Check();
  eng::Routine StartWalk();
  eng::Routine Destroy();
  eng::Routine CheckAnimation();
  void CheckDestroyOrNot();
  void SetLevelParameter(int level);
  bool WalksWhenBuilt() const;
  void SwitchWalkOn();
  eng::EventToken syncToken_ = 0, stockToken_ = 0;
  bool started_ = false;
  bool inSpawner_ = false;
};

}  // namespace sky
