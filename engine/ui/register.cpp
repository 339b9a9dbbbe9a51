/*
 * Holds the toolkit's hand-written list of component types, with one Register call for each.
 * Register takes the class itself as its template argument, so the headers above supply the
 * definitions, and a type added to the toolkit needs both its include and its line here to be part
 * of this call.
 */
#include "engine/ui/register.h"

#include "engine/templates.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/drag_drop.h"
#include "engine/ui/events.h"
#include "engine/ui/grid.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/particle_widget.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "engine/ui/wrap_content.h"

namespace eng::ui {

void RegisterComponents() {
  ComponentTypes::Register<Root>();
  ComponentTypes::Register<Widget>();
  ComponentTypes::Register<WidgetCollider>();
  ComponentTypes::Register<Panel>();
  ComponentTypes::Register<Label>();
  ComponentTypes::Register<Sprite>();
  ComponentTypes::Register<ParticleWidget>();
  ComponentTypes::Register<Texture>();
  ComponentTypes::Register<Button>();
  ComponentTypes::Register<Toggle>();
  ComponentTypes::Register<InputField>();
  ComponentTypes::Register<ProgressBar>();
  // A derived class has a line of its own: the call for ProgressBar passes that type alone, while
  // ScrollBar carries a separate component name and an extra field.
  ComponentTypes::Register<ScrollBar>();
  ComponentTypes::Register<ScrollView>();
  ComponentTypes::Register<SpringPanel>();
  ComponentTypes::Register<CenterOnChild>();
  ComponentTypes::Register<DragScrollView>();
  ComponentTypes::Register<Grid>();
  ComponentTypes::Register<Table>();
  ComponentTypes::Register<DragDropItem>();
  ComponentTypes::Register<EventListener>();
  ComponentTypes::Register<WrapContent>();
  ComponentTypes::Register<TweenPosition>();
  ComponentTypes::Register<TweenScale>();
  ComponentTypes::Register<TweenRotation>();
  ComponentTypes::Register<TweenAlpha>();
  ComponentTypes::Register<TweenColor>();
  ComponentTypes::Register<TweenWidth>();
  ComponentTypes::Register<TweenHeight>();
}

}  // namespace eng::ui
