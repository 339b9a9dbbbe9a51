#pragma once
// CameraTipController: brings the unit of a quest hint into view. It waits until the player hides
// the quest window once, then glides the camera to the unit, unless the camera is already flying.
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "tutorial/tip_controller.h"

namespace sky {

class QuestWindow;
struct QuestEventArgs;
class Unit;

class CameraTipController : public TipController {
  SKY_COMPONENT(CameraTipController)

 public:
  static constexpr float kFlightSeconds = 2;
  static constexpr float kBelowParent = 2;
  static constexpr float kDepth = -6;

  eng::Handle<Unit> unit;
  bool flag = true;  // cleared when the quest window has been hidden

  void Initialize(Unit* target) { unit = target; }
  void Handle(eng::Object* param = nullptr, const std::string& sid = "") override;
  void UnHandle() override;
  void OnDestroy() override;

 private:
  eng::Routine waitForWindow();
  void handle();
  void questCloseHandler(QuestWindow* sender, const QuestEventArgs& args);
  eng::EventToken closeToken_ = 0;
};

}  // namespace sky
