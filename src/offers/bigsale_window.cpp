/*
 * Fills the big-sale window from its configuration entry, runs its countdown and passes a tap on
 * an item to the store. BigsaleWindow::Initialization copies the template into the grid, has
 * BigsaleItem::Initialization fill the copies, then starts UpdateTimer and subscribes to the
 * server time. Filling an item ends in SetView, which sizes the picture and starts the star loop
 * of a currency pack. UpdateTimer and RefreshTime share leftTime: the first counts it down, the
 * second sets it again from endTime. OnHidden drops the items, the timer and the subscription, so
 * a new opening needs Initialization again.
 */
#include "offers/bigsale_window.h"

#include <boost/json.hpp>

#include <map>
#include <random>
#include <stdexcept>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/random.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/particles/particles.h"
#include "engine/templates.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/offer_cards.h"
#include "offers/reward_controller.h"
#include "offers/sales_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/click_tip_on_collider.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

// A null sprite is passed over silently. A missing manager or an unknown name is logged, and the
// sprite keeps the picture it had.
void showNamedSprite(eng::ui::Sprite* sprite, std::string_view name) {
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  if (const SpriteAsset* s = sprite && sprites ? sprites->GetSpriteByName(name) : nullptr)
    s->ApplyTo(*sprite);
  else if (sprite)
    eng::log::warning("BigsaleItem: no sprite " + std::string(name));
}

// Sets the height and scales the width by the same factor: a 60 x 100 sprite asked for 120 becomes
// 72 x 120. A sprite with no size is left alone, since the ratio would divide by zero.
void heightWithAspect(eng::ui::Sprite* sprite, float height) {
  if (!sprite) return;
  const eng::Vec2 size = sprite->size();
  if (size.x <= 0 || size.y <= 0) return;
  sprite->SetDimensions(height * size.x / size.y, height);
}

// The same by width: a 100 x 50 sprite asked for 140 becomes 140 x 70.
void widthWithAspect(eng::ui::Sprite* sprite, float width) {
  if (!sprite) return;
  const eng::Vec2 size = sprite->size();
  if (size.x <= 0 || size.y <= 0) return;
  sprite->SetDimensions(width, width * size.y / size.x);
}

}  // namespace

// ---- BigsaleItem ----

const std::vector<BigsaleItem::CurrencyLook>& BigsaleItem::CurrencyLooks() {
  // The two flags are fitted, then purple: FANTASY is fitted with a yellow star, GEMS is 125 high
  // with a purple star, COINS is 125 high with a yellow one. SetView takes sizes and star places
  // from here, so a new currency look needs only a row.
  static const std::vector<CurrencyLook> looks = {
      {Stock::FANTASY, "nectar_4", true, false, {15.77f, 1.58f}},
      {Stock::GEMS, "crystal_03", false, true, {6.7f, 30.1f}},
      {Stock::COINS, "gold_03", false, false, {-8.5f, 24.5f}},
  };
  return looks;
}

std::optional<IapType> BigsaleItem::GetIapTypeFromPrice(std::string_view price) {
  // The price is compared as text, not as a number: "35" finds BigSale35, but "35.0" finds
  // nothing.
  for (const IapType& t : IapBigSalesTypes::All())
    if (t.Name() == "BigSale" + std::string(price)) return t;
  return std::nullopt;
}

void BigsaleItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("buyPriceLabel", buyPriceLabel);
  v.Field("oldPriceLabel", oldPriceLabel);
  v.Field("countLabel", countLabel);
  v.Field("itemSprite", itemSprite);
  v.Field("buttonSprite", buttonSprite);
  v.Field("buyedItem", buyedItem);
  v.Field("yellowStar", yellowStar);
  v.Field("purpleStar", purpleStar);
  v.Field("buyButton", buyButton);
}

void BigsaleItem::Awake() {
  offer_cards::Bind(buyButton, [this] {
    PlaySound(Window::kCloseSound);
    BuyIapWithReward();
  });
}

