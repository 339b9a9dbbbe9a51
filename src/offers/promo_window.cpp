/*
 * Fills the promo window for one offer, builds its cards, and turns swipes into steps between
 * offers. Initialize and UpdateWindow both choose hosted or standard content first, then set
 * saleId and call GenerateWindow, which reads the offer, works out the time left, makes the cards
 * and starts the countdown. Check counts leftTime down and normally ends by refreshing the offers
 * and closing. The canOpenScale flag ties the parts together: UpdateWindow clears it during a
 * switch, and PromoDrag ignores swipes until it is set again. OnHidden stops the countdown and
 * drops the cards and sale icons.
 */
#include "offers/promo_window.h"

#include <boost/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

#include "core/app.h"
#include "core/serializable.h"
#include "core/material_sprite_manager.h"
#include "core/random.h"
#include "core/network_manager.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "offers/offer_cards.h"
#include "offers/sales_manager.h"
#include "save/user_controller.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/click_tip_on_collider.h"
#include "ui/hud_strip_items.h"
#include "ui/no_internet_window.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

// For these ids Check stops at zero and leaves the window open, also skipping the refresh of the
// offers.
bool promoNeverCloses(const std::string& id) { return id == "1" || id == "963" || id == "964"; }

// The resting scale is set to 1 before the tween starts from 0. The owner is passed along so that
// the tween is tied to the object that asked for it.
void promoPopFromZero(eng::GameObject* go, float seconds, const eng::Object* owner) {
  if (!go) return;
  go->setLocalScale({1, 1, 1});
  eng::Tweens::ScaleTo(go, {1, 1, 1}, seconds).from(eng::Vec3{0, 0, 0}).owner(owner);
}

}  // namespace

// ---- UIPromoItem ----

void UIPromoItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("titleLabel", titleLabel);
  v.Field("countLable", countLable);
  v.Field("image", image);
  v.Field("background", background);
  v.Field("bow", bow);
  v.Field("starDecor", starDecor);
  v.Field("plus", plus);
  v.Field("yellowStar", yellowStar);
  v.Field("purpleStar", purpleStar);
}

void UIPromoItem::Initialize(const std::string& itemId, int count_, bool isBonus_) {
  isBonus = isBonus_;
  // An id that cannot be read as a 32-bit number becomes 0. The id is wrapped as a JSON string
  // because Int32Of takes a JSON value.
  sid = offer_cards::Int32Of(json::value(itemId)).value_or(0);
  count = count_;
  offer_cards::SetText(titleLabel, offer_cards::StorageTitle(sid));
  offer_cards::ShowItemPicture(image, sid);
  if (image) {
    // The picture first takes its natural size, then is scaled so that its longer side is 120. The
    // currency branches below replace both picture and size.
    image->MakePixelPerfect();
    offer_cards::FitLongerSide(image, kPictureSide);
  }
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  // When the named picture is missing, a warning is logged and the item picture set above stays,
  // though the currency size is still applied to it.
  const auto bigPicture = [&](const char* name) {
    const SpriteAsset* asset = sprites ? sprites->GetSpriteByNameFull(name) : nullptr;
    if (!asset) eng::log::warning("UIPromoItem: no picture '" + std::string(name) + "'");
    if (asset && image) asset->ApplyTo(*image);
  };
  const auto star = [this](eng::GameObject* variant, eng::Vec3 at) {
    StartCoroutine(EffectStarCor(at, variant), "EffectStarCor");
  };
  // A taller than wide request of 10 x 127 would leave a coin 10 units wide: the big pictures stand
  // 127 high.
  if (sid == Stock::COINS) {
    bigPicture("gold_03");
    if (image) offer_cards::FitHeight(image, kCurrencyHeight);
    star(yellowStar, {-8.5f, 24.5f, 0});
  } else if (sid == Stock::GEMS) {
    bigPicture("crystal_03");
    if (image) offer_cards::FitHeight(image, kCurrencyHeight);
    star(purpleStar, {6.7f, 30.1f, 0});
  } else if (sid == Stock::FANTASY) {
    bigPicture("nectar_2");
    if (image) offer_cards::FitLongerSide(image, kPictureSide);
    star(yellowStar, {15.77f, 1.58f, 0});
  }
  offer_cards::SetText(countLable, std::to_string(count));
  // Both states are set explicitly, so the cell looks right whichever way the template was left.
  if (bow) bow->SetActive(isBonus);
  if (plus) plus->SetActive(isBonus);
  if (background) background->setColor(Colors::HexToColor(isBonus ? kBonusBackColor : kBackColor));
  if (starDecor) starDecor->gameObject()->SetActive(isBonus);
}

