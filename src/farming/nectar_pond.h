#pragma once
// NectarPond: a unit first built level by level with workers, then planted one plant at a time from
// the planting window's pond seeds. The plant grows in a material bubble over the pond; a tap on the
// ready bubble adds its product to the stock and empties the pond. formulaId[0] tells construction
// from growth: "0" idle or building, else the planted item.
#include <boost/json/fwd.hpp>

#include <string>
#include <vector>

#include "farming/farm_rules.h"
#include "periphery/push_manager.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class Cloud;

class NectarPond : public Unit, public IPushUnit {
  SKY_COMPONENT(NectarPond)
 public:
  bool isPlantLake = false;  // the tutorial's plant lake shows the planted item, not the product
  int constructTime = 0;     // seconds left of the construction
  int productTime = 0;       // seconds left of the growth
  std::string productSid = "0";  // the product (the last key of the plant's "outs")
  int startTime = 0;
  int finishTime = 0;
  eng::Handle<eng::Animator> animator;
  bool fromHelp = false;

  bool idleCrop() const { return farm::NothingSown(formulaId); }

  // ---- Unit ----
  void Clicked() override;
  void OpenWindow() override;
  Window* GetWindow() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Construct() override;
  void Product(int sid, int count) override;
  void EndCycle() override;
  void RefreshTime() override;
  void AfterPurchase() override;
  IUnit* FindUnit(const std::vector<std::string>& sids, bool needCollect, const std::string& targetSid) override;

  void StartWorkOnAllUnitsLoad();
  static void PontComplete();

  // ---- IPushUnit ----
  bool AddToPushManagerTrigger() const override;
  void SetAddToPushManagerTrigger(bool v) override;
  void AddToPushManager() override;
  void DeleteFromManager() override;
  int CalculateTime(const std::string&) override { return crafted; }
  std::string GetUnitType() override { return "Field"; }

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Check();
  void SetInt(const char* name, int value);
  void ShowPlant(int product);
  // The bubble over the pond that waits for its collect, or null.
  Cloud* ReadyBubble() const;
  float BubbleHeight() const;
  eng::EventToken syncToken_ = 0, loadToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
