#pragma once
// Mining: a building that gathers its product by itself (the island's spring and its kin). It is
// built level by level like the other buildings; from its first producing level (the first "req"
// entry with a capacity "c") it adds "cm" energy every "tm" seconds from `crafted` on, up to "c",
// and the heap waits in a ready bubble whose tap puts it into the stock and starts over. The heap
// itself is never saved: it is recomputed from `crafted` at every start. The local notifications
// hear when the island's last heap will be full ("NectarIsFull").
#include <boost/json/fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "periphery/push_manager.h"
#include "quests/on_help_parameter.h"
#include "units/unit.h"

namespace eng {
class Animator;
}

namespace sky {

class Cloud;
class MaterialSample;

// The ready bubble under UNIT, or null; INACTIVE counts hidden ones too.
MaterialSample* ReadyBubbleOf(const Unit& unit, bool inactive);
// The bubble that takes UNIT's tap while it waits: the ready one, else the finished construction's.
Cloud* WaitingBubbleOf(const Unit& unit);
// A ready bubble of COUNT of item SID under UNIT at local height BUBBLEY, its pictures sorted above the
// unit's; the caller starts it.
MaterialSample* PutUpReadyBubble(Unit* unit, float bubbleY, int sid, int count);
// The plain speed-up window over UNIT's running construction from STARTTIME to FINISHTIME, the camera
// off without the fade and the HUD groups hidden; false when the scene has no such window.
bool OpenConstructionSpeedUp(Unit* unit, int startTime, int finishTime);
// A tap on a timed building: on a friend's island the visitor's, else the waiting bubble's; false
// when neither took it and the building's own tap goes on.
bool TapAsVisitorOrOnBubble(Unit& unit);
// The construction branch of the timed building kinds (their Go with the phase "0"): the waiting
// ready bubble dropped unpaid, the countdown from the unit's upgrade, the level's workers taken,
// and the construction bubble put up at local height BUBBLEY once a construction is paid.
void BeginTimedConstruction(Unit* unit, float bubbleY, int& constructTime, int& productTime, int& startTime,
                            int& finishTime);

class Mining : public Unit, public IPushUnit {
  SKY_COMPONENT(Mining)
 public:
  // The product is always energy.
  static constexpr int kProduct = 2;

  int constructTime = 0;  // seconds left of the running construction
  int productTime = 0;    // seconds to the next mining step; below 1 while none counts
  std::string productSid;
  int startTime = 0, finishTime = 0;
  int minedItems = 0;     // the heap, at most capacity; recomputed from crafted
  int itemBuildTime = 0;  // "tm" of the current level
  int itemsPerTime = 0;   // "cm" of the current level
  eng::Handle<eng::Animator> animator;
  const boost::json::value* data = nullptr;  // the configuration's "storage"
  bool helpFromQuest = false;

  // The once-per-run flag of all mining buildings: "NectarIsFull" is in the catalogue.
  static bool AddToPushManagerTriggerMining();
  static void SetAddToPushManagerTriggerMining(bool v);
  // Registers the notification type "NectarIsFull".
  static void NectarIsFull();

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

  // ---- IPushUnit ----
  bool AddToPushManagerTrigger() const override { return AddToPushManagerTriggerMining(); }
  void SetAddToPushManagerTrigger(bool v) override { SetAddToPushManagerTriggerMining(v); }
  void AddToPushManager() override;
  void DeleteFromManager() override;
  // When the heap is full: the end of the last whole step plus the steps still missing; now when
  // it already is.
  int CalculateTime(const std::string& pushType) override;
  std::string GetUnitType() override { return "Mining"; }

  void StartWorkOnAllUnitsLoad();
  // One mining step is done.
  void Product();
  // Puts the heap into the ready bubble, making one when there is none.
  void RefreshItem();
  // Makes the ready bubble.
  eng::GameObject* CreateItem();
  // Re-reads the level's values and mines again from now (less what the bubble still holds).
  void RefreshData();
  // The ready bubble under the unit, or null; INACTIVE counts hidden ones too.
  MaterialSample* ReadyBubble(bool inactive) const;
  // The "req" entry of LEVEL (1-based), or null.
  const boost::json::value* LevelReq(int level) const;
  // Whether LEVEL mines: its "tm" and "cm" are both above 0.
  bool LevelMines(int level) const;

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine StartUp();
  eng::Routine Check();
  eng::Routine help_cor(std::optional<OnHelpParameter> param);
  void SetLevel();
  float BubbleY() const;
  eng::EventToken syncToken_ = 0, loadToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
