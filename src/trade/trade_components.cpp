/*
 * Makes the trade components known to the engine's type registry, among them the managers,
 * buildings, ships, windows and window items. It is one flat list run by a single call, and a new
 * component of this area is added here. Two types that are not trade's own are registered only if
 * the registry lacks them.
 */
#include "engine/anim/animator.h"
#include "engine/templates.h"
#include "farming/animator_sprites.h"
#include "quests/daily_quest_sample.h"
#include "trade/barter.h"
#include "trade/barter_window.h"
#include "trade/port.h"
#include "trade/ship.h"
#include "trade/ship_window.h"
#include "trade/trade.h"
#include "trade/trade_window.h"
#include "trade/trade_manager.h"
#include "trade/trade_shop.h"
#include "trade/tradeshop_buy_window.h"
#include "trade/tradeshop_order_item.h"
#include "trade/tradeshop_ship_item.h"
#include "trade/tradeshop_window.h"

namespace sky {

void RegisterTradeComponents() {
  eng::ComponentTypes::Register<TradeManager>();
  eng::ComponentTypes::Register<Barter>();
  eng::ComponentTypes::Register<BarterWindow>();
  eng::ComponentTypes::Register<BarterItem>();
  // This type comes from the quests code but is registered along with the trade components.
  eng::ComponentTypes::Register<DailyQuestSample>();
  eng::ComponentTypes::Register<Trade>();
  eng::ComponentTypes::Register<TradeWindow>();
  eng::ComponentTypes::Register<TradeItem>();
  eng::ComponentTypes::Register<TradeItemGlowCont>();
  eng::ComponentTypes::Register<Port>();
  eng::ComponentTypes::Register<Ship>();
  eng::ComponentTypes::Register<Tent>();
  eng::ComponentTypes::Register<ShipWindow>();
  eng::ComponentTypes::Register<ShipItem>();
  eng::ComponentTypes::Register<ShipItemGlowController>();
  eng::ComponentTypes::Register<ShipDragDropItem>();
  eng::ComponentTypes::Register<ShipReplaceWindow>();
  // The market's boats come and go by their animators.
  if (!eng::ComponentTypes::Has(eng::Animator::kTypeName)) eng::ComponentTypes::Register<eng::Animator>();
  // The sprites type belongs to the farming code, which may be registered before or without this
  // list; the Has test makes either case work without registering the name twice.
  if (!eng::ComponentTypes::Has(AnimatorSprites::kTypeName)) eng::ComponentTypes::Register<AnimatorSprites>();
  eng::ComponentTypes::Register<TradeShop>();
  eng::ComponentTypes::Register<TradeshopWindow>();
  eng::ComponentTypes::Register<TradeshopShipItem>();
  eng::ComponentTypes::Register<TradeshopOrderItem>();
  eng::ComponentTypes::Register<TradeshopBuyWindow>();
  eng::ComponentTypes::Register<TradeshopBuyItem>();
}

}  // namespace sky
