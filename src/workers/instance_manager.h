#pragma once
// InstanceManager: the scene's bookkeeper of heroes' expeditions. It indexes the mission houses of
// the configuration, keeps every expedition that runs or waits for collection (those of houses on
// other islands too), counts the rooms down once a second, lists the houses whose expedition has
// finished, shows that list as the HUD's remind button and leads the player to the first finished
// house, offering a flight to its island when it stands elsewhere.
//
// The player state keeps the rooms' save texts (UserController::instanceData, under "instances")
// beside the rooms held here; the finished houses are saved under "endedInst".
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "workers/instance_room_data.h"

namespace eng::ui {
class Label;
}

namespace sky {

struct SimpleArgs;

class InstanceManager : public eng::Component {
  SKY_COMPONENT(InstanceManager)
 public:
  // The HUD's remind button and its count label, found by these names when not set.
  static constexpr const char* kRemindButton = "InstanceRemindButton";
  static constexpr const char* kCountLabel = "Count";
  // The arrow over the house and the camera's flight to it.
  static constexpr float kArrowOffset = 0.6f;
  static constexpr float kArrowSeconds = 5;
  static constexpr float kCameraSeconds = 2;
  static constexpr double kMoveDelay = 0.2;
  // The arrow's picture above its point, and the share of the view's upper half the top panel covers.
  static constexpr float kArrowClearance = 0.6f;
  static constexpr float kTopPanelShare = 0.3f;

  eng::Handle<eng::ui::Label> instEndCount;
  eng::Handle<eng::GameObject> remindButton;
  std::map<int, InstanceRoomData> instanceData;  // room id -> its expedition
  std::map<int, int> roomLeftTime;               // room id -> seconds left at the last refresh
  std::vector<int> listOfFinishedInst;           // houses whose expedition waits for collection
  std::string finishedIsland;
  std::map<int, int> roomAndInstance;  // room id -> mission house id
  std::map<int, int> instAndIsland;    // mission house id -> its island's scene

  static InstanceManager* instance();

  // The mission houses of the configuration: house -> island and room -> house. A room listed
  // under two houses belongs to the first (logged).
  struct Index {
    std::map<int, int> roomAndInstance;
    std::map<int, int> instAndIsland;
  };
  static Index ReadIndex();
  // The camera's drop below a house, by its item id.
  static float CameraOffset(int houseSid);

  // Rebuilds the running expeditions from the saved "instances" (a JSON text per room).
  void LoadInstance();
  void RefreshRoomTime();
  eng::Routine Tick();
  void ShowInstanceButton(const std::string& finInstSid);
  void HideInstanceButton(const std::string& collectedInstSid);
  void GoToInstance();
  void MoveToInst();
  void CreateHoldWindow();
  void HoldWindow_CloseSimpleEvent(eng::GameObject* sender, const SimpleArgs& e);
  void FlyToIsland(const std::string& worldId);
  const std::vector<int>& GetFinInstData() const { return listOfFinishedInst; }
  // The finished houses as the save writes them; none before the first frame has read the saved
  // list (the save then keeps the stored one).
  std::optional<std::vector<int>> FinishedForSave() const;
  bool IsPersonageBusy(int sidToCheck) const;
  // Whether the countdown routine runs.
  bool Ticking() const { return ticking_; }
  bool RemindShown() const;

  void Start() override;
  void OnDestroy() override;

 private:
  void FindRemindButton();
  void ShowCount();
  void ShowRemind(bool on);
  bool indexed_ = false;
  bool ticking_ = false;
  eng::EventToken syncToken_ = 0;
  eng::EventToken holdToken_ = 0;
};

}  // namespace sky
