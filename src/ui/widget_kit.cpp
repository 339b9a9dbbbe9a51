/*
 * Enters the shared interface components in the engine's type registry, one call per class, so
 * that templates can create them by name. It keeps no state of its own. The headers above supply
 * the class definitions that the registration calls are made with.
 */
#include "ui/widget_kit.h"

#include "engine/templates.h"
#include "ui/carousel.h"
#include "ui/cloud.h"
#include "ui/fades.h"
#include "ui/font_text.h"
#include "ui/glow_controller.h"
#include "ui/paginator_scroll.h"
#include "ui/progress_bar.h"
#include "ui/scroll_view_components.h"
#include "ui/sharp_scroll.h"
#include "ui/small_tweens.h"
#include "ui/sprite_renderer.h"
#include "ui/tabs.h"
#include "ui/tool_tip_manager.h"
#include "ui/ui_objects_pool.h"

namespace sky {

// Call this before building any template that names one of these components. Templates refer to
// the class names, so odd spellings such as ChangeLable2222 and TouchButtonTunning must stay as
// they are unless the templates change with them. A new kit component needs its header included
// above and a line here. The list is sorted by character code, capitals before small letters,
// which is why CWScrollView precedes CarouselScroll.
void RegisterWidgetKitComponents() {
  eng::ComponentTypes::Register<AlphaCoro>();
  eng::ComponentTypes::Register<AlphaMask>();
  eng::ComponentTypes::Register<CWScrollView>();
  eng::ComponentTypes::Register<CarouselScroll>();
  eng::ComponentTypes::Register<CarouselScrollItem>();
  eng::ComponentTypes::Register<CarouselWindow>();
  eng::ComponentTypes::Register<CenterItems>();
  eng::ComponentTypes::Register<ChangeButtonSprite>();
  eng::ComponentTypes::Register<ChangeLable2222>();
  eng::ComponentTypes::Register<Cloud>();
  eng::ComponentTypes::Register<DisableAfterFade>();
  eng::ComponentTypes::Register<DragOutObject>();
  eng::ComponentTypes::Register<FontOutline>();
  eng::ComponentTypes::Register<GUIVisibleSwitcher>();
  eng::ComponentTypes::Register<GlowController>();
  eng::ComponentTypes::Register<MyClippingArea>();
  eng::ComponentTypes::Register<PaginatorScroll>();
  eng::ComponentTypes::Register<PanelsSwitcher>();
  eng::ComponentTypes::Register<PressButtonScroll>();
  eng::ComponentTypes::Register<ProgressBar>();
  eng::ComponentTypes::Register<RejectTween>();
  eng::ComponentTypes::Register<RibbonAnimation>();
  eng::ComponentTypes::Register<ScrollTuning>();
  eng::ComponentTypes::Register<SharpScroll>();
  eng::ComponentTypes::Register<SharpScrollWrap>();
  eng::ComponentTypes::Register<SpriteRenderer>();
  eng::ComponentTypes::Register<TextMesh>();
  eng::ComponentTypes::Register<ToolTipManager>();
  eng::ComponentTypes::Register<ToolTipWindow>();
  eng::ComponentTypes::Register<TouchButtonTunning>();
  eng::ComponentTypes::Register<TreeCollectTween>();
  eng::ComponentTypes::Register<TweenCorrector>();
  eng::ComponentTypes::Register<UIFadeController>();
  // Its header also declares BlockInitEventArgs, which is a plain record and not a component, so
  // it has no entry here.
  eng::ComponentTypes::Register<UIObjectsPool>();
  eng::ComponentTypes::Register<WrapScroll>();
}

}  // namespace sky