// Reads isBonus, so Initialize has to come before Start; addCard calls it straight after making
// the card.
void UIPromoItem::Start() {
  if (isBonus) StartCoroutine(UpdatePos(), "UpdatePos");
}

// The first star appears as soon as the cell is ready, and the random pause comes after each one.
// The loop has no exit of its own and lasts as long as the routine is kept running.
eng::Routine UIPromoItem::EffectStarCor(eng::Vec3 position, eng::GameObject* starVariant) {
  std::uniform_real_distribution<float> pause(kStarMinSeconds, kStarMaxSeconds);
  while (true) {
    // Checked again on each pass, as the cell can be disabled between stars. The wait for a frame
    // is essential: continuing without it would spin forever within one frame.
    if (!enabled() || !starVariant || !image) {
      co_await eng::NextFrame();
      continue;
    }
    // The star ends itself: its template's particles go when done.
    eng::GameObject* copy = eng::Instantiate(starVariant, image->gameObject());
    copy->setLocalEulerAngles({0, 0, 0});
    copy->setLocalPosition(position);
    copy->SetActive(true);
    for (eng::ParticleEmitter* p : copy->GetComponentsInChildren<eng::ParticleEmitter>(true)) p->sortingLayer = kStarLayer;
    ++starsMade_;
    co_await eng::Wait(pause(Rng()));
  }
}

// The delay lets the grid layouts run first, the one in GenerateWindow and the one at the end of
// the frame, since a layout after the shift would put the cell back. A bonus cell placed at x 240
// ends at 265. The shift is relative, so running this twice would move the cell 50.
eng::Routine UIPromoItem::UpdatePos() {
  co_await eng::Wait(kBonusShiftDelay);
  const eng::Vec3 at = gameObject()->localPosition();
  gameObject()->setLocalPosition({at.x + kBonusShift, at.y, at.z});
}

// ---- PromoWindow ----

void PromoWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("uniqueWindowRoot", uniqueWindowRoot);
  v.Field("deactivate", deactivate);
  v.Field("backColl", backColl);
  v.Field("mainWin", mainWin);
  v.Field("buyedItem", buyedItem);
  v.Field("itemsGrid", itemsGrid);
  v.Field("itemsTemplate", itemsTemplate);
  v.Field("leftTimeLabel", leftTimeLabel);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("timeLabel", timeLabel);
  v.Field("buyButtonLabel", buyButtonLabel);
  v.Field("buyButton", buyButton);
  v.Field("closeButton", closeButton);
  v.Field("actionBacking", actionBacking);
}

// Clears before listing, so repeated calls do not add a panel twice. Children without the
// interface are left out; the pointers belong to the scene, not to this list.
void PromoWindow::FindUniqueWindows() {
  uniqueWindows.clear();
  if (uniqueWindowRoot)
    for (eng::GameObject* child : uniqueWindowRoot->children())
      if (auto* hosted = child->GetComponent<IUniqueWindowId>()) uniqueWindows.push_back(hosted);
}

void PromoWindow::Awake() {
  FindUniqueWindows();
  if (itemsTemplate) itemsTemplate->SetActive(false);
  offer_cards::Bind(buyButton, [this] {
    PlaySound(kCloseSound);
    BuyAction();
  });
  offer_cards::Bind(closeButton, [this] { CloseWindow(); });
}

