#include "progression/helper.h"

#include <cmath>
#include <stdexcept>

#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "input/raycast_to_unit.h"
#include "shop/shop_rules.h"
#include "shop/shop_window.h"
#include "trade/trade.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"

namespace sky {

namespace {
constexpr float kPunchSeconds = 0.8f;
}  // namespace

std::optional<HashTable> Helper::Hash(const HashList& list) {
  if (list.size() % 2 != 0) {
    eng::log::error("Helper.Hash: Hash requires an even number of arguments!");
    return std::nullopt;
  }
  HashTable table;
  for (std::size_t i = 0; i < list.size(); i += 2) {
    const std::string* key = std::get_if<std::string>(&list[i]);
    if (!key) {
      eng::log::error("Helper.Hash: the key at " + std::to_string(i) + " is not a text");
      continue;
    }
    table.insert_or_assign(*key, list[i + 1]);
  }
  return table;
}

bool Helper::TradeBoardHelp(int eventMaterialSid) {
  if (WindowManager* wm = WindowManager::instance()) wm->CloseAllWindows();
  UnitPool* pool = UnitPool::Instance();
  auto* board = dynamic_cast<Trade*>(pool ? pool->GetUnitByReplaceID(kTradeBoardPlacement) : nullptr);
  if (!board) return false;
  if (App* app = App::instance()) app->pickedUnit = board->gameObject();
  board->OnEventHelp(eventMaterialSid);
  return true;
}

void Helper::ItemDoubleHelp(const std::string& sid) {
  Helper* self = Instance();
  self->itemHelps.push_back(sid);
  if (!self->failHelp.empty()) throw std::runtime_error(self->failHelp);
  const auto id = eng::json::parseInt64(sid);
  if (!id) return;
  // The event currencies are earned at the island's trading post: the search leads there. For 2514
  // the rest of the search goes on when the island has none; 2889 stops either way.
  if (*id == kTradeEventCurrency || *id == kSecondTradeEventCurrency) TradeBoardHelp(static_cast<int>(*id));
}

int Helper::IsRectangleOut(eng::Rect base, eng::Rect target) {
  int sides = 0;
  if (target.y < base.y) sides |= Top;
  if (target.x < base.x) sides |= Left;
  if (target.y + target.height > base.y + base.height) sides |= Bottom;
  if (target.x + target.width > base.x + base.width) sides |= Right;
  return sides;
}

bool Helper::GoToShop(ShopWindow* shop, const std::string& sid) {
  Instance()->shopHelps.push_back(sid);
  const auto id = eng::json::parseInt64(sid);
  const boost::json::value* storage = App::GetJsonData("storage");
  const boost::json::value* market = storage && id ? eng::json::path(*storage, {sid, "market"}) : nullptr;
  if (!shop || !market || *id < INT32_MIN || *id > INT32_MAX) return false;
  shop->groupName = eng::json::asString(*market);
  shop->HighlightItem(static_cast<int>(*id), DecodeMarket(shop->groupName));
  return true;
}

void Helper::TweenPunchScale(const std::vector<eng::GameObject*>& objects, float dx) {
  for (eng::GameObject* o : objects)
    if (o) eng::Tweens::PunchScale(o, {dx, 0, 0}, kPunchSeconds);
}

void Helper::TweenPunchPosition(const std::vector<eng::GameObject*>& objects, float dx) {
  for (eng::GameObject* o : objects)
    if (o) eng::Tweens::PunchPosition(o, {dx, 0, 0}, kPunchSeconds);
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
