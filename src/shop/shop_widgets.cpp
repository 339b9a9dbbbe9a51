/*
 * Gives the shop's small controls their behaviour, mostly by reading the ShopItem of their row.
 * The sub-category buttons replace the window's activeGroup and have it laid out again. The buy
 * control listens to its row's update event to show or hide its button, and a purchase moves the
 * price out of Stock and the item in, then sends an icon flying. The picture control turns press,
 * drag and release into a lift, a permission to take the item out, or a tooltip; its flags must
 * return to rest after each gesture.
 */
#include "shop/shop_widgets.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>

#include "core/app.h"
#include "core/locale.h"
#include "engine/json.h"
#include "engine/tween/tween.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "shop/shop_item.h"
#include "shop/shop_window.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "ui/tabs.h"
#include "ui/top_panel.h"
#include "ui/tool_tip_manager.h"

namespace sky {

void ShopCategoryItem::Start() {
  if (eng::ui::Label* l = titleLabel.get())
    l->setText(Locale::e_(shopSubCategory == ShopSubCategory::DECOR_GOLDEN ? "flash:1455552058986" : "flash:1455552081330"));
}

void ShopCategoryItem::ParseCategory() {
  if (shopSubCategory == ShopSubCategory::DECOR_SIMPLE)
    ChooseCategory({"Decor"}, 3);
  else
    ChooseCategory({"Golden", "Walkgolden"}, 3);
}

// Filters the full group "3", not activeGroup, so switching between sub-categories never narrows
// an already narrowed list. The ids keep their display order. Without storage data no type matches
// and the list comes out empty.
void ShopCategoryItem::ChooseCategory(const std::vector<std::string>& types, int shopCategory) {
  ShopWindow* shop = shopWindow.get();
  if (!shop) return;
  const boost::json::value* storage = App::GetJsonData("storage");
  std::vector<int> list;
  for (int id : shop->groups["3"]) {
    const boost::json::value* t = storage ? eng::json::path(*storage, {std::to_string(id), "type"}) : nullptr;
    const std::string type = t ? eng::json::asString(*t) : std::string();
    if (std::find(types.begin(), types.end(), type) != types.end()) list.push_back(id);
  }
  // Has to be set before SetGroupActive, which fills the rows from activeGroup and also brings the
  // list back in place of the sub-category buttons.
  shop->activeGroup = list;
  shop->SetGroupActive(shopCategory);
}

// Replaces the set shared by all buy controls. ShopWindow passes the ids of market "13"; the four
// fixed ids are added each time, and the set drops duplicates.
void ShopItemBuyUI::GetItems(const std::vector<int>& resources) {
  buy_sids_dictionary.clear();
  for (int id : resources) buy_sids_dictionary.insert(std::to_string(id));
  for (const char* id : {"2468", "2469", "2470", "2491"}) buy_sids_dictionary.insert(id);
}

void ShopItemBuyUI::VisitFields(eng::FieldVisitor& v) {
  v.Field("shopItem", shopItem);
  v.Field("BuyButton", BuyButton);
  v.Field("OpenButton", OpenButton);
  v.Field("buyedItem", buyedItem);
  v.Field("priceIcon", priceIcon);
}

void ShopItemBuyUI::Start() {
  if (eng::ui::Sprite* icon = priceIcon.get()) {
    icon->setDepth(kPriceIconDepth);
    icon->SetDimensions(icon->width(), kPriceIconHeight);
  }
  if (ShopItem* item = shopItem.get()) {
    // The callback captures this, so OnDestroy must remove it by its token, or the row would call
    // into a destroyed control.
    token_ = item->UpdateItemEvent.Add([this](ShopItem* i) { onUpdate(i); });
    // The row may have received its item before this subscription, so that update is made up for
    // here.
    if (!item->unitSid.empty()) onUpdate(item);
  }
}

void ShopItemBuyUI::OnDestroy() {
  if (ShopItem* item = shopItem.get()) item->UpdateItemEvent.Remove(token_);
}

// The shared set is asked first, and for its ids canBuy decides. Ids found only in buy_sids show
// the button regardless, which is how 589, 590 and 591 keep theirs although EvaluateShopItem sets
// their canBuy to false.
void ShopItemBuyUI::onUpdate(ShopItem* item) {
  if (!item) return;
  bool shown = false;
  if (buy_sids_dictionary.count(item->unitSid))
    shown = item->canBuy;
  else if (std::find(buy_sids.begin(), buy_sids.end(), item->unitSid) != buy_sids.end())
    shown = true;
  if (shown) Init();
  else if (BuyButton) BuyButton->SetActive(false);
}

void ShopItemBuyUI::Init() {
  if (ShopItem* item = shopItem.get(); item && priceIcon)
    UI2DSpriteSetter::Instance().SetSpriteByID(priceIcon.get(), std::to_string(item->priceWhat));
  if (OpenButton) OpenButton->SetActive(false);
  if (BuyButton) BuyButton->SetActive(true);
}

// Pays with what the row shows at this moment, its priceWhat and priceCount. The row must hold an
// item, since std::stoi throws on an empty id.
void ShopItemBuyUI::BuyItem() {
  ShopItem* item = shopItem.get();
  Stock* stock = Stock::instance();
  if (!item || !stock) return;
  sid = std::stoi(item->unitSid);
  const int cost = item->priceCount;
  const int what = item->priceWhat;
  // Too little stock ends the purchase with nothing taken. Fantasy leads to the purchase window,
  // coins and gems lead to the bank, and a shortage of anything else does nothing visible here.
  if (stock->GetMaterialCount(what) < cost) {
    if (what == Stock::FANTASY) {
      if (App* app = App::instance()) app->EnableDisableCamera(true);
      PurchaseWindow::instance()->Initialization("Energy", Locale::e_("storage:2:title"), "");
    } else if (what == Stock::COINS || what == Stock::GEMS) {
      BankWindowSpecial::instance()->OpenBank("Gems");
    }
    return;
  }
  stock->Take(what, cost);
  stock->Add(sid, 1, false);
  if (what == Stock::GEMS || what == Stock::COINS)
    if (StatisticsCollector* s = StatisticsCollector::instance())
      s->AddToStat(StatisticType::Object, cost, {std::to_string(sid), "buy", std::to_string(what)}, 1, true);
  MakeFlyElements();
}

// Uses the sid stored by BuyItem, so it has to run after that is set.
void ShopItemBuyUI::MakeFlyElements() {
  TopPanel* top = TopPanel::instance();
  CollectedItem* icon = CollectedItem::Copy(buyedItem, sid, top ? top->gameObject() : nullptr);
  if (!icon) return;
  icon->achievement = false;
  eng::GameObject* go = icon->gameObject();
  go->setLocalScale({1.2f, 1.2f, 1.2f});
  const eng::Vec3 at = gameObject()->position();
  go->setPosition({at.x + IconUniform(-0.2f, 0.2f), at.y + IconUniform(-0.2f, 0.2f), at.z});
  // The vertical shift is 0.2 to 0.4 with a random sign, so the icon never just stays level: a
  // draw of 0.3 with a second draw of 0.4 gives -0.3.
  const float up = IconUniform(0.2f, 0.4f) * (IconUniform(0, 1) < 0.5f ? -1.f : 1.f);
  const eng::Vec3 end = go->position() + eng::Vec3{IconUniform(-0.2f, 0.2f), up, 0};
  icon->StartCoroutine(icon->boom(true, end, 1.5f, 0), "boom");
}

void ShopItemTip::VisitFields(eng::FieldVisitor& v) { v.Field("shopItem", shopItem); }

void ShopItemTip::OnClick() {
  ShopItem* item = shopItem.get();
  ToolTipManager* tips = ToolTipManager::instance();
  if (!item || !tips || item->unitSid.empty()) return;
  tips->ShowToolTipBySid(gameObject(), item->unitSid, {0, 0}, {0, 0}, true);
}

void ClickShopTip::VisitFields(eng::FieldVisitor& v) { v.Field("shopItem", shopItem); }

void ClickShopTip::showTip() {
  ShopItem* item = shopItem.get();
  ToolTipManager* tips = ToolTipManager::instance();
  if (!item || !tips || item->unitSid.empty()) return;
  eng::GameObject* row = item->gameObject();
  // The tip is bounded by the row's grandparent, which in the built window is the anchor around
  // the list; a row without a parent passes null.
  eng::GameObject* bounds = row->parent() ? row->parent()->parent() : nullptr;
  tips->ShowToolTipBySidAutoDescription(bounds, row, item->unitSid, {20, 75}, {1, 1});
}

void ShopSpriteTween::VisitFields(eng::FieldVisitor& v) {
  v.Field("tweenObject", tweenObject);
  v.Field("ArrowSprite", ArrowSprite);
}

// Records the picture's resting place and scale, which the tweens return to, so the picture must
// be at rest when this runs.
void ShopSpriteTween::Start() {
  shopItem = GetComponent<ShopItem>();
  if (eng::GameObject* pic = tweenObject.get()) {
    initScale = pic->localScale();
    initPos = pic->localPosition();
  }
  delta = {};
  CanDrag = false;
}

void ShopSpriteTween::OnPress(bool pressed) {
  ShopItem* item = shopItem.get();
  if (pressed) {
    // A row that cannot be bought is not lifted, yet its release still reaches the tip below.
    if (!item || !item->canBuy) return;
    if (ArrowSprite) ArrowSprite->SetActive(true);
    CanDrag = true;
    makeTween();
    return;
  }
  // A tap, or a drag that ended still inside the shop, tells what the item is.
  if (item && (!draged || (item->canBuy && CanDrag))) {
    if (ToolTipManager* tips = ToolTipManager::instance()) {
      eng::GameObject* bounds = gameObject()->parent() ? gameObject()->parent()->parent() : nullptr;
      tips->ShowToolTipBySidAutoDescription(bounds, gameObject(), item->unitSid, {20, 75}, {1, 1});
    }
  }
  draged = false;
  ResetFlag();
}

// Sums the signed movement, so only a net vertical shift counts: steps of 10, 10 and 10 pass the
// 25 units on the third. Sideways movement never ends the take-out.
void ShopSpriteTween::OnDrag(eng::Vec2 d) {
  draged = true;
  delta = delta + d;
  // The reset waits 0.1 seconds, and resetPending_ keeps further drag events from scheduling it
  // again.
  if (std::fabs(delta.y) > kScrollDistance && !resetPending_) {
    resetPending_ = true;
    Invoke("ResetFlag", 0.1, [this] { ResetFlag(); });
  }
}

void ShopSpriteTween::ResetFlag() {
  // A release may come before the delayed reset; left pending, that reset would end the next
  // press.
  CancelInvoke("ResetFlag");
  resetPending_ = false;
  if (ArrowSprite) ArrowSprite->SetActive(false);
  delta = {};
  CanDrag = false;
  backTween();
}

void ShopSpriteTween::makeTween() {
  eng::GameObject* pic = tweenObject.get();
  if (!pic) return;
  // Stopping everything and restoring the resting pose first keeps a quick second press from
  // lifting the picture from halfway through the last lift.
  eng::Tweens::Stop(pic);
  pic->setLocalPosition(initPos);
  pic->setLocalScale(initScale);
  eng::Tweens::ScaleTo(pic, {1.3f, 1.3f, 1}, 0.1f).name("Scale").owner(this);
  // The lift, in UI units.
  eng::Tweens::PunchPosition(pic, {0, 10, 0}, 0.65f, eng::Space::Local).name(kPunchName).owner(this);
}

void ShopSpriteTween::backTween() {
  eng::GameObject* pic = tweenObject.get();
  if (!pic) return;
  // Stops the scale alone, so the punch started by makeTween can run out.
  eng::Tweens::Stop(pic, "Scale");
  eng::Tweens::ScaleTo(pic, initScale, 0.2f).name("Scale").owner(this);
}

void ShopSpriteTween::OnDisable() {
  CancelInvoke("ResetFlag");
  resetPending_ = false;
  // A take-out hides the shop before the finger lifts: the next press starts afresh.
  draged = false;
  delta = {};
  if (ArrowSprite) ArrowSprite->SetActive(false);
  CanDrag = false;
  if (eng::GameObject* pic = tweenObject.get()) {
    eng::Tweens::Stop(pic);
    pic->setLocalScale(initScale);
  }
}

void BuyButton::VisitFields(eng::FieldVisitor& v) { v.Field("buyButtonParticles", buyButtonParticles); }

// The flag follows the request even when the button has neither particles nor a pulse.
void BuyButton::HightLight(bool light) {
  if (buyButtonParticles) buyButtonParticles->SetActive(light);
  if (auto* pulse = gameObject()->GetComponent<eng::ui::TweenScale>()) pulse->SetEnabled(light);
  isHighlight_ = light;
}

}  // namespace sky
