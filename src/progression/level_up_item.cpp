#include "progression/level_up_item.h"

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "progression/level_up_window.h"
#include "ui/window_manager.h"

namespace sky {

void LevelUpItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("sid", sid);
  v.Field("titleLabel", titleLabel);
  v.Field("sprite", sprite);
}

void LevelUpItem::OnEnable() {
  // Only an icon of the level-up window itself: asking elsewhere would build a window.
  window = gameObject()->GetComponentInParent<LevelUpWindow>();
}

void LevelUpItem::OnPress(bool pressed) {
  if (pressed && window) window->ShowTipIfPressed(gameObject(), sid);
}

}  // namespace sky