// Reads the count, the good and both prices, then fills the labels, the button and the picture.
// _price must be set before the pack is looked up, and materialSid before the picture is shown and
// SetView runs.
void BigsaleItem::Initialization(const json::value& data, const std::string& bigSaleId, int itemId) {
  _saleId = offer_cards::Int32Of(json::value(bigSaleId)).value_or(0);
  _itemId = itemId;
  // A missing or unusable number is logged and read as 0, so one bad field does not stop the rest
  // of the item from being filled.
  const auto number = [&](const char* key) {
    const json::value* v = eng::json::find(data, key);
    const std::optional<std::int32_t> n = v ? offer_cards::Int32Of(*v) : std::nullopt;
    if (!n)
      eng::log::error("BigsaleItem: the big sale " + eng::log::cut(bigSaleId) + " item " + std::to_string(itemId) +
                      " has no whole \"" + key + "\"");
    return n.value_or(0);
  };
  bonusCount = number("c");
  materialSid = number("sID");
  _price = eng::json::getString(data, "pn");
  _oldPrice = eng::json::getString(data, "po");

  offer_cards::SetText(countLabel, "x" + std::to_string(bonusCount));
  offer_cards::SetText(buyPriceLabel, "$" + _price);
  offer_cards::SetText(oldPriceLabel, Text(kOldPriceKey) + " " + _oldPrice + "$");

  // A new price outside the table names no pack: the goods are shown, but not for sale.
  const std::optional<IapType> pack = GetIapTypeFromPrice(_price);
  if (!pack)
    eng::log::error("BigsaleItem: the big sale " + eng::log::cut(bigSaleId) + " item " + std::to_string(itemId) +
                    " has the price '" + eng::log::cut(_price) + "', no big-sale pack; it is not sold");
  const std::optional<IapProductStoreItem> product = pack ? IapProductStoreExtension::Find(pack->IapName()) : std::nullopt;
  // The label ends up with the store's own price text, or blank when the store has no such
  // product. The button below follows the price table alone, not the store's answer.
  offer_cards::SetText(buyPriceLabel, product ? product->Price : std::string());
  if (buyButton) buyButton->SetActive(pack.has_value());

  offer_cards::ShowItemPicture(itemSprite, materialSid);
  // Comes after the picture is set, because SetView works from the sprite's current size.
  SetView();
}

// Sizes the picture in steps, where a later step overrides an earlier one: the general size by
// kind of good, then the currency look, then the fixed height for three ids.
void BigsaleItem::SetView() {
  if (!itemSprite) return;
  bool material = false;
  // A failed lookup is logged and the good is then sized as a non-material, so an unknown id still
  // gets a picture size.
  try {
    material = Stock::IsMaterial(materialSid);
  } catch (const std::exception& e) {
    eng::log::error(std::string("BigsaleItem: ") + e.what());
  }
  if (material) {
    MaterialSpriteManager::MakeSpritePerfect(itemSprite, 126, 125);
  } else {
    itemSprite->MakePixelPerfect();
    // The longer side decides: a 60 x 100 picture becomes 72 x 120, a 100 x 50 one 140 x 70. A
    // square one goes by width and becomes 140 x 140.
    if (itemSprite->width() < itemSprite->height())
      heightWithAspect(itemSprite, 120);
    else
      widthWithAspect(itemSprite, 140);
  }
  for (const CurrencyLook& look : CurrencyLooks()) {
    if (look.sid != materialSid) continue;
    // The currency's own sprite replaces the picture shown so far, so the size set above no longer
    // fits and is worked out again.
    showNamedSprite(itemSprite, look.sprite);
    if (look.fitted) {
      MaterialSpriteManager::MakeSpritePerfect(itemSprite, 135, 10);
    } else {
      itemSprite->MakePixelPerfect();
      heightWithAspect(itemSprite, 125);
    }
    StartCoroutine(EffectStarCor({look.star.x, look.star.y, 0}, look.purple ? purpleStar : yellowStar), "EffectStarCor");
  }
  if (materialSid >= 589 && materialSid <= 591) heightWithAspect(itemSprite, 180);
}

// Runs without an end of its own, making one star copy per round as a child of the picture, so the
// position is relative to the picture and the star moves with it.
eng::Routine BigsaleItem::EffectStarCor(eng::Vec3 position, eng::GameObject* star) {
  std::uniform_real_distribution<float> wait(kStarMinWait, kStarMaxWait);
  while (true) {
    // While the item is disabled or lacks a star or a picture, the loop idles a frame at a time.
    // Without that wait it would spin and never give control back.
    if (!enabled() || !star || !itemSprite) {
      co_await eng::NextFrame();
      continue;
    }
    eng::GameObject* copy = eng::Instantiate(star, itemSprite->gameObject());
    if (copy) {
      copy->setLocalEulerAngles({});
      copy->setLocalPosition(position);
      copy->SetActive(true);
      for (eng::ParticleEmitter* p : copy->GetComponentsInChildren<eng::ParticleEmitter>(true)) p->sortingLayer = kStarLayer;
    }
    // The pause is drawn afresh each round, between 3 and 6 seconds, so the stars of several items
    // do not keep step.
    co_await eng::Wait(wait(Rng()));
  }
}

// A price outside the table gives an IapType with an empty name, which BuyIapWithReward takes as
// the sign not to buy.
IapType BigsaleItem::GetIapType() const { return GetIapTypeFromPrice(_price).value_or(IapType()); }
IapType BigsaleItem::GetOldPriceType() const { return GetIapTypeFromPrice(_oldPrice).value_or(IapType()); }

