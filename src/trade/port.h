#pragma once
// The port on the home island: bought from the shop, built in one timed stage, then the way to the
// travel map (its first tap ever) and to the ship's hold (every later tap). Its collected level is
// the player's port level, which the travel map, the map button and the help read.
#include "engine/event.h"
#include "units/construction_cycle.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class Port : public Unit {
  SKY_COMPONENT(Port)
 public:
  static constexpr const char* kSid = "789";
  static constexpr const char* kObjectName = "Port";
  // The key-value store's mark of the first tap on a built port.
  static constexpr const char* kFirstClickKey = "PortFirstClick";

  eng::Handle<eng::Animator> animator;
  // The bubble sits right on the roof: no pixels above the sprite's height.
  ConstructionCycle cycle{this, {.bubblePixels = 0}};

  int constructTime() const { return cycle.constructTime; }
  int startTime() const { return cycle.startTime; }
  int finishTime() const { return cycle.finishTime; }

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
  void TearDown() override;

  void Awake() override;
  void Start() override;

 private:
  eng::Routine StartRoutine();
  void SetLevelLook();
  // Passes a tap to the construction bubble below the port.
  void TapBubble();
  eng::EventToken syncToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
