/*
 * Runs one cell of the stock window: it shows an item's picture, count and title, and turns a sell
 * click into the sell window or a leftward drag into a unit put on the map. UpdateStockItem stores
 * the id, the count and the material flag that the input handlers read later, so it has to run
 * before them. A drag passes from OnDragStart through OnDrag and Click to CreateUnit, which runs
 * from the template loader's callback. Opening the sell window also raises an event on which the
 * glow control hides itself.
 */
#include "stock/stock_item.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/sound_manager.h"
#include "core/templates_manager.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"

#include <algorithm>
#include <cstdlib>
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "input/put_an_drag.h"
#include "progression/helper.h"
#include "save/user_controller.h"
#include "stock/stock_widgets.h"
#include "stock/stock.h"
#include "stock/stock_sell_window.h"
#include "stock/stock_window.h"
#include "ui/interface_manager.h"
#include "ui/tool_tip_manager.h"
#include "ui/window_manager.h"

namespace sky {

namespace {

}  // namespace

void StockItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("itemSprite", itemSprite);
  v.Field("priceLabel", priceLabel);
  v.Field("nameLabel", nameLabel);
  v.Field("sellButton", sellButton);
  v.Field("arrowToDrag", arrowToDrag);
  v.Field("glowControl", glowControl);
}

void StockItem::Awake() {
  BindClick(sellButton, [this] { OpenStockSellWindow(); });
}

void StockItem::UpdateStockItem(int sid) {
  if (GlowController* glow = glowControl.get()) glow->setIsVisible(false);
  materialSid = std::to_string(sid);
  const Stock* stock = Stock::instance();
  materialCount = stock ? stock->GetMaterialCount(sid) : 0;
  if (priceLabel) priceLabel->setText("x" + std::to_string(materialCount));
  const boost::json::value* e = StorageEntry(materialSid);
  if (nameLabel) nameLabel->setText(e ? eng::json::getString(*e, "title") : "");
  const bool treasure = UserController::OnTreasureIsland();
  // On a treasure island ids 3158 and 3089 count as materials whatever their configured type, so
  // they cannot be dragged out.
  const bool material =
      (e && eng::json::getString(*e, "type") == "Material") || (treasure && (sid == 3158 || sid == 3089));
  notMaterial = !material;
  bool sellShown = material;
  ShowItemPicture(itemSprite, materialSid, 94, 84);
  if (treasure || sid == 191 || sid == 2245 || sid == 2350) sellShown = false;
  // A cost below 1 hides the button: 0 hides it, 1 keeps it. An entry without a cost keeps it, and
  // id 2955 skips this test.
  if (sid != 2955 && e)
    if (const boost::json::value* cost = eng::json::find(*e, "cost"); cost && eng::json::asDouble(*cost) < 1)
      sellShown = false;
  if (sellButton) sellButton->SetActive(sellShown);
  // The arrow follows the material flag, not the button: a material that cannot be sold shows
  // neither.
  if (arrowToDrag) arrowToDrag->SetActive(!material);
  if (nameLabel) nameLabel->gameObject()->setLocalPosition(sellShown ? eng::Vec3{4, 43.9f, 0} : eng::Vec3{16, 43.9f, 0});
}

bool StockItem::SellButtonPulsing() const { return sellButton && eng::Tweens::IsTweening(sellButton); }

void StockItem::OpenStockSellWindow() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySingle(kClickSound);
  WindowManager* wm = WindowManager::instance();
  auto* sell = wm ? wm->GetTyped<StockSellWindow>("StockSellWindow") : nullptr;
  if (!sell) return;
  sell->gameObject()->SetActive(true);
  sell->Initialization(std::atoi(materialSid.c_str()), materialCount, this);
  // Reached only when the sell window exists; otherwise the glow stays as it was.
  OpenSellWndEvent(this);
}

void StockItem::OnDragStart() {
  canPlace = true;
  // The threshold lies to the left of the cell: with the cell at x 5 and a distance of 2, the drag
  // must pass below 3.
  maxOffsetX = gameObject()->position().x - kDragOutDistance;
  dragX_ = gameObject()->position().x;
}

void StockItem::OnDrag(eng::Vec2 delta) {
  // The finger's world x follows the drag (pixels) in the UI's world units.
  dragX_ += delta.x * eng::ui::UnitsPerPixel(gameObject());
  // The position is summed before this test, so it stays right for the whole drag. Clearing
  // canPlace below limits a drag to one Click until OnDragStart sets it again.
  if (!notMaterial || !canPlace) return;
  if (dragX_ < maxOffsetX) {
    canPlace = false;
    Click();
  }
}

void StockItem::Click() {
  eng::Camera* cam = eng::Camera::main();
  const auto& ps = eng::Input::pointers();
  // When the ray hits nothing, point keeps its earlier value and CreateUnit uses that.
  if (cam && !ps.empty())
    if (auto hit = eng::Physics::Raycast(*cam, ps.front().position, eng::kInfinity, eng::LayerMask::GetMask({"World"})))
      point = hit->point;
  TemplatesManager* templates = TemplatesManager::instance();
  if (!templates) return;
  // The callback may run after this cell is destroyed, so it holds a handle and does nothing once
  // that is empty.
  eng::Handle<StockItem> self(this);
  templates->TryLoadUnit(materialSid, [self](const std::string& unitSid) {
    if (StockItem* item = self.get()) item->CreateUnit(unitSid);
  });
}

void StockItem::CreateUnit(const std::string& unitSid) {
  if (InterfaceManager* hud = InterfaceManager::instance()) hud->SwitchOffInterface();
  if (WindowManager* wm = WindowManager::instance())
    if (Window* stock = wm->GetWindow("StockWindow")) stock->gameObject()->SetActive(false);
  if (App* app = App::instance()) app->EnableDisableCamera(false);
  PutAnDrag::Instance().PutAt(unitSid, point);
}

void StockItem::OnPress(bool pressed) {
  if (!pressed) return;
  ToolTipManager* tips = ToolTipManager::instance();
  if (!tips) return;
  tips->setShowTime(60);
  eng::GameObject* parent = gameObject()->parent();
  eng::GameObject* grand = parent ? parent->parent() : nullptr;
  tips->ShowToolTipBySidAutoDescriptionWithAutoDisplacement(grand, gameObject(), materialSid, {20, 75}, {1, 1});
}

void StockItem::OnDoubleClick() { Helper::ItemDoubleHelp(materialSid); }

void StockItem::OnDisable() {
  // Ends the tween that SellButtonPulsing looks for.
  if (sellButton) eng::Tweens::Stop(sellButton);
}

void StockItemGlowCont::VisitFields(eng::FieldVisitor& v) {
  GlowController::VisitFields(v);
  v.Field("stockItem", stockItem);
}

void StockItemGlowCont::Start() {
  if (StockItem* item = stockItem.get()) token_ = item->OpenSellWndEvent.Add([this](StockItem*) { setIsVisible(false); });
}

void StockItemGlowCont::OnDestroy() {
  // The handler captures this control, so it must be removed while the item still exists; an item
  // already gone leaves nothing to remove.
  if (StockItem* item = stockItem.get(); item && token_) item->OpenSellWndEvent.Remove(token_);
  token_ = 0;
}

}  // namespace sky