std::string BigsaleItem::GetPath() const {
  // For sale 12 and item 0 this gives "bigsale/12/items/0/items". The item number is the index in
  // the sale's "items" array, so reordering that array changes what the path points to.
  return "bigsale/" + std::to_string(_saleId) + "/items/" + std::to_string(_itemId) + "/items";
}

void BigsaleItem::BuyIapWithReward() {
  const IapType type = GetIapType();
  if (type.Name().empty()) return;  // logged when the item was filled
  IapPurchase::Buy(type.IapName(), *this);
}

bool BigsaleItem::CheckWarningWindow() const { return offer_cards::NeedsStockWarning({{materialSid, bonusCount}}); }

void BigsaleItem::WarningStockWindow() { offer_cards::DropAtCamera({{materialSid, bonusCount}}); }

// Adds the goods before saving, so that the save already holds them, and then either asks through
// a hold window or drops them at the camera at once.
void BigsaleItem::onMarketPurchase(const std::string&, const std::string&) {
  const UserController* uc = UserController::instance();
  // The global flag needs both isTreasureIsland equal to 1 and a good that is not a currency.
  const bool global = uc && uc->isTreasureIsland == 1 && !Stock::IsCurrency(materialSid);
  if (Stock* stock = Stock::instance()) stock->Add(materialSid, bonusCount, global);
  if (WindowManager* wm = WindowManager::instance())
    if (BigsaleWindow* w = wm->GetTyped<BigsaleWindow>("BigsaleWindow")) w->CloseWindow();
  if (UserController* user = UserController::instance()) user->SaveUserData();
  if (CheckWarningWindow()) {
    if (SalesManager* sales = SalesManager::instance()) {
      // The callback captures copies of the two numbers and not the item, so it does not depend on
      // the item still existing when it runs.
      const int sid = materialSid, count = bonusCount;
      sales->actionStock.CreateHoldWindow([sid, count] { offer_cards::DropAtCamera({{sid, count}}); });
    }
  } else {
    WarningStockWindow();
  }
  if (SalesManager* sales = SalesManager::instance()) sales->BuyBigsale(std::to_string(saleSid));
}

// ---- BigsaleWindow ----

std::optional<BigsaleWindow::Character> BigsaleWindow::CharacterOf(std::string_view key) {
  static const std::map<std::string_view, Character> kCharacters = {
      {"1", {"BigSprites/druid", {-251.2f, 1}}},    {"2", {"BigSprites/minion", {-265, 0}}},
      {"3", {"BigSprites/dragon", {-302.62f, 1}}},  {"4", {"BigSprites/engineer", {-226.4f, 0}}},
      {"5", {"BigSprites/ranger", {-230.5f, 0}}},   {"6", {"BigSprites/evil", {-204.6f, 0}}},
      {"7", {"BigSprites/king", {-230.3f, 0}}},     {"8", {"BigSprites/FrostWitch", {-230.3f, 0}}},
  };
  const auto it = kCharacters.find(key);
  if (it == kCharacters.end()) return std::nullopt;
  return it->second;
}

std::string BigsaleWindow::ImageKey(const json::value* image) {
  const std::string key = image && !image->is_null() ? eng::json::asString(*image) : std::string();
  return key.empty() || key == "0" ? kDefaultImage : key;
}

void BigsaleWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("timerTitleLabel", timerTitleLabel);
  v.Field("timerLabel", timerLabel);
  v.Field("bigsaleTemplate", bigsaleTemplate);
  v.Field("characterSprite", characterSprite);
  v.Field("closeButton", closeButton);
}

void BigsaleWindow::Awake() {
  // The template stays hidden and serves only as a model; Initialization switches on each copy it
  // makes.
  if (bigsaleTemplate) bigsaleTemplate->SetActive(false);
  offer_cards::Bind(closeButton, [this] { CloseWindow(); });
}

