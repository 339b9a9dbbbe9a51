#pragma once
// The mission house standing on an island (item type "Missionhouse"): heroes set out from it on
// expeditions into one of its rooms. The house picks the room it offers (the tutorial room until
// quest "36" is done), restores its running expedition when the island loads, counts it down once a
// second under a room bubble with the heroes' icons, and when the time is up the bubble becomes a
// chest whose tap collects the expedition. A tap on the house opens the expedition window. The
// local notifications hear when the earliest expedition of the island ends ("InstanceComplete").
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/templates.h"
#include "periphery/push_manager.h"
#include "units/unit.h"
#include "workers/instance_room_data.h"

namespace sky {

class InstanceSample;

class Instance : public Unit, public IPushUnit {
  SKY_COMPONENT(Instance)
 public:
  static constexpr const char* kPushType = "InstanceComplete";
  static constexpr const char* kPushBody = "flash:1455530731996";
  static constexpr const char* kPushShort = "flash:1455533339018";
  // The quest whose end leaves the tutorial room behind.
  static constexpr const char* kTutorialQuest = "36";
  // The bubble's height over the house per pixel of the house's picture.
  static constexpr float kBubbleHeightPerPixel = 0.009f;

  float leftTime = 0;
  std::optional<InstanceRoomData> roomData;  // none while the house is idle
  std::vector<int> rooms;
  std::vector<int> personages;
  int startTime = 0;
  int room = 0;
  float zCamPosFromHelp = 0;
  bool comeFromHelp = false;

  int GetCorespRoom(bool needTutorialRoom) const;
  void Go(const InstanceRoomData& data);
  void clearUnits();
  static void InstanceComplete();
  void DelayFromHelp();
  void Product();
  // The room bubble under the house, or null.
  InstanceSample* Bubble() const;
  // The rewards of ROOM's "outs" in their order: the n-th key with the n-th count.
  static std::vector<std::pair<int, int>> RoomRewards(int room);
  // The pairs of ROOM's KEY ("require", "outs") in their order.
  static std::vector<std::pair<int, int>> RoomPairs(int room, const char* key);
  // ROOM's whole number KEY ("time", "count"), or none when it cannot be read.
  static std::optional<int> RoomInt(int room, const char* key);

  // ---- Unit ----
  void Clicked() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Action(const std::string& paramsString) override;
  void Collect(bool isConstruct) override;
  void EndCycle() override;
  void RefreshTime() override;
  IUnit* FindUnit(const std::vector<std::string>& sids, bool needCollect, const std::string& targetSid) override;
  void AfterPurchase() override {}

  // ---- IPushUnit ----
  bool AddToPushManagerTrigger() const override;
  void SetAddToPushManagerTrigger(bool v) override;
  void AddToPushManager() override;
  void DeleteFromManager() override;
  int CalculateTime(const std::string& pushType) override;
  std::string GetUnitType() override { return "Instance"; }

  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine Check();
  // The expedition the manager holds for ROOM, if any.
  static std::optional<InstanceRoomData> Held(int room);
  // The room's "time" in seconds, or none when it cannot be read.
  static std::optional<int> RoomTime(int room);
  eng::EventToken syncToken_ = 0;
  bool started_ = false;
};

}  // namespace sky
