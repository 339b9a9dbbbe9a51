#include "progression/level_up_item.h"

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace sky {

void LevelUpItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("sid", sid);
  v.Field("titleLabel", titleLabel);
  v.Field("sprite", sprite);
}

}  // namespace sky
