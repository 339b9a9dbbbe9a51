#pragma once
// The seasonal event on the home island: while its dates run (server clock) and the player has its
// level, the HUD's event button opens the event window, missions take materials (or gems) for their
// rewards, the last mission of a cycle pays the final reward and starts a cooldown (or, in one-time
// mode, each mission is done after its own count and the event ends for good), and collects drop
// event materials into the stock. The progress is the "event" member of the saved "User".
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "events/event_data.h"

namespace eng::ui {
class Label;
}

namespace sky {

class Unit;

// The saved progress, in the order it is written.
struct EventSaveData {
  std::int64_t coldawnFinishTime = 0;
  int ID = 0;
  std::vector<int> completedMissionsIndex;
  std::vector<int> missionsRandomIndex;
  std::optional<std::map<int, int>> missionsCompleteCount;
  int isComplete = 0;

  boost::json::value ToJson() const;
  // Null when any member cannot be read.
  static std::optional<EventSaveData> FromJson(const boost::json::value& v);
  bool operator==(const EventSaveData&) const = default;
};

class EventSystemManager : public eng::Component {
  SKY_COMPONENT(EventSystemManager)

 public:
  static constexpr const char* kHomeScene = "81";
  static constexpr int kFinalReward = 999;
  // A mission without a chosen option, in the saved option list.
  static constexpr int kNoOption = 99999;

  // The scene's manager; a bare one (no event data, never active) where the scene has none.
  static EventSystemManager* instance();

  std::optional<EventDataAsset> eventData;
  std::vector<int> completedMissionsIndex;
  std::optional<std::map<int, int>> missonsCompleteCount;
  bool isActiveEvent = false;
  std::optional<EventSaveData> eventSaveData;
  std::vector<EventRequestData*> missions;
  std::int64_t coldawnFinishTime = 0;
  bool isComplete = false;
  std::map<int, int> rewardSidAndCount;
  eng::ui::Label* timerLabel = nullptr;
  std::int64_t startTime = 0, endTime = 0;
  // Uniform whole numbers from LO to HI inclusive: the option draws and the drop rolls. Tests put
  // their own.
  std::function<int(int lo, int hi)> random;

  static eng::Event<>& onEventEndOrStart() {
    static eng::Event<> e;
    return e;
  }

  void Init();
  void CheckDate();
  void LoadEventSaveData();
  void LoadEventData();
  void StartEvent();
  void EndEvent();
  bool IsActiveEvent() const { return isActiveEvent; }
  void ShowWindow();
  bool CompleteMission(int missionIndex, bool skip);
  void WriteCompleteMission(int missionIndex);
  void GiveReward(int index);
  bool CheckComplete();
  bool CheckWarningWindow() const;
  void StockWarningCallback();
  bool SkipRecoveryTime();
  void OpenEventShop();
  void OnStockUpdate();
  bool IsEnoughToCompleteSomeMission() const;
  bool IsEnoughToCompleteConcreteMission(int index) const;
  bool isCompleteConcreteMission(int index) const;
  SidCounts GetNeedMaterials(int index) const;
  SidCounts GetRewardByIndex(int index) const;
  std::string GetCompleteDescription(int index) const;
  int GetMaxCompleteMissionCount(int index) const;
  int GetCompleteMissionCount(int index) const;
  int GetMissionSkipCost(int index) const;
  SidCounts GetRewardForEvent() const;
  int GetRecoveryTimeSkipCost() const { return eventData ? eventData->skipRecoveryCost : 0; }
  std::int64_t GetEventEndTime() const { return endTime; }
  std::string GetWindowTitle() const { return eventData ? eventData->title : ""; }
  std::string GetWindowDescription() const { return eventData ? eventData->description : ""; }
  std::string GetSpriteIcon() const { return eventData ? eventData->iconSpriteName : ""; }
  std::string GetSpriteButy() const { return eventData ? eventData->butyShotSpriteName : ""; }
  const std::vector<EventRequestData*>& Missions() const { return missions; }
  std::vector<int> GetAllNeedMaterials() const;
  // The record saved as "event"; none without event data, so the stored one stays as it is.
  std::optional<boost::json::value> GetEventSaveData() const;
  EventSaveData SaveRecord() const;
  void TimeToEndShow();
  void CloseWindows();

  // The drop feed: a collect of U (or, without a unit, of kind CONTROLLER) weighing POWER.
  void CheckAction(const Unit* u, int power, const std::string& controller);
  static float GenerateUniqueFactor(const std::string& type, int power);
  void GenerateDrop(const std::string& type, float multy);
  // A drop table entry's chance once scaled by MULTY: halves to even, then 1 to 65.
  static int EffectiveChance(int chance, float multy);

  void OnDestroy() override;

 private:
  eng::Routine Tick();
  void ResetCycle();
  int Draw(int lo, int hi);
  static std::int64_t Now();
  bool Unlocked() const;
  eng::EventToken stockToken_ = 0;
  eng::RoutineHandle tick_{};
};

// The seasonal event's component types, for the scenes that hold them.
void RegisterEventComponents();

}  // namespace sky
