/*
 * Fills the widgets of one kick option and keeps its stock count current. A subclass calls Store
 * first, because ShowKind and both halves read the stored fields; ShowKind then picks the gem or
 * the material half by type. Once SubscribeStock has run, a stock update goes to RefreshItem,
 * which rewrites the count and lets the subclass's CheckButtonState set the button.
 */
#include "kick_buildings/mfloors_kick_option.h"

#include <boost/json/value.hpp>

#include "engine/json.h"
#include "engine/templates.h"
#include "production/production_ui.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/window.h"
#include "units/building.h"

namespace sky {

namespace json = boost::json;
using namespace window_services;

namespace {

// Gives "x0" when there is no stock instance.
std::string StockCount(int sid) {
  const Stock* stock = Stock::instance();
  return "x" + std::to_string(stock ? stock->GetMaterialCount(sid) : 0);
}

}  // namespace

void MFloorsKickOption::VisitFields(eng::FieldVisitor& v) {
  v.Field("decorateButton", decorateButton);
  v.Field("rubiesButton", rubiesButton);
  v.Field("decorateButtonBack", decorateButtonBack);
  v.Field("rubiesButtonBack", rubiesButtonBack);
  v.Field("title", title);
  v.Field("countLabel", countLabel);
  v.Field("buttonLabel", buttonLabel);
  v.Field("rubiesBuyLabel", rubiesBuyLabel);
  v.Field("buttonCount", buttonCount);
  v.Field("sprite", sprite);
}

void MFloorsKickOption::Awake() {
  BindClick(decorateButton.get(), [this] { KickButton(); });
  BindClick(rubiesButton.get(), [this] { KickButton(); });
}

void MFloorsKickOption::Store(int sid_, const std::string& title_, int type_, int kickCapacity_, int fromStock_) {
  sid = sid_;
  name = title_;
  type = type_;
  kickCapacity = kickCapacity_;
  fromStock = fromStock_;
}

void MFloorsKickOption::ShowKind() {
  if (type == kGemKick)
    KickPerRubiesInit();
  else
    KickFromStockInit();
}

void MFloorsKickOption::KickPerRubiesInit() {
  // The gem price is read from the item's own storage entry, under "price" and then "5". A missing
  // entry or price leaves the cost at 0.
  const json::value* entry = StorageEntry(std::to_string(sid));
  const json::value* price = entry ? eng::json::path(*entry, {"price", "5"}) : nullptr;
  donateMaterialCost = price ? eng::json::asInt(*price) : 0;
  production_ui::SetShown(decorateButton.get(), false);
  production_ui::SetShown(rubiesButton.get(), true);
  production_ui::SetText(title, ShownName() + " +" + std::to_string(kickCapacity));
  production_ui::SetText(buttonCount, std::to_string(donateMaterialCost));
  production_ui::SetText(rubiesBuyLabel, Text(kBuyKey));
}

void MFloorsKickOption::KickFromStockInit() {
  production_ui::SetShown(decorateButton.get(), true);
  production_ui::SetShown(rubiesButton.get(), false);
  production_ui::SetText(title, ShownName() + " +" + std::to_string(kickCapacity));
  production_ui::SetText(countLabel, StockCount(sid));
  production_ui::SetText(buttonLabel, Text(kKickKey));
}

void MFloorsKickOption::RefreshItem() {
  if (type != kGemKick) production_ui::SetText(countLabel, StockCount(sid));
  CheckButtonState();
}

void MFloorsKickOption::SubscribeStock() {
  // Removing the old token first keeps one subscription per option, so a second call does not make
  // RefreshItem run twice per update.
  UnsubscribeStock();
  // The callback holds a bare this, so UnsubscribeStock has to run before the option is destroyed.
  stockToken_ = Stock::OnUpdate().Add([this] { RefreshItem(); });
}

void MFloorsKickOption::UnsubscribeStock() {
  if (stockToken_) Stock::OnUpdate().Remove(stockToken_);
  // Zero means not subscribed, which is what subscribed() tests.
  stockToken_ = 0;
}

}  // namespace sky
