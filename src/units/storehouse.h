#pragma once
// Storehouse: a building built level by level that raises the player's storage limits. The energy
// store ("161") holds energy up to its capacity and lifts the energy limit; the silo ("139") adds
// each level's "c" to the stock limit; the archive ("397") only follows its level.
#include <string>

#include "units/construction_cycle.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class Storehouse : public Unit {
  SKY_COMPONENT(Storehouse)
 public:
  static constexpr const char* STOREHOUSE = "161";
  static constexpr const char* ARCHIVE = "397";
  static constexpr const char* SILO = "139";

  // Built and upgraded through the shared construction cycle (the bubble 70 pixels over the sprite).
  ConstructionCycle cycle{this, {}};
  int constructTime() const { return cycle.constructTime; }
  int startTime() const { return cycle.startTime; }
  int finishTime() const { return cycle.finishTime; }
  int fantasyInStorehouse = 0;  // the energy it holds
  bool helpFromQuest = false;
  eng::Handle<eng::Animator> animator;

  // ---- Unit ----
  void Clicked() override;
  void OpenWindow() override;
  Window* GetWindow() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Construct() override;
  void EndCycle() override;
  void RefreshTime() override;
  void AfterPurchase() override;

  // Applies the level's capacity and limits; at load (AFTERUPGRADE false) a silo adds every level
  // up to its own once.
  void RefreshCapacity(bool afterUpgrade);
  // The HUD's storehouse button.
  void OpenUpgrade();

  void Start() override;
  void OnDestroy() override;

 private:
  void SetLevelAnimation(int level);
  eng::EventToken syncToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
