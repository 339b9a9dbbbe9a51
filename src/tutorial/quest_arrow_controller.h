#pragma once
// QuestArrowController: the life of a short arrow on a HUD strip item. Hidden while any window is
// open, it then shows for 4 s and goes; hiding the HUD takes it away half a second later.
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "tutorial/tip_controller.h"

namespace eng::ui {
class Sprite;
}

namespace sky {

class InterfaceManager;

class QuestArrowController : public TipController {
  SKY_COMPONENT(QuestArrowController)

 public:
  static constexpr double kShowSeconds = 4;
  static constexpr double kHudGoneSeconds = 0.5;

  eng::ui::Sprite* sprite = nullptr;

  // Right after the controller is added to the arrow.
  void Initialize();
  void OnDestroy() override;

 private:
  eng::Routine init();
  eng::Routine wait();
  void switchOffHandler();
  void unsubscribe();
  void show(bool on);
  eng::EventToken switchOffToken_ = 0;
  eng::Handle<InterfaceManager> hud_;
};

}  // namespace sky