void BigsaleWindow::Initialization(const std::string& bigSaleId) {
  saleId = bigSaleId;
  promotionItems.clear();
  const json::value* section = App::GetJsonData("bigsale");
  const json::value* entry = section ? eng::json::find(*section, bigSaleId) : nullptr;
  if (!entry || !entry->is_object())
    eng::log::error("BigsaleWindow: the configuration has no big sale " + eng::log::cut(bigSaleId));
  // A missing or malformed entry becomes an empty object, so the lookups below simply find nothing
  // and the window opens without items.
  bigSaleData = entry && entry->is_object() ? *entry : json::value(json::object());

  offer_cards::SetText(timerTitleLabel, Text(kTimerTitleKey));
  offer_cards::SetText(titleLabel, Text(eng::json::getString(bigSaleData, "title")));

  const UnixTime* clock = UnixTime::instance();
  const std::int64_t now = clock ? clock->GetNowTime() : 0;
  leftTime = offer_cards::SecondsLeft("bigsale", bigSaleId, false, "BigsaleWindow");
  // The sum is made in 64 bits and clamped, so that a very distant end cannot wrap round to a
  // negative time. With now 1700000000 and 3600 seconds left, endTime is 1700003600.
  endTime = std::int32_t(std::clamp<std::int64_t>(now + leftTime, INT32_MIN, INT32_MAX));
  if (timerLabel) {
    timerLabel->setAlignment(leftTime >= kCentredFrom ? eng::ui::Alignment::Center : eng::ui::Alignment::Left);
    timerLabel->setText(TimeConverter::timeToDays(leftTime));
  }

  if (const json::value* items = eng::json::find(bigSaleData, "items"); items && items->is_array()) {
    offer_cards::LayOut(grid.get());
    for (std::size_t i = 0; i < items->as_array().size(); ++i) {
      if (!bigsaleTemplate || !grid) break;
      eng::GameObject* go = eng::Instantiate(bigsaleTemplate, grid.get());
      if (!go) continue;
      go->SetActive(true);
      // Recorded before the component check, so a copy without a BigsaleItem is still cleared with
      // the others.
      objectsToClear.push_back(go);
      auto* item = go->GetComponent<BigsaleItem>();
      if (!item) continue;
      promotionItems.push_back(item);
      const json::value& data = items->as_array()[i];
      item->Initialization(data, bigSaleId, int(i));
      if (auto* tip = go->GetComponentInChildren<ClickTipOnCollider>(true))
        tip->Initialization(gameObject(), item->materialSid, true, true);
    }
  }
  offer_cards::LayOut(grid.get());
  // A timer still running from an earlier call would take a second off leftTime alongside the new
  // one, and the countdown would run at double speed.
  StopCoroutine(timer_);
  timer_ = StartCoroutine(UpdateTimer(), "UpdateTimer");

  if (characterSprite) {
    const std::string key = ImageKey(eng::json::find(bigSaleData, "image"));
    // Emptied first, so that loadedSprite names a picture only when one was really shown. An
    // unknown key leaves the sprite's picture and place unchanged.
    loadedSprite.clear();
    if (const std::optional<Character> c = CharacterOf(key)) {
      if (offer_cards::ShowBigPicture(characterSprite, c->picture)) loadedSprite = c->picture;
      characterSprite->gameObject()->setLocalPosition({c->position.x, c->position.y, 0});
    } else {
      eng::log::warning("BigsaleWindow: no character of the image key " + eng::log::cut(key));
    }
    characterSprite->MakePixelPerfect();
  }

  // The previous subscription goes first, so that repeated calls leave one callback and not
  // several.
  UnixTime::OnServerTimeSync().Remove(timeSync_);
  timeSync_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

// Corrects the countdown after a clock sync: with endTime 1700003600 and now 1700000600, leftTime
// becomes 3000. The running timer reads leftTime on its next round and needs no restart.
void BigsaleWindow::RefreshTime() {
  const UnixTime* clock = UnixTime::instance();
  leftTime = std::int32_t(std::clamp<std::int64_t>(std::int64_t(endTime) - (clock ? clock->GetNowTime() : 0),
                                                   INT32_MIN, INT32_MAX));
}

// Lowers the count before showing it: from 3 the label goes through 2, 1 and 0, a second apart.
eng::Routine BigsaleWindow::UpdateTimer() {
  while (leftTime >= 1) {
    --leftTime;
    offer_cards::SetText(timerLabel, TimeConverter::timeToDays(leftTime));
    co_await eng::Wait(1);
  }
  // This wait keeps the last text up for another second. With no time left at the start, the
  // window still closes after a second rather than at once.
  co_await eng::Wait(1);
  // The offers are updated before the close, because OnHidden stops this routine.
  if (SalesManager* sales = SalesManager::instance()) sales->UpdateOffers();
  CloseWindow();
}

void BigsaleWindow::OnShown() {
  PlaySound(kOpenSound);
  SwitchCamera(true);
  PopIn();
  Window::OnShown();
  AddToOpenWindows();
}

void BigsaleWindow::OnHidden() {
  offer_cards::ReleaseBigPicture(characterSprite);
  loadedSprite.clear();
  StopCoroutine(timer_);
  // A scale below 1, as an unfinished pop-in would leave, is put back so that the window does not
  // start small next time.
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  ClearObjects();
  // These pointers lead into the objects just cleared, so both lists must be emptied together.
  promotionItems.clear();
  Window::OnHidden();
  RemoveFromOpenWindows();
  // The callback holds this window, so it must not outlast the time the window is shown.
  UnixTime::OnServerTimeSync().Remove(timeSync_);
  timeSync_ = 0;
}

}  // namespace sky