// SwitchToUnique comes first because GenerateWindow reads uniqueWindow when it sizes the backing,
// and saleId must be set before GenerateWindow looks the offer up. The second parameter is not
// used.
void PromoWindow::Initialize(const std::string& saleId_, const std::string&) {
  canOpenScale = true;
  SwitchToUnique(saleId_);
  salesList.clear();
  saleId = saleId_;
  GenerateWindow();
  GenerateSalesGrid();
}

void PromoWindow::DeactivateAllUniqueWindows() {
  for (IUniqueWindowId* hosted : uniqueWindows)
    if (eng::GameObject* go = hosted ? hosted->GetUniqueWindowGo() : nullptr) {
      // A panel may be switched off in the middle of its pop from zero, so its scale is put back
      // to full here.
      go->setLocalScale({1, 1, 1});
      go->SetActive(false);
    }
}

void PromoWindow::SwitchToUnique(const std::string& id) {
  // Listed afresh: when the window is made its panels' components are not all built yet.
  FindUniqueWindows();
  DeactivateAllUniqueWindows();
  IUniqueWindowId* found = nullptr;
  // The first panel with the id wins, so with two panels for one offer the child order under
  // uniqueWindowRoot decides.
  for (IUniqueWindowId* hosted : uniqueWindows)
    if (hosted && hosted->GetId() == id) {
      found = hosted;
      break;
    }
  auto* backSprite = backColl ? backColl->GetComponent<eng::ui::Sprite>() : nullptr;
  uniqueWindow = found != nullptr;
  // These objects are the standard content: shown when no panel matches and hidden when one does.
  // It runs before the early return so that both cases are covered.
  for (eng::GameObject* go : deactivate)
    if (go) go->SetActive(!uniqueWindow);
  if (!found) {
    if (backSprite) backSprite->setSpriteName(kBackingSprite);
    return;
  }
  if (backSprite) backSprite->setSpriteName("");
  if (auto* box = backColl ? backColl->GetComponent<eng::ui::WidgetCollider>() : nullptr) {
    box->size = {kHostedColliderSize.x, kHostedColliderSize.y};
    box->center = {kHostedColliderCentre.x, kHostedColliderCentre.y};
  }
  if (eng::GameObject* go = found->GetUniqueWindowGo()) {
    go->SetActive(true);
    promoPopFromZero(go, kScaleSeconds, this);
  }
}

// Takes goods and bonus goods together: two goods and one bonus give 600. Zero cards get the same
// 712 as four or more.
int PromoWindow::BackingWidth(std::size_t n) {
  if (n == 1 || n == 2) return 550;
  if (n == 3) return 600;
  return 712;
}

