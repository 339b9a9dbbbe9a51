#pragma once
// The trade building: the island's home of the order board. Nine marks on it show which orders the
// stock can fill now; a tap opens the order window. It is built and upgraded through the shared
// construction cycle.
#include <array>

#include "engine/event.h"
#include "units/construction_cycle.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class TradeWindow;

class Trade : public Unit {
  SKY_COMPONENT(Trade)
 public:
  static constexpr int kMarks = 9;
  static constexpr float kHelpCameraSeconds = 2;

  std::array<eng::Handle<eng::GameObject>, kMarks> marks;  // by board position
  eng::Handle<TradeWindow> tradeWindow;
  eng::Handle<eng::Animator> animator;
  ConstructionCycle cycle{this, {}};

  int finishTime() const { return cycle.finishTime; }
  int startTime() const { return cycle.startTime; }
  int constructTime() const { return cycle.constructTime; }

  // Mark i shows while the stock holds the material of the board's order i, at least its count, and
  // the order is open.
  void UpdateMarks();
  // The help of the item search: the camera goes to the building, the window opens and the cards
  // paying EVENTMATERIALSID glow.
  void OnEventHelp(int eventMaterialSid);

  void Clicked() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Construct() override;
  void EndCycle() override;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  // The camera to the building and the window opened; false when no window opened.
  TradeWindow* FocusAndOpen();
  void SetLevelLook();
  eng::EventToken stockToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
