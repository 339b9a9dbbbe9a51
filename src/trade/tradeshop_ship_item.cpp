#include "trade/tradeshop_ship_item.h"

#include "engine/json.h"
#include "trade/tradeshop_window.h"
#include "units/building.h"
#include "units/unit.h"

namespace sky {

void TradeshopShipItem::VisitFields(eng::FieldVisitor& v) { v.Field("shipId", shipId); }

int TradeshopShipItem::ShipNumber() const {
  std::optional<std::int64_t> n = eng::json::parseInt64(shipId);
  return n ? static_cast<int>(*n) : 0;
}

void TradeshopShipItem::Initialization(int serverTime, const boost::json::value* trip, TradeshopWindow* window,
                                       Unit* tradeshop) {
  if (trip && !trip->is_null())
    shipData = *trip;
  else
    shipData.reset();
  canPlay = true;
  openCost = 0;
  isOpen = needBuy = allSold = false;
  leftTime = 0;
  if (!tradeshopWindow && window) tradeshopWindow = window;
  const int level = tradeshop ? tradeshop->unitLevel : 0;
  const int id = ShipNumber();
  if (level >= id)
    isOpen = true;
  else if (id == level + 1)
    needBuy = true;
  if (!isOpen) {
    state = needBuy ? State::ForSale : State::Locked;
    if (needBuy && tradeshop) {
      // The first value of the level entry that adds this boat is its gem price.
      const boost::json::value* devel = tradeshop->Devel();
      const boost::json::value* entry = LevelEntry(devel ? eng::json::find(*devel, "obj") : nullptr, level);
      if (entry && entry->is_object() && !entry->as_object().empty())
        openCost = eng::json::asInt(entry->as_object().begin()->value());
    }
    return;
  }
  if (!shipData) {
    state = State::Home;
    return;
  }
  state = State::Away;
  leftTime = eng::json::getInt(*shipData, "start") - serverTime + RETURN_TIME;
  int sold = 0;
  if (const boost::json::value* items = eng::json::find(*shipData, "items"); items && items->is_array())
    for (const boost::json::value& slot : items->as_array())
      if (slot.is_object() && eng::json::getInt(slot, "sold") != 0) ++sold;
  allSold = sold == 3;
}

}  // namespace sky