void PromoWindow::GenerateWindow() {
  const json::value* actions = App::GetJsonData("actions");
  const json::value* entry = actions ? eng::json::find(*actions, saleId) : nullptr;
  if (!entry || !entry->is_object())
    eng::log::error("PromoWindow: the configuration has no offer " + eng::log::cut(saleId));
  // A copy, with an empty object for an unknown offer, so the later lookups have something to
  // search and simply find no price, goods or duration.
  saleData = entry && entry->is_object() ? *entry : json::value(json::object());
  const json::value* tier = eng::json::path(saleData, {"price", "Android"});
  iapItem = std::make_unique<PromoIAPItem>(saleId, tier && !tier->is_null() ? eng::json::asString(*tier) : "");

  // Both opening and switching come through here. A countdown left from the previous offer would
  // lower the new leftTime as well and could close the window early.
  StopCoroutine(check_);
  const SalesManager* sales = SalesManager::instance();
  const auto* record = sales ? sales->actionsArchive.Find(saleId) : nullptr;
  // Two tests are needed: Find can give no slot, and the slot itself can hold no record.
  if (record && *record) {
    const json::value* duration = eng::json::find(saleData, "duration");
    const std::int64_t hours = duration ? offer_cards::Int32Of(*duration).value_or(0) : 0;
    const UnixTime* clock = UnixTime::instance();
    // Duration is in hours and the start in seconds. With 48 hours and a start 100000 seconds ago,
    // 172800 - 100000 leaves 72800. The sum is done in 64 bits and clamped before narrowing, so a
    // huge duration cannot wrap into a negative time.
    const std::int64_t left = (*record)->startTime + hours * 3600 - (clock ? clock->GetNowTime() : 0);
    leftTime = std::int32_t(std::clamp<std::int64_t>(left, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
  } else {
    // Without its start the offer's time is unknown: it is taken as run out.
    eng::log::warning("PromoWindow: the offer " + eng::log::cut(saleId) + " is not in the archive; taken as run out");
    leftTime = 0;
  }
  ShowLeftTime();
  offer_cards::SetText(buyButtonLabel, PromoIAPItem::ButtonPriceText(iapItem->GetPriceText()));

  items.clear();
  bonuses.clear();
  const std::string who = "PromoWindow: the offer " + eng::log::cut(saleId);
  items = offer_cards::GoodsOf(eng::json::find(saleData, "items"), who);
  bonuses = offer_cards::GoodsOf(eng::json::find(saleData, "bonus"), who);

  // Makes one card, or returns null when the template or grid is not set. The card goes into
  // objectsToClear, which is also where cards() finds it, so the order of calls here is the order
  // cards() returns.
  const auto addCard = [this](int sid, int count, bool bonus) -> eng::GameObject* {
    if (!itemsTemplate || !itemsGrid) return nullptr;
    eng::GameObject* go = eng::Instantiate(itemsTemplate, itemsGrid);
    go->setName((bonus ? "Bonus" : "Good") + std::to_string(sid));
    // Awake switched the template off, so the copy has to be switched on.
    go->SetActive(true);
    objectsToClear.push_back(go);
    if (auto* card = go->GetComponent<UIPromoItem>()) {
      card->Initialize(std::to_string(sid), count, bonus);
      if (eng::GameObject* picture = card->image ? card->image->gameObject() : nullptr) {
        // An existing tip is reused, so a template that already carries one does not end up with
        // two on the same picture.
        auto* tip = picture->GetComponent<ClickTipOnCollider>();
        if (!tip) tip = picture->AddComponent<ClickTipOnCollider>();
        tip->Initialization(gameObject(), sid, true, true);
      }
    }
    return go;
  };
  for (const auto& [sid, count] : items) addCard(sid, count, false);
  // Goods are added before bonuses, which puts the bonus cells at the end of the grid. After the
  // loop bonus_obj holds the card of the last bonus.
  for (const auto& [sid, count] : bonuses) bonus_obj = addCard(sid, count, true);

  // Only the standard content uses this backing; a hosted panel leaves its width alone.
  if (!uniqueWindow && actionBacking)
    actionBacking->setWidth(float(BackingWidth(items.size() + bonuses.size())));
  offer_cards::LayOut(itemsGrid);
  // The grid is laid out once now and once more at the end of the frame, when the newly made cards
  // have had time to settle.
  StartCoroutine(GridRepos(), "GridRepos");
  check_ = StartCoroutine(Check(), "Check");

  offer_cards::SetText(titleLabel, Text(kTitleKey));
  offer_cards::SetText(descriptionLabel, Text(kDescriptionKey));
  offer_cards::SetText(timeLabel, Text(kTimeKey));
}

void PromoWindow::ShowLeftTime() {
  // An offer past its end shows no time rather than a negative one.
  offer_cards::SetText(leftTimeLabel, TimeConverter::timeToString(std::max<std::int32_t>(leftTime, 0)));
}

// From 2 the label reads 1 and then 0, a second each, and after one more second the offers are
// refreshed and the window closes. An offer already run out skips the loop and goes straight to
// that ending.
eng::Routine PromoWindow::Check() {
  while (leftTime >= 1) {
    --leftTime;
    ShowLeftTime();
    co_await eng::Wait(1);
  }
  if (promoNeverCloses(saleId)) co_return;
  co_await eng::Wait(1);
  if (SalesManager* sales = SalesManager::instance()) sales->UpdateOffers();
  CloseWindow();
}

eng::Routine PromoWindow::GridRepos() {
  co_await eng::EndOfFrame();
  offer_cards::LayOut(itemsGrid);
}

eng::Routine PromoWindow::SalesGridRepos() {
  co_await eng::EndOfFrame();
  co_await eng::EndOfFrame();
}

// Rebuilds the ring of icons that PrevNextPromo walks. allButtonsObjects and tempSales hold the
// same pointers as salesList, which is the list ClearSalesItems destroys from.
void PromoWindow::GenerateSalesGrid() {
  allButtonsObjects = salesList;
  tempSales.assign(salesList.begin(), salesList.end());
  // Refilling a list invalidates iterators into its old elements, so curTemp is set anew here
  // before the search. If no icon carries saleId, it stays at the first one and currentSale stays
  // null.
  curTemp = tempSales.begin();
  currentSale = nullptr;
  for (auto it = tempSales.begin(); it != tempSales.end(); ++it) {
    auto* icon = *it ? (*it)->GetComponent<SaleScrollItem>() : nullptr;
    if (icon && icon->sid == saleId) {
      curTemp = it;
      currentSale = *it;
      break;
    }
  }
  StartCoroutine(SalesGridRepos(), "SalesGridRepos");
}

// Here n counts from 1. Keeping it between 3 and count - 2 leaves at least two icons on each side:
// with 6 icons, n = 1 becomes 3 and selects index 2, and n = 6 becomes 4 and selects index 3. The
// size check also keeps the clamp's lower bound below its upper one.
void PromoWindow::UpdateItemInScroll(int n) {
  if (allButtonsObjects.size() < 6) return;
  const int count = int(allButtonsObjects.size());
  n = std::clamp(n, 3, count - 2);
  currentSale = allButtonsObjects[std::size_t(n - 1)];
}

// Switches an open window to another offer. Unlike Initialize, it must clear the old cards itself,
// because no OnHidden comes between the two offers.
void PromoWindow::UpdateWindow(const std::string& saleId_, const std::string&) {
  canOpenScale = false;
  SwitchToUnique(saleId_);
  if (mainWin) {
    if (mainWin->localScale().x < 0.99f) mainWin->setLocalScale({1, 1, 1});
    promoPopFromZero(mainWin, kScaleSeconds, this);
  }
  // Swipes are accepted again after 0.75 seconds, slightly longer than the 0.7 second pop, so the
  // next switch cannot begin during the animation.
  Invoke("ScaleComplete", kSwitchSeconds, [this] { ScaleComplete(); });
  saleId = saleId_;
  ClearObjects();
  GenerateWindow();
}

// A direction of -1 steps forward and other values step back, wrapping at both ends: from the last
// of three icons, -1 leads to the first. The window is not refilled here; the step is handed to
// the icon's OnClick. Fewer than two icons leave nothing to step to.
void PromoWindow::PrevNextPromo(int direction) {
  if (salesList.size() < 2 || tempSales.empty()) return;
  if (curTemp == tempSales.end()) curTemp = tempSales.begin();
  if (direction == -1) {
    ++curTemp;
    if (curTemp == tempSales.end()) curTemp = tempSales.begin();
  } else {
    // Stepping back from the first icon moves to end() first, so the decrement lands on the last
    // one. Decrementing begin() itself would be undefined.
    if (curTemp == tempSales.begin()) curTemp = tempSales.end();
    --curTemp;
  }
  currentSale = *curTemp;
  if (auto* icon = currentSale ? currentSale->GetComponent<SaleScrollItem>() : nullptr) icon->OnClick();
}

void PromoWindow::BuyAction() { offer_cards::BuyOnline(iapItem.get()); }

// Also called by Check when the time is up. Clearing the hosted state here means the next opening
// does not start with this offer's panel showing.
void PromoWindow::CloseWindow() {
  Window::CloseWindow();
  uniqueWindow = false;
  DeactivateAllUniqueWindows();
}

// Goods and bonuses are judged together in one list, as a purchase brings both.
bool PromoWindow::CheckWarningWindow() const {
  std::vector<std::pair<int, int>> goods = bonuses;
  goods.insert(goods.end(), items.begin(), items.end());
  return offer_cards::NeedsStockWarning(goods);
}

// Bonuses and goods are dropped in separate calls, so a sid present in both lists is handled once
// with each count instead of one entry hiding the other.
void PromoWindow::StockWarningCallback() {
  for (const auto* goods : {&bonuses, &items}) offer_cards::DropAtCamera(std::map<int, int>(goods->begin(), goods->end()));
}

// The icon is placed at the centre of "MainPanel" and not under this window; without that panel
// nothing flies.
void PromoWindow::MakeFlyElement(int sid) {
  eng::GameObject* parent = eng::FindObject("MainPanel");
  if (!parent) return;
  if (CollectedItem* icon = CollectedItem::Copy(buyedItem, sid, parent)) icon->gameObject()->setLocalPosition({0, 0, 0});
}

void PromoWindow::ClearSalesItems() {
  for (eng::GameObject* go : salesList)
    if (go) eng::Destroy(go);
  salesList.clear();
}

// Skips null entries and objects without a card component, so the result can be shorter than
// objectsToClear.
std::vector<UIPromoItem*> PromoWindow::cards() const {
  std::vector<UIPromoItem*> out;
  for (eng::GameObject* go : objectsToClear)
    if (auto* card = go ? go->GetComponent<UIPromoItem>() : nullptr) out.push_back(card);
  return out;
}

void PromoWindow::OnShown() {
  PlaySound(kOpenSound);
  Window::OnShown();
  promoPopFromZero(mainWin, kScaleSeconds, this);
  SwitchCamera(true);
  AddToOpenWindows();
}

// The countdown stops before the content it writes to is taken down. The scale is restored in case
// the window is hidden while mainWin is still growing.
void PromoWindow::OnHidden() {
  StopCoroutine(check_);
  if (mainWin) mainWin->setLocalScale({1, 1, 1});
  Window::OnHidden();
  ClearObjects();
  ClearSalesItems();
  tempSales.clear();
  // clear() invalidated the iterator; end() is the value PrevNextPromo recognises as no current
  // place.
  curTemp = tempSales.end();
  RemoveFromOpenWindows();
}

// ---- PromoDrag ----

int PromoDrag::SwipeDirection(float seconds, float dx) {
  // The lower time limit is included and the upper is not: 0.1 seconds counts, 0.5 does not. A 0.3
  // second press that moved -40 pixels gives -1, while a movement of exactly 0.25 gives 0.
  if (seconds < kMinSeconds || seconds >= kMaxSeconds) return 0;
  if (std::fabs(dx) <= kMinPixels) return 0;
  return dx < 0 ? -1 : 1;
}

// Press stores the start point and resets the clock; release measures against them. Without a
// current touch the last known position is used, so a release can still be measured.
void PromoDrag::OnPress(bool pressed) {
  const eng::ui::Touch* touch = eng::ui::Events::currentTouch();
  const eng::Vec2 at = touch ? touch->position : eng::ui::Events::lastTouchPosition();
  if (pressed) {
    time = 0;
    tempPos = at;
    sampling_ = true;
    return;
  }
  sampling_ = false;
  WindowManager* wm = WindowManager::instance();
  PromoWindow* window = wm ? wm->GetTyped<PromoWindow>("PromoWindow") : nullptr;
  // The window is looked up at release, since it may be gone by then. While a switch is animating
  // the swipe is dropped, not queued.
  if (!window || !window->canOpenScale) return;
  if (const int direction = SwipeDirection(time, at.x - tempPos.x)) window->PrevNextPromo(direction);
}

void PromoDrag::Update() {
  // Time grows only while pressed, so the value read in OnPress is the length of the press and not
  // the time since the last one.
  if (sampling_) time += eng::Time::deltaTime();
}

}  // namespace sky
