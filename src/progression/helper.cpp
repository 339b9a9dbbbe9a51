#include "progression/helper.h"

#include <cmath>
#include <stdexcept>

#include "core/app.h"
#include "input/raycast_to_unit.h"

namespace sky {

void Helper::ItemDoubleHelp(const std::string& sid) {
  Helper* self = Instance();
  self->itemHelps.push_back(sid);
  if (!self->failHelp.empty()) throw std::runtime_error(self->failHelp);
}

int Helper::IsRectangleOut(eng::Rect base, eng::Rect target) {
  int sides = 0;
  if (target.y < base.y) sides |= Top;
  if (target.x < base.x) sides |= Left;
  if (target.y + target.height > base.y + base.height) sides |= Bottom;
  if (target.x + target.width > base.x + base.width) sides |= Right;
  return sides;
}

bool Helper::GoToShop(ShopWindow*, const std::string& sid) {
  Instance()->shopHelps.push_back(sid);
  return false;
}

int Helper::CompareResourceHelp(IUnit* first, IUnit* second) {
  const Vector2Int c = RaycastSingle::GetPositionInGrid(true);
  const IReplace* a = first ? first->ReplaceComponent() : nullptr;
  const IReplace* b = second ? second->ReplaceComponent() : nullptr;
  if (!a || !b) return 0;
  auto distance = [&](const IReplace* r) {
    const eng::Vec2 p = r->GetPositionInGrid();
    return std::hypot(p.x - static_cast<float>(c.x), p.y - static_cast<float>(c.y));
  };
  const float da = distance(a), db = distance(b);
  return da < db ? -1 : db < da ? 1 : 0;
}

}  // namespace sky
