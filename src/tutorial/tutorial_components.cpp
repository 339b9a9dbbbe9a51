/*
 * Introduces the layer and the component types behind the hint pointers and the scripted tutorial
 * to the engine, in a single pass without conditions. The layer goes in first, under the constant
 * that TutorialManager::DisableGUI later builds its input mask from, so the two can't drift apart.
 * The component types follow one by one, taken from the headers included above.
 */
#include "tutorial/tutorial_components.h"

#include "engine/physics/layers.h"
#include "engine/templates.h"
#include "tutorial/arrow_controller.h"
#include "tutorial/arrow_tip.h"
#include "tutorial/arrow_tip_click.h"
#include "tutorial/arrow_ui_tip.h"
#include "tutorial/camera_tip_controller.h"
#include "tutorial/finger_click_tip_controller.h"
#include "tutorial/finger_slide_tip_controller.h"
#include "tutorial/finger_tip.h"
#include "tutorial/finger_window_tips.h"
#include "tutorial/quest_arrow_controller.h"
#include "tutorial/quest_tip_window.h"
#include "tutorial/tips_controller.h"
#include "tutorial/mark_arrow.h"
#include "tutorial/message_window.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_raycast_to_unit.h"

namespace sky {

// A new component of this folder needs its own include and its own Register line here, because
// nothing is collected automatically. Some headers bring more than one type.
void RegisterTutorialComponents() {
  // The tutorial's HUD panel lies on a layer of its own, the only one it leaves to HUD input.
  eng::LayerMask::Add(TutorialManager::kTutorialLayer);
  eng::ComponentTypes::Register<ArrowUITip>();
  eng::ComponentTypes::Register<ArrowTip>();
  eng::ComponentTypes::Register<ArrowTipClick>();
  eng::ComponentTypes::Register<MarkArrow>();
  eng::ComponentTypes::Register<ArrowController>();
  eng::ComponentTypes::Register<UIArrowController>();
  eng::ComponentTypes::Register<CameraTipController>();
  eng::ComponentTypes::Register<FingerTip>();
  eng::ComponentTypes::Register<FingerTweenPosition>();
  eng::ComponentTypes::Register<FingerTweenClick>();
  eng::ComponentTypes::Register<FingerClickTipController>();
  eng::ComponentTypes::Register<FingerSlideTipController>();
  eng::ComponentTypes::Register<FingerSlideInstanteneousWindow>();
  eng::ComponentTypes::Register<FingerSlideProdWnd>();
  eng::ComponentTypes::Register<FingerSlideProdField>();
  eng::ComponentTypes::Register<QuestArrowController>();
  eng::ComponentTypes::Register<QuestTipWindow>();
  eng::ComponentTypes::Register<QuestTipsController>();
  eng::ComponentTypes::Register<TipsController>();
  // TipsWindow is declared beside TipsController in tips_controller.h, so it has no include of its
  // own.
  eng::ComponentTypes::Register<TipsWindow>();
  eng::ComponentTypes::Register<TutorialManager>();
  // PhaseIterator comes from tutorial_manager.h and is registered separately because it sits on a
  // window, not on the manager's object.
  eng::ComponentTypes::Register<PhaseIterator>();
  eng::ComponentTypes::Register<MessageWindow>();
  eng::ComponentTypes::Register<TutorialRaycastToUnit>();
}

}  // namespace sky
