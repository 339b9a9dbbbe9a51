/*
 * Fills a shop row from the "storage" data and the player's progress, and turns a leftward drag on
 * it into a unit standing on the island. UpdateItem evaluates the item and stores what the later
 * steps read: canBuy, the price and the opening price. OnDrag sums the finger's movement and calls
 * Click, which loads the unit's template; CreateUnit then hides the shop and passes the unit and
 * its price to a Replace component. OpenItem pays gems to lift a lock and FindItem leads to where
 * the item can be had. Stock updates refresh the row while it is enabled.
 */
#include "shop/shop_item.h"
#include "world/grid_cell.h"

#include <boost/json/value.hpp>

#include <cmath>

#include "core/app.h"
#include "core/locale.h"
#include "core/templates_manager.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "farming/field_tile.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "save/user_controller.h"
#include "shop/shop_widgets.h"
#include "shop/shop_window.h"
#include "stock/stock.h"
#include "tutorial/tutorial_manager.h"
#include "ui/interface_manager.h"
#include "ui/tabs.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "world/island.h"
#include "world/world_window.h"

namespace sky {

namespace json = boost::json;

namespace {

void Show(eng::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
// This form takes handles to components and switches the object they sit on. Handles to game
// objects are passed with get() and land in the overload above. Both ignore a missing target, so a
// row may lack some of its widgets.
template <class W>
void Show(const eng::Handle<W>& w, bool on) {
  if (W* p = w.get()) p->gameObject()->SetActive(on);
}
void SetText(const eng::Handle<eng::ui::Label>& l, const std::string& t) {
  if (eng::ui::Label* p = l.get()) p->setText(t);
}

// Row tints for the "background" values 1 to 4, stored at the value minus one. The last one is
// also the fallback.
const eng::Color kBack[4] = {{0.83f, 0.82f, 1, 1}, {1, 0.87f, 0.36f, 1}, {1, 0.81f, 0.81f, 1}, {0.97f, 0.89f, 0.67f, 1}};

}  // namespace

// Takes a snapshot of the player for EvaluateShopItem. The two callbacks hold plain pointers to
// the controllers, so use the result at once instead of keeping it. Without a controller or a
// stock, the fields it would fill keep their defaults.
ShopPlayer CurrentShopPlayer() {
  ShopPlayer p;
  UserController* uc = UserController::instance();
  Stock* stock = Stock::instance();
  if (uc) {
    p.level = uc->userLevel;
    p.scene = uc->loadedLevelName;
    p.unitsCount = uc->unitsCount;
    p.heroOwned = [uc](int sid) { return uc->CheckCharacter(sid); };
  }
  if (stock) {
    p.shopData = stock->shopData;
    p.stockCount = [stock](int sid) { return stock->GetMaterialCount(sid); };
  }
  return p;
}

// Exposes the widget handles by name. Row state such as unitSid, view and the price is left out,
// as UpdateItem sets it at run time.
void ShopItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("itemSprite", itemSprite);
  v.Field("priceIcon", priceIcon);
  v.Field("backSprite", backSprite);
  v.Field("priceLabel", priceLabel);
  v.Field("nameLabel", nameLabel);
  v.Field("unitsCountLabel", unitsCountLabel);
  v.Field("openLevelLabel", openLevelLabel);
  v.Field("openPriceLabel", openPriceLabel);
  v.Field("findButtonLabel", findButtonLabel);
  v.Field("openButton", openButton);
  v.Field("findButton", findButton);
  v.Field("glow", glow);
  v.Field("buyToStockButton", buyToStockButton);
  v.Field("buyToStockLabel", buyToStockLabel);
  v.Field("buyToStockLabelCost", buyToStockLabelCost);
  v.Field("shopWindow", shopWindow);
  v.Field("spriteTween", spriteTween);
}

void ShopItem::Start() {
  SetText(buyToStockLabel, Locale::e_("flash:1382952379751"));
  SetText(findButtonLabel, Locale::e_("flash:1405687705056"));
}

// A row disabled earlier has missed stock updates, so needUpdate makes it refresh before it is
// seen again. An empty unitSid means no item has been assigned yet. The picture's height and scale
// are reset because OnDisable may have stopped a tween halfway.
void ShopItem::OnEnable() {
  if (needUpdate && !unitSid.empty()) UpdateOnAddEvent();
  if (eng::ui::Sprite* s = itemSprite.get()) {
    eng::GameObject* pic = s->gameObject();
    const eng::Vec3 p = pic->localPosition();
    pic->setLocalPosition({p.x, 0, p.z});
    pic->setLocalScale({1, 1, 1});
  }
  // The token check prevents a second subscription when the row is already listening. The handler
  // holds a plain this, so OnDisable has to remove it, and zeroing the token there lets the next
  // enable subscribe again.
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add([this] {
    if (!unitSid.empty()) UpdateOnAddEvent();
  });
}

void ShopItem::OnDisable() {
  needUpdate = true;
  if (eng::ui::Sprite* s = itemSprite.get()) eng::Tweens::Stop(s->gameObject());
  Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
}

// Evaluates the item first and then copies the result into the widgets, so every lock, price and
// count on the row comes from the same view. Calling it again with the same sid and group is how
// the row refreshes.
void ShopItem::UpdateItem(int sid, int group) {
  Show(buyToStockButton.get(), false);
  needUpdate = false;
  unitSid = std::to_string(sid);
  unitGroup = group;
  const json::value* storage = App::GetJsonData("storage");
  // Stands in when the storage data is absent, so the evaluation still gets an object to search.
  static const json::value kEmpty = json::object();
  view = EvaluateShopItem(storage ? *storage : kEmpty, sid, group, CurrentShopPlayer());
  const json::value* entry = storage ? eng::json::find(*storage, unitSid) : nullptr;
  SetText(nameLabel, entry && eng::json::find(*entry, "title") ? eng::json::asString(*eng::json::find(*entry, "title")) : "");
  // A background of 2 gives index 1, the second tint. A missing value, 0 or 7 stays at index 3,
  // the same tint as a background of 4.
  int back = 3;
  if (const json::value* b = entry ? eng::json::find(*entry, "background") : nullptr)
    if (const int i = eng::json::asInt(*b); i >= 1 && i <= 4) back = i - 1;
  if (eng::ui::Sprite* s = backSprite.get()) s->setColor(kBack[back]);
  if (eng::ui::Sprite* s = itemSprite.get()) {
    UI2DSpriteSetter::Instance().SetSpriteByID(s, unitSid);
    s->setColor({1, 1, 1, view.dimmed ? 140 / 255.f : 1});
  }
  canBuy = view.canBuy;
  hidePrice = view.hidePrice;
  openPrice = view.openPrice;
  // An item not sold here brings no price, so priceWhat and priceCount keep their previous values.
  if (!view.notSold) {
    priceWhat = view.priceWhat;
    priceCount = view.priceCount;
  }
  Show(findButton.get(), view.notSold);
  Show(openButton.get(), view.showOpen);
  Show(openLevelLabel, view.showLevel);
  SetText(openLevelLabel, Locale::e_(kLevelText, {std::to_string(view.level)}));
  SetText(openPriceLabel, std::to_string(view.openPrice));
  SetText(unitsCountLabel, view.countText);
  SetText(priceLabel, view.limitReached ? Locale::e_(kLimitText) : view.priceText);
  SetText(buyToStockLabelCost, std::to_string(view.priceCount));
  if (eng::ui::Label* l = priceLabel.get()) {
    l->setColor(view.priceColor);
    l->setEffectColor(view.priceOutline);
  }
  // The icon is hidden through its alpha, and its object stays active. A priceWhat of 0 names no
  // item, so no picture is requested for it.
  if (eng::ui::Sprite* icon = priceIcon.get()) {
    icon->setColor({1, 1, 1, view.priceIcon ? 1.f : 0.f});
    if (view.priceIcon && view.priceWhat) UI2DSpriteSetter::Instance().SetSpriteByID(icon, std::to_string(view.priceWhat));
  }
  // Raised last, so listeners find the row's fields and widgets already updated.
  UpdateItemEvent(this);
}

// With two or more windows open the glow goes out and needGlow is cleared on the shop itself.
// Closing the other window therefore does not bring the glow back unless something sets the flag
// again.
void ShopItem::Update() {
  eng::GameObject* g = glow.get();
  if (!g) return;
  ShopWindow* shop = shopWindow.get();
  if (window_services::OpenWindowCount() < 2) {
    // The glow lasts while the list stands at its top: no row of the ring has been passed on yet, so
    // the bottom row still shows the ring's last item.
    g->SetActive(shop && shop->needGlow && shop->pickedSid <= ShopWindow::kRows - 1 && shop->activeGroup.size() > 0 &&
                 std::to_string(shop->activeGroup[0]) == unitSid);
  } else {
    g->SetActive(false);
    if (shop) shop->needGlow = false;
  }
}

// Gives null when the shop, its grid or the scroll view is absent, so callers check the result
// before passing touches on.
eng::ui::ScrollView* ShopItem::scroll() const {
  ShopWindow* shop = shopWindow.get();
  return shop && shop->mainGrid ? shop->mainGrid->GetComponent<eng::ui::ScrollView>() : nullptr;
}

// Runs on press and on release, so the distance summed by one drag cannot carry over into the
// next.
void ShopItem::OnPress(bool pressed) {
  delta_ = {};
  scrollOff_ = false;
  if (eng::ui::ScrollView* sv = scroll()) sv->Press(pressed);
}

// Decides between taking the unit out and scrolling the list. The limit applies to the summed
// movement: steps of -25 and -20 make -45, which passes -40 and takes the unit out, while a sum of
// exactly -40 does not.
void ShopItem::OnDrag(eng::Vec2 d) {
  delta_ = delta_ + d;
  ShopSpriteTween* tween = spriteTween.get();
  const bool mayLeave = canBuy && tween && tween->CanDrag;
  if (mayLeave && delta_.x < -kTakeOutDistance) {
    Stock* stock = Stock::instance();
    if (stock && stock->GetMaterialCount(priceWhat) >= priceCount) {
      Click();
    } else {
      scrollOff_ = true;
      tween->ResetFlag();
      OpenPurchaseWindow(priceWhat);
    }
    return;
  }
  if (scrollOff_) return;
  // Heading out of the shop: the list stays; up or down it scrolls.
  if (mayLeave && delta_.x < 0 && std::fabs(delta_.y) <= ShopSpriteTween::kScrollDistance) return;
  if (eng::ui::ScrollView* sv = scroll()) sv->Drag(d);
}

// Clearing canBuy makes mayLeave false in OnDrag, so further movement of the same finger cannot
// start a second unit while the template loads. The next UpdateItem works it out anew. The touch
// point is saved now because the finger may have moved by the time CreateUnit runs.
void ShopItem::Click() {
  if (ShopWindow* shop = shopWindow.get()) shop->needUpdate = true;
  needUpdate = true;
  canBuy = false;
  touch_ = eng::ui::Events::lastTouchPosition();
  TemplatesManager* tm = TemplatesManager::instance();
  if (!tm) return;
  // The callback holds a handle, not this, since the row may be gone when loading ends.
  tm->TryLoadUnit(unitSid, [h = eng::Handle<ShopItem>(this)](const std::string& sid) {
    if (ShopItem* self = h.get()) self->CreateUnit(sid);
  });
}

void ShopItem::CreateUnit(const std::string& sid) {
  unitSid = sid;
  TemplatesManager* tm = TemplatesManager::instance();
  // If the template is not available, the method ends here, before the shop is hidden.
  if (!tm || !tm->ContainsUnit(sid)) return;
  Island* island = eng::FindObjectOfType<Island>();
  eng::GameObject* copy = tm->InstantiateUnit(sid, island ? island->gameObject() : nullptr);
  if (!copy) return;
  Unit* unit = copy->GetComponentInChildren<Unit>(true);
  Replace* rep = copy->GetComponentInChildren<Replace>(true);
  // Templates without their own placement get one on the unit's object.
  if (!rep && unit) rep = unit->gameObject()->AddComponent<Replace>();
  const float offset = rep ? static_cast<float>(rep->CalculateOffset(0)) : 0.f;
  if (ShopWindow* shop = shopWindow.get()) {
    shop->gameObject()->setLocalPosition({1850, 0, 0});
    shop->gameObject()->SetActive(false);
  }
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface();
  // The touch point on the island, snapped to the grid.
  eng::Vec3 point{};
  if (eng::Camera* cam = eng::Camera::main()) point = cam->ScreenToWorldPoint({touch_.x, touch_.y, 0});
  if (island) point = point - island->gameObject()->position();
  // The cell is found in diagonal grid coordinates and then turned back into a local position.
  // With a diagonal of (3.7, 5.2) and an offset of 1, f is floor(4.7) = 4 and e is floor(6.2) = 6,
  // so the unit goes to cell (4, 6). The absolute value is taken before the floor, so a sum of
  // -1.3 gives cell 1.
  const eng::Vec2 diagonal = grid::LocalToDiagonal({point.x, point.y});
  const float e = std::floor(std::fabs(diagonal.y + offset));
  const float f = std::floor(std::fabs(diagonal.x + offset));
  const eng::Vec2 local = grid::CellToLocal({f, e});
  copy->setLocalPosition({local.x, local.y, 0});
  App* app = App::instance();
  UserController* uc = UserController::instance();
  // A tutorialPhase of -1 means no tutorial is running. The pointer is set only during a tutorial,
  // and the later steps use it as their test for one.
  TutorialManager* tutorial = uc && uc->tutorialPhase != -1 ? TutorialManager::instance() : nullptr;
  if (app && (!uc || uc->tutorialPhase == -1)) {
    app->EnableDisableCamera(false, true, false);
  } else if (tutorial) {
    // The tutorial leads the new unit to its spot: only it stays pressable.
    tutorial->tutTempClick = unit ? unit->gameObject() : copy;
    tutorial->SetFakeFieldOnOff(true);
    if (app && app->mainCameraControl) {
      app->mainCameraControl->PlayFadeTween(true);
      app->mainCameraControl->SetCameraColliderEnabled(false);
    }
  }
  const json::value* storage = App::GetJsonData("storage");
  // A missing "w" or "h" counts as 1. Without an "area" entry the unit keeps the size its template
  // gave it.
  if (const json::value* area = storage ? eng::json::path(*storage, {sid, "area"}) : nullptr; area && unit) {
    const json::value* w = eng::json::find(*area, "w");
    const json::value* h = eng::json::find(*area, "h");
    unit->setLengthXwidth({w ? static_cast<float>(eng::json::asInt(*w)) : 1.f, h ? static_cast<float>(eng::json::asInt(*h)) : 1.f});
  }
  if (!rep) {
    eng::log::error("ShopItem: the unit " + sid + " has no placement");
    eng::Destroy(copy);
    return;
  }
  // Nothing is deducted from the stock here. The price travels with the placement, so giving up
  // the spot needs no refund from this row.
  rep->priceWhat = priceWhat;
  rep->priceCount = priceCount;
  rep->PrepareForConstruction(true);
  if (tutorial) {
    tutorial->tutorialShopField = unit ? unit->GetComponent<FieldTile>() : nullptr;
    tutorial->tutorialShopFieldReplace = rep;
  }
  if (RaycastToUnit* ray = RaycastToUnit::instance()) ray->clickObject = rep->gameObject();
}

void ShopItem::OpenItem() {
  window_services::PlaySound(Window::kCloseSound);
  Stock* stock = Stock::instance();
  if (!stock) return;
  // The check comes before any change, so a player short of gems gets the bank prompt and the row
  // stays locked.
  if (stock->GetMaterialCount(Stock::GEMS) < openPrice) {
    CreateHoldWindowForBank("Gems");
    return;
  }
  canBuy = true;
  stock->Take(Stock::GEMS, openPrice);
  if (StatisticsCollector* s = StatisticsCollector::instance())
    s->AddToStat(StatisticType::Action, openPrice, {"shop", "open", "5"}, 1, true);
  // Open while the player's level is at most the level the next unit asks for.
  UserController* uc = UserController::instance();
  // The number owned is the index of the next unit's level. With 2 units owned, entry 2, the level
  // asked for the third, goes into shopData. UpdateItem then reads shopData again through
  // CurrentShopPlayer.
  const int owned = uc && uc->unitsCount.count(unitSid) ? uc->unitsCount.at(unitSid) : 0;
  const json::value* storage = App::GetJsonData("storage");
  const json::value* levels = storage ? eng::json::path(*storage, {unitSid, "instance", "level"}) : nullptr;
  const json::array* list = levels ? levels->if_array() : nullptr;
  if (list && owned < static_cast<int>(list->size()))
    stock->shopData[std::stoi(unitSid)] = eng::json::asInt((*list)[static_cast<std::size_t>(owned)]);
  UpdateItem(std::stoi(unitSid), unitGroup);
}

// On the main location there are two shortcuts. A port still at level 0 is picked and clicked
// after the shop is hidden, and with no port object the shop stays open and highlights an item in
// group "14". A port above level 0 falls through to the worlds list.
void ShopItem::FindItem() {
  window_services::PlaySound(Window::kCloseSound);
  if (WindowManager* wm = WindowManager::instance())
    if (auto* list = wm->GetTyped<WorldWindow>(WorldWindow::kTemplateName); list && list->isShown()) list->CloseWindow();
  UserController* uc = UserController::instance();
  if (uc && uc->loadedLevelName == ShopWindow::MAIN_LOCATION) {
    eng::GameObject* port = eng::FindObject("Port");
    if (port && uc->portLevel == 0) {
      if (ShopWindow* shop = shopWindow.get()) {
        if (WindowManager* wm = WindowManager::instance()) wm->RemoveWindow(shop);
        shop->HideWindow();
      }
      if (App* app = App::instance()) app->pickedUnit = port;
      if (Unit* u = port->GetComponentInChildren<Unit>()) u->Clicked();
      return;
    }
    if (!port) {
      if (ShopWindow* shop = shopWindow.get()) {
        shop->groupName = "14";
        shop->StartCoroutine(shop->Highlight(789, 0), "Highlight");
      }
      return;
    }
  }
  // Elsewhere the worlds list names the lands whose shop sells the item.
  WorldWindow::Open(unitSid, std::to_string(unitGroup));
}

// Maps the item the price is paid in to the window that sells it. Other materials have no such
// window, so nothing opens for them.
void ShopItem::OpenPurchaseWindow(int sid) {
  switch (sid) {
    case 2: CreateHoldWindowForPurchase("Energy"); break;
    case 3: CreateHoldWindowForBank("Coins"); break;
    case 5: CreateHoldWindowForBank("Gems"); break;
    case 164: CreateHoldWindowForPurchase("furry"); break;
    default: break;
  }
}

void ShopItem::CreateHoldWindowForPurchase(const std::string& v) {
  purchView = v;
  WindowManager* wm = WindowManager::instance();
  if (!wm) return;
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  // The handler captures v by value because it runs later, when the hold window is answered and
  // this call has returned.
  CloseDelegate del{{this, "HoldWindow_CloseSimpleEventPurchase"}, [v](eng::GameObject*, const SimpleArgs&) {
                      if (v == "Energy")
                        PurchaseWindow::instance()->Initialization("Energy", Locale::e_("storage:2:title"), "");
                      else
                        PurchaseWindow::instance()->Initialization("furry", Locale::e_("flash:1382952379828"), "");
                      if (App* app = App::instance()) app->EnableDisableCamera(true);
                    }};
  wm->CreateHoldWindow(Locale::e_("flash:1382952380330"),
                       Locale::e_(v == "Energy" ? "flash:1406535249022" : "flash:1396367066179"), del, "");
}

void ShopItem::CreateHoldWindowForBank(const std::string& v) {
  bankView = v;
  WindowManager* wm = WindowManager::instance();
  if (!wm) return;
  CloseDelegate del{{this, "HoldWindow_CloseSimpleEventBank"}, [v](eng::GameObject*, const SimpleArgs&) {
                      BankWindowSpecial::instance()->OpenBank(v == "Coins" ? "Coins" : "Gems");
                      if (App* app = App::instance()) app->EnableDisableCamera(true);
                    }};
  wm->CreateHoldWindow(Locale::e_("flash:1382952380330"),
                       Locale::e_(v == "Coins" ? "flash:1382952379746" : "flash:1382952379749"), del, "");
}

}  // namespace sky
