#pragma once
// Golden decor: decorations that need no construction and pay a loot table ("shake") again and
// again. Each cycle lasts the entry's "time" in seconds; at its end a bonus bubble with a fresh roll
// hangs over the unit, and its tap pays the roll and starts the next cycle. The walking kind may
// stroll ("moveable"), may be limited to "capacity" payouts and may first have to drive away the
// ice creatures around it (an un-freezer on its object). Both tell the local notifications when
// their payout is due ("GoldenDecorComplete", the earliest unit of the island counts).
#include <boost/json/fwd.hpp>

#include <string>

#include "engine/routine.h"
#include "minigames/freezer.h"
#include "periphery/push_manager.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class Golden : public Unit, public IPushUnit {
  SKY_COMPONENT(Golden)
 public:
  std::string treasure;         // the loot table of the last payout
  bool needAdditional = false;  // the roll adds the treasure's second table (set on the template)
  int productTime = 0;          // seconds left of the running cycle
  int startTime = 0, finishTime = 0;
  const boost::json::value* data = nullptr;  // the unit's "storage" entry

  // The once-per-run flag of both golden kinds: "GoldenDecorComplete" is in the catalogue.
  static bool AddToPushManagerTriggerGolden();
  static void SetAddToPushManagerTriggerGolden(bool v);
  // Registers the notification type "GoldenDecorComplete".
  static void GoldenDecorComplete();
  static std::string GetUnitTypeStatic() { return "Golden"; }

  // ---- Unit ----
  void Clicked() override;
  void OpenWindow() override;
  Window* GetWindow() override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void EndCycle() override;
  void RefreshTime() override;
  void AfterPurchase() override {}
  // The cycle is over: the bubble with a fresh roll.
  void Product();

  // ---- IPushUnit ----
  bool AddToPushManagerTrigger() const override { return AddToPushManagerTriggerGolden(); }
  void SetAddToPushManagerTrigger(bool v) override { SetAddToPushManagerTriggerGolden(v); }
  void AddToPushManager() override;
  void DeleteFromManager() override;
  int CalculateTime(const std::string&) override { return crafted; }
  std::string GetUnitType() override { return "Golden"; }

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::EventToken syncToken_ = 0;
  bool started_ = false;
};

class WalkenGolden : public Unit, public IPushUnit, public IfreezerHandler {
  SKY_COMPONENT(WalkenGolden)
 public:
  std::string treasure;
  int productTime = 0;
  int startTime = 0, finishTime = 0;
  bool canWalk = false;       // "moveable" is 1; the placement leaves a standing one where it is
  const boost::json::value* data = nullptr;
  eng::Handle<eng::Animator> animator;
  bool capacityZero = true;   // the payouts are not limited

  // ---- Unit ----
  void Clicked() override;
  void OpenWindow() override;
  Window* GetWindow() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void EndCycle() override;
  void RefreshTime() override;
  void AfterPurchase() override {}
  void Product();
  // The limited payouts are all paid.
  bool UsedUp() const { return !capacityZero && capacity == 0; }
  // An un-freezer on the object whose task is not done.
  bool WaitsForTask() const;

  // ---- IPushUnit ----
  bool AddToPushManagerTrigger() const override;
  void SetAddToPushManagerTrigger(bool v) override;
  void AddToPushManager() override;
  void DeleteFromManager() override;
  int CalculateTime(const std::string&) override { return crafted; }
  std::string GetUnitType() override { return "Golden"; }

  // ---- IfreezerHandler ----
  void OnUnfreeze() override { Go(0, crafted, "0"); }

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::EventToken syncToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
