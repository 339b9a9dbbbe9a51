#include "social/friend_territory_scroll_item.h"

#include <boost/json/value.hpp>

#include "engine/ui/widget.h"

namespace sky {

void FriendTerritoryScrollItem::CheckIfOpen(const boost::json::value* territories) {
  isOpen = territories && territories->is_object() && territories->get_object().contains(territoryId);
  for (auto* w : gameObject()->GetComponentsInChildren<eng::ui::Widget>(true)) w->setAlpha(isOpen ? 1.0f : kClosedAlpha);
}

void FriendTerritoryScrollItem::VisitFields(eng::FieldVisitor& v) { v.Field("territoryId", territoryId); }

}  // namespace sky
