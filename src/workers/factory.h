#pragma once
// Factory: the workers' den. It is built level by level from its "devel" data like the other
// buildings (materials and borrowed workers, a timer, the bubble that pays the level's reward);
// a level's reward of workers ("164") makes new workers beside it. The finished den's window counts
// the workers and leads the player to a free one or to the shop that sells them.
#include <string>
#include <vector>

#include "engine/event.h"
#include "units/construction_cycle.h"
#include "units/unit.h"

namespace sky {

class FactoryWindow;

class Factory : public Unit {
  SKY_COMPONENT(Factory)
 public:
  // [0] while levels remain to be built, [1] the finished den (sprite names of the template).
  std::vector<std::string> stage;
  // The den's bubble hangs under it at its sprite's height, without the buildings' lift.
  ConstructionCycle cycle{this, {.bubblePixels = 0, .keepStartWithoutReq = true, .notifyUnbuilt = false,
                                 .notifyOnCollect = false}};

  int constructTime() const { return cycle.constructTime; }
  int startTime() const { return cycle.startTime; }
  int finishTime() const { return cycle.finishTime; }
  bool LevelsRemain() const { return unitLevel < openProductLevel; }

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
  IUnit* FindUnit(const std::vector<std::string>& sids, bool needCollect, const std::string& targetSid) override;

  // COUNT new workers from the worker template on the cells along the den's front, registered with
  // the player and counted in the HUD.
  void CreateFurry(int count);
  void StartWorkOnAllUnitsLoad();

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void SetStageLook();
  eng::EventToken syncToken_ = 0, loadToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
