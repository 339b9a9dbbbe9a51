#pragma once
// TargetQuestWindow: the window of a target quest ("type" "10"): its title, a few description
// lines, a big picture, its missions in a row of numbered wide cells and a countdown to the
// quest's end; the window closes itself when the countdown reaches zero. The strip opens it on a
// target quest: the window is activated first (OnShown), then Initialization runs.
#include <boost/json/fwd.hpp>

#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "quests/quest_event_args.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Texture;
}  // namespace eng::ui

namespace sky {

class MissionItem;

class TargetQuestWindow : public Window {
  SKY_COMPONENT(TargetQuestWindow)

 public:
  static constexpr const char* kTemplateName = "TargetQuestWindow";
  static constexpr const char* kTimeKey = "flash:1382952380165";
  static constexpr const char* kMissionsKey = "flash:1528358664872";
  // From this many seconds left the countdown shows days, centred.
  static constexpr int kDaysFrom = 93600;
  struct CellWidth {
    int cell, grid;
  };
  // The cell and grid widths for a number of missions.
  static CellWidth CellWidthFor(int missions);
  // The picture "BigSprites/<NAME>" when the game has it; "" (logged) for any other name.
  static std::string KnownBigPicture(const std::string& name);

  eng::GameObject* missionItem = nullptr;
  eng::GameObject* missionsGrid = nullptr;
  eng::ui::Texture* rewardSprite = nullptr;
  std::string loadedSprite;
  eng::ui::Label* leftTimeLabel = nullptr;
  eng::ui::Label* timeLabel = nullptr;
  int leftTime = 0;
  eng::GameObject* timerCloud = nullptr;
  const boost::json::value* questsData = nullptr;
  eng::ui::Label* questTitle = nullptr;
  std::vector<eng::ui::Label*> questDescriptions;
  eng::ui::Label* MissionsGridTitle = nullptr;
  std::vector<eng::Handle<eng::GameObject>> refreshMissions;
  std::vector<int> questsId;
  int iterator = 0;
  std::string init_questID;
  std::vector<MissionItem*> locMissions;
  // Its tap closes the window.
  eng::GameObject* closeButton = nullptr;

  // Sender: the window. QuestID: the quest on show (for NoneMissionsQuestCloseEvent its first child).
  static eng::Event<TargetQuestWindow*, const QuestEventArgs&>& WindowEnabledEvent();
  static eng::Event<TargetQuestWindow*, const QuestEventArgs&>& WindowDisableEvent();
  static eng::Event<TargetQuestWindow*>& MissionsInitEvent();
  static eng::Event<TargetQuestWindow*, const QuestEventArgs&>& NoneMissionsQuestCloseEvent();

  using Window::Initialization;
  void Initialization(const std::string& questId);
  void ShowQuest(int id);
  void SetRewardSprite(const std::string& spriteName);
  void ClearObjects() override;
  void OpenChildTargetQuestWindow();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void ClearMissions();
  void ShowLeftTime();
  eng::Routine Check();
  eng::Routine Reposition();
};

}  // namespace sky
