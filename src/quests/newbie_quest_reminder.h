#pragma once
// NewbieQuestReminder: nudges a young player (levels 3 to 7) towards the quests. Ten seconds after
// the scene starts, or after the quest window last closed, an arrow points at the first quest of
// the HUD's strip, shown once no window is open and no unit is being placed. Opening the quest
// window takes it away; above level 7 the reminder removes itself at its next wait.
#include <string>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng::ui {
class Grid;
class Sprite;
}  // namespace eng::ui

namespace sky {

class InterfaceManager;
class QuestWindow;
class Tip;
struct QuestEventArgs;

class NewbieQuestReminder : public eng::Component {
  SKY_COMPONENT(NewbieQuestReminder)

 public:
  static constexpr double WAIT_TIME = 10;
  static constexpr int MIN_LVL = 3;
  static constexpr int MAX_LVL = 7;

  eng::Handle<QuestWindow> questWindow;
  eng::ui::Sprite* sprite = nullptr;  // the arrow's own sprite
  eng::Handle<Tip> arrow;
  eng::ui::Grid* questGrid = nullptr;
  std::string arrowQuestTemplate = "Hud/ArrowQuest";

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine RemindToDoQuest();
  void questWindowOpenHandler();
  void questWindowCloseHandler();
  void interfaceSwitchHandler(bool isVisible);
  void interfaceSwitchOff();
  void interfaceSwitchOn();
  void showArrow(bool on);
  void leaveAll();
  eng::EventToken openToken_ = 0, closeToken_ = 0, switchToken_ = 0, offToken_ = 0, onToken_ = 0;
  eng::Handle<InterfaceManager> hud_;
};

}  // namespace sky
