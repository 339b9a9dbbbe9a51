#pragma once
// Tribute houses: the buildings of the island's fortress (walls, gates, towers, the castle,
// igloos). They are built level by level with materials and workers; once every level stands they
// pay a loot roll on a fixed cycle, which waits in a bubble over the house until it is tapped.
// A timed tribute house belongs to an event: when the event is over a house left unfinished turns
// into the unit the configuration names for its level. A walking tribute unit pays from its first
// level on, each level its own treasure, and may stroll about its cell.
#include <boost/json/fwd.hpp>

#include <string>
#include <vector>

#include "engine/routine.h"
#include "units/spawnable.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class Cloud;
class Island;

enum class GroupType { NONE = 0, WALL = 1, GATE = 2, TOWER = 3, CASTLE = 4, IGLOO = 5 };

class Tribute : public Unit, public ISpawnable {
  SKY_COMPONENT(Tribute)
 public:
  GroupType groupType = GroupType::NONE;  // set on the template
  int productTime = 0;                    // seconds left of the payout cycle
  int constructTime = 0;                  // seconds left of the construction step; 0 when none runs
  int startTime = 0, finishTime = 0;      // the running timer's bounds as the speed-up windows show them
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

  // ---- ISpawnable ----
  void AddToSpawner() override;
  void Remove() override;
  int GetSid() override;
  void SpawnInit() override {}

  // The payout cycle is over: the bubble with a roll of the payout treasure.
  void Product();
  // The treasure each payout rolls: "tr" of the first form.
  std::string PayoutTreasure() const;
  void RefreshItem();
  void StartWorkOnAllUnitsLoad();
  GroupType GetGroup() const { return groupType; }
  bool FullyBuilt() const { return unitLevel >= maxLevel; }
  // Whether the house pays at its level.
  bool Pays() const { return unitLevel >= openProductLevel; }
  // The payout cycle in seconds ("form"."req"."1"."t").
  int CycleSeconds() const;
  // The bubble that takes a tap while the house waits: the payout or the finished construction.
  Cloud* WaitingBubble() const;
#ifndef NDEBUG
  // A level label over the house, for checking levels on screen.
  void UpdateMeshText();
#endif

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // The timed routine "Check": counts the running timer down a second at a time.
  eng::Routine Check();

 protected:
  eng::EventToken syncToken_ = 0, loadToken_ = 0;
  bool started_ = false;
};

// A tribute house that belongs to an event running from "tstartAndroid" to "tendAndroid".
class TimerTribute : public Tribute {
  SKY_COMPONENT(TimerTribute)
 public:
  int startEventTime = 0;
  int endEventTime = 0;

  int GetStartTime() const { return startEventTime; }
  // The event's end in Unix seconds (read from the configuration when the house has not started yet).
  int GetEndTime() const;
  // Whether the event button is to show: the event runs and the house is not fully built.
  bool IsActive() const;
  void ClickToEventButton();
  // Removes the house and puts the unit of "devel"."turnsTo" for its level on its cell.
  void DestroyThisUnit();
  void GetEventEndTime();
  // Places the unit SID on ISLAND at CELL as newly placed; null when its template is missing.
  static eng::GameObject* SpawnResult(const std::string& sid, Island* island, eng::Vec2 cell);

  void Start() override;

 private:
  eng::Routine Tick();
};

class WalkenTribute : public Unit {
  SKY_COMPONENT(WalkenTribute)
 public:
  int productTime = 0;
  int constructTime = 0;
  int startTime = 0, finishTime = 0;
  bool helpFromQuest = false;
  bool canWalk = false;  // "isWalk" is 1
  const boost::json::value* data = nullptr;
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
  IUnit* FindUnit(const std::vector<std::string>& sids, bool needCollect, const std::string& targetSid) override;

  // The treasure id of the current level ("devel"."treasure" entry level - 1); empty when none.
  std::string GetTreasureByCurrentLevel() const;
  // Opened by the payout window's upgrade button.
  void OpenConstructWindow();
  void Product();
  void RefreshItem();
  void StartWorkOnAllUnitsLoad();
  bool Pays() const { return !GetTreasureByCurrentLevel().empty(); }
  int CycleSeconds() const;
  Cloud* WaitingBubble() const;

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

  eng::Routine Check();

 private:
  eng::EventToken syncToken_ = 0, loadToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
