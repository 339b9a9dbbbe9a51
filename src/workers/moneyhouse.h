#pragma once
// Moneyhouse: a building that pays coins on a timer. It is built level by level like the mining
// building; from its first producing level (the first key of "devel"."open") it runs a cycle of
// the level's "tm" seconds, then a ready bubble holds the level's income (the first element of its
// "open" list). Unlike the mining building it does not accumulate: no cycle runs while the bubble
// waits, and the tap on it pays the coins and starts the next cycle one full cycle later.
#include <boost/json/fwd.hpp>

#include <string>
#include <vector>

#include "engine/routine.h"
#include "quests/on_help_parameter.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class Moneyhouse : public Unit {
  SKY_COMPONENT(Moneyhouse)
 public:
  // The coins.
  static constexpr int kProduct = 3;

  int productTime = 0;    // seconds left of the running cycle; 0 while none runs
  int constructTime = 0;  // seconds left of the running construction
  std::string productSid;
  int startTime = 0, finishTime = 0;
  int itemBuildTime = 0;  // the cycle: "tm" of the current level
  int itemsPerTime = 0;   // the income of the current level
  bool helpFromQuest = false;
  eng::Handle<eng::Animator> animator;
  const boost::json::value* data = nullptr;  // the configuration's "storage"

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

  void StartWorkOnAllUnitsLoad();
  // The cycle is over: the coins bubble, unless one waits already.
  void Product();
  // RefreshTime without the friend's island check (nothing calls it).
  void RefreshItem();
  // The income of LEVEL (the first element of its "open" list), 0 when it has none.
  int IncomeOf(int level) const;
  // "tm" of the "req" entry keyed by LEVEL.
  int CycleOf(int level) const;

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Check();
  void SetLevel();
  float BubbleY() const;
  eng::EventToken syncToken_ = 0, loadToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
