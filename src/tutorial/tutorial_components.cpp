#include "tutorial/tutorial_components.h"

#include "engine/templates.h"
#include "tutorial/arrow_controller.h"
#include "tutorial/arrow_tip.h"
#include "tutorial/arrow_tip_click.h"
#include "tutorial/arrow_ui_tip.h"
#include "tutorial/camera_tip_controller.h"
#include "tutorial/mark_arrow.h"

namespace sky {

void RegisterTutorialComponents() {
  eng::ComponentTypes::Register<ArrowUITip>();
  eng::ComponentTypes::Register<ArrowTip>();
  eng::ComponentTypes::Register<ArrowTipClick>();
  eng::ComponentTypes::Register<MarkArrow>();
  eng::ComponentTypes::Register<ArrowController>();
  eng::ComponentTypes::Register<UIArrowController>();
  eng::ComponentTypes::Register<CameraTipController>();
}

}  // namespace sky
