/*
 * Shows one boat as locked, for sale, at home or away. Initialization works the state out from the
 * market's level and the boat's trip and picks the button that fits; for a trip it also fills the
 * goods' icons and starts the countdown. Buying, sending and taking home are passed on to the
 * market window, while the speed-up only changes what is shown here. The button now showing also
 * decides what a tap on the boat does, so the buttons are switched through ButtonOn, which leaves
 * one at most.
 */
#include "trade/tradeshop_ship_item.h"

#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "production/production_ui.h"
#include "stock/stock.h"
#include "core/material_sprite_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "stock/stock_widgets.h"
#include "trade/tradeshop_window.h"
#include "ui/window.h"
#include "units/building.h"
#include "units/unit.h"

namespace sky {

using production_ui::SetShown;
using production_ui::SetText;

namespace {
constexpr float kIconWidth = 50;
constexpr float kIconHeight = 42;

// The mark is the first child of the icon that has a sprite of its own, so the order of the
// children matters; without such a child there is no mark.
eng::GameObject* CheckMark(eng::ui::Sprite* icon) {
  if (!icon) return nullptr;
  for (eng::GameObject* child : icon->gameObject()->children())
    if (child->GetComponent<eng::ui::Sprite>()) return child;
  return nullptr;
}
}  // namespace

void TradeshopShipItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("shipId", shipId);
  v.Field("shipSprite", shipSprite);
  v.Field("sendButton", sendButton);
  v.Field("getButton", getButton);
  v.Field("openButton", openButton);
  v.Field("speedButton", speedButton);
  v.Field("sendButtonLabel", sendButtonLabel);
  v.Field("getButtonLabel", getButtonLabel);
  v.Field("openButtonLabel", openButtonLabel);
  v.Field("speedButtonLabel", speedButtonLabel);
  v.Field("openButtonCost", openButtonCost);
  v.Field("lockObject", lockObject);
  v.Field("messageLabel", messageLabel);
  v.Field("timeLabel", timeLabel);
  v.Field("timeLabelPeek", timeLabelPeek);
  v.Field("itemsGrid", itemsGrid);
  for (int i = 0; i < 3; ++i) v.Field(("item" + std::to_string(i + 1)).c_str(), itemsSprite[i]);
}

void TradeshopShipItem::Awake() {
  production_ui::OnButton(sendButton.get(), [this] { SendShip(); });
  production_ui::OnButton(getButton.get(), [this] { GetFromShip(); });
  production_ui::OnButton(openButton.get(), [this] { BuyShip(); });
  production_ui::OnButton(speedButton.get(), [this] { SpeedUpShip(); });
  if (shipSprite) {
    production_ui::OnButton(shipSprite->gameObject(), [this] { OnClick(); });
    // The boat keeps its colours when its tap area is off (a boat not owned).
    if (auto* b = shipSprite->gameObject()->GetComponent<eng::ui::Button>()) b->tint = false;
  }
}

// An id that is not a number gives 0.
int TradeshopShipItem::ShipNumber() const {
  std::optional<std::int64_t> n = eng::json::parseInt64(shipId);
  return n ? static_cast<int>(*n) : 0;
}

std::string TradeshopShipItem::PictureOf(const std::string& id) {
  if (id == "1") return "BigSprites/BoatIcon_red";
  if (id == "2") return "BigSprites/BoatIcon_green";
  if (id == "3") return "BigSprites/BoatIcon_blue";
  return {};
}

// An id without a picture leaves the sprite untouched, and since loadedSprite then stays empty,
// OnDisable does not clear it either.
void TradeshopShipItem::OnEnable() {
  if (!shipSprite) return;
  const std::string picture = PictureOf(shipId);
  if (picture.empty()) return;
  loadedSprite = picture;
  shipSprite->setAtlas("");
  shipSprite->setSpriteName(picture);
  // Sized from the height, the picture's own proportions kept.
  MaterialSpriteManager::MakeSpritePerfect(shipSprite, 10000, kPictureHeight);
}

void TradeshopShipItem::OnDisable() {
  if (shipSprite && !loadedSprite.empty()) shipSprite->setSpriteName("");
  loadedSprite.clear();
  // The countdown ends with the item being disabled; Initialization is what starts one.
  StopCoroutine("Tick");
}

void TradeshopShipItem::SetTapArea(bool on) {
  if (!shipSprite) return;
  if (auto* area = shipSprite->gameObject()->GetComponent<eng::ui::WidgetCollider>()) area->SetEnabled(on);
}

// All four are hidden before the one is shown, so two are never left on together. Null hides them
// all, as for a locked boat.
void TradeshopShipItem::ButtonOn(eng::GameObject* button) {
  for (eng::GameObject* b : {sendButton.get(), getButton.get(), openButton.get(), speedButton.get()}) SetShown(b, false);
  SetShown(button, true);
}

eng::GameObject* TradeshopShipItem::ShownButton() const {
  for (eng::GameObject* b : {sendButton.get(), getButton.get(), openButton.get(), speedButton.get()})
    if (b && b->activeSelf()) return b;
  return nullptr;
}

void TradeshopShipItem::ShowTime() { SetText(timeLabel, TimeConverter::timeToString(leftTime)); }

// Fades the whole row through the alpha of the grid's widget; the icons stay active even when they
// can't be seen. Zero seconds sets the alpha at once.
void TradeshopShipItem::FadeItems(bool in, float seconds) {
  eng::GameObject* grid = itemsGrid.get();
  if (!grid) return;
  auto* w = grid->GetComponent<eng::ui::Widget>();
  if (!w) return;
  // A fade still running is ended first, even for an instant change, or it would go on writing its
  // own alpha over the new one. The next fade starts from the alpha reached so far.
  fade_.Kill();
  const float to = in ? 1.f : 0.f;
  if (seconds <= 0) {
    w->setAlpha(to);
    return;
  }
  eng::Handle<eng::ui::Widget> hw = w;
  fade_ = eng::Tweens::Value(w->alpha(), to, seconds, [hw](float a) {
    if (eng::ui::Widget* x = hw.get()) x->setAlpha(a);
  }, grid);
}

// Halfway through a fade is the border: the goods count as shown above an alpha of 0.5.
bool TradeshopShipItem::ItemsShown() const {
  const eng::GameObject* grid = itemsGrid.get();
  const auto* w = grid ? grid->GetComponent<eng::ui::Widget>() : nullptr;
  return w && w->alpha() > 0.5f;
}

// May be called again on an item already in use, so it resets the flags, the price, the countdown
// and the label's place before it works out the new state. A null trip, as a pointer or as a JSON
// null, means that the boat is not travelling.
void TradeshopShipItem::Initialization(int serverTime, const boost::json::value* trip, TradeshopWindow* window,
                                       Unit* tradeshop) {
  if (trip && !trip->is_null())
    shipData = *trip;
  else
    shipData.reset();
  canPlay = true;
  SetText(messageLabel, window_services::Text("flash:1394010518091"));
  SetText(openButtonLabel, window_services::Text("flash:1382952379751"));
  SetText(speedButtonLabel, window_services::Text("flash:1382952380104"));
  SetText(sendButtonLabel, window_services::Text("flash:1382952380137"));
  SetText(getButtonLabel, window_services::Text("flash:1382952379737"));
  SetText(openButtonCost, "0");
  openCost = 0;
  isOpen = needBuy = allSold = false;
  leftTime = 0;
  if (!tradeshopWindow && window) tradeshopWindow = window;
  StopCoroutine("Tick");
  // A peek may have left the time label moved aside; its home is known only once a first peek has
  // recorded it.
  if (timeLabel && timeHomeKnown_) timeLabel->gameObject()->setLocalPosition(timeLabelHome_);
  const int level = tradeshop ? tradeshop->unitLevel : 0;
  const int id = ShipNumber();
  // The market's level is the number of boats owned. At level 1 boat 1 is open, boat 2 is for sale
  // and boat 3 is locked. Without a market unit the level is 0, and boat 1 is the one for sale.
  if (level >= id)
    isOpen = true;
  else if (id == level + 1)
    needBuy = true;
  SetShown(messageLabel, true);
  SetShown(timeLabel, false);
  SetShown(lockObject.get(), false);
  if (!isOpen) {
    state = needBuy ? State::ForSale : State::Locked;
    SetShown(lockObject.get(), true);
    SetTapArea(false);
    SetShown(messageLabel, false);
    FadeItems(false, 0);
    if (needBuy) {
      ButtonOn(openButton.get());
      // The first value of the level entry that adds this boat is its gem price.
      if (tradeshop) {
        const boost::json::value* devel = tradeshop->Devel();
        const boost::json::value* entry = LevelEntry(devel ? eng::json::find(*devel, "obj") : nullptr, level);
        if (entry && entry->is_object() && !entry->as_object().empty())
          openCost = eng::json::asInt(entry->as_object().begin()->value());
      }
      SetText(openButtonCost, std::to_string(openCost));
    } else {
      ButtonOn(nullptr);
    }
    return;
  }
  SetTapArea(true);
  if (!shipData) {
    state = State::Home;
    ButtonOn(sendButton.get());
    FadeItems(false, 0);
    return;
  }
  state = State::Away;
  ButtonOn(speedButton.get());
  FadeItems(false, 0);
  SetShown(messageLabel, false);
  SetShown(timeLabel, true);
  // The time left is the full trip less what has passed: with a start of 1000 and a server time of
  // 1600 it is RETURN_TIME - 600. It is negative for a trip long over, which Tick turns into 0.
  leftTime = eng::json::getInt(*shipData, "start") - serverTime + RETURN_TIME;
  ShowTime();
  // The icons are cleared and shown again first, because an earlier trip may have hidden some of
  // them for empty slots.
  for (eng::ui::Sprite* icon : itemsSprite)
    if (icon) {
      icon->setSpriteName("");
      SetShown(icon, true);
    }
  int sold = 0;
  if (const boost::json::value* items = eng::json::find(*shipData, "items"); items && items->is_array()) {
    const auto& slots = items->as_array();
    for (std::size_t i = 0; i < slots.size() && i < itemsSprite.size(); ++i) {
      eng::ui::Sprite* icon = itemsSprite[i];
      const boost::json::value& slot = slots[i];
      if (!slot.is_object()) {
        // An empty slot hides its icon and is not counted as sold.
        SetShown(icon, false);
        continue;
      }
      const bool isSold = eng::json::getInt(slot, "sold") != 0;
      if (isSold) ++sold;
      if (icon) {
        ShowItemPicture(icon, eng::json::getString(slot, "sid"), kIconWidth, kIconHeight);
        SetShown(CheckMark(icon), isSold);
      }
    }
  }
  // All three slots must be sold for the boat to be ready early. A list with two goods and one
  // empty slot reaches 2 at most and waits for its time to run out.
  allSold = sold == 3;
  if (allSold) {
    ButtonOn(getButton.get());
    FadeItems(true, 0);
  }
  // The layout is redone after the loop, when it is settled which icons are hidden.
  if (eng::GameObject* grid = itemsGrid.get())
    if (auto* layout = grid->GetComponent<eng::ui::Grid>()) layout->Reposition();
  StartCoroutine(Tick(), "Tick");
}

eng::Routine TradeshopShipItem::Tick() {
  for (;;) {
    // The test comes before the wait, so a trip already over shows the take button without another
    // second passing. With 2 seconds left the loop waits twice and then ends.
    if (leftTime < 1) {
      leftTime = 0;
      ShowTime();
      ButtonOn(getButton.get());
      SetShown(timeLabel, false);
      co_return;
    }
    co_await eng::Wait(1);
    --leftTime;
    ShowTime();
  }
}

// The price is the one Initialization found. If the stock can't cover it, the bank opens on gems
// and the market window is not called.
void TradeshopShipItem::BuyShip() {
  window_services::PlaySound(kButtonSound);
  const Stock* stock = Stock::instance();
  if (stock && stock->CheckMaterial(Stock::FANT, openCost)) {
    if (TradeshopWindow* w = tradeshopWindow.get()) w->BuyShip(openCost);
    return;
  }
  window_services::OpenBankSpecial("Gems");
}

void TradeshopShipItem::SendShip() {
  window_services::PlaySound(kButtonSound);
  if (TradeshopWindow* w = tradeshopWindow.get()) w->BuyWindowInit(shipId);
}

void TradeshopShipItem::SpeedUpShip() {
  // As the game always did: the trip ends for the player at once, free; the server decides
  // what an early take-home brings.
  window_services::PlaySound(kButtonSound);
  // No request leaves from here. The take button now showing is what leads on to GetFromShip,
  // which tells the market window.
  SetShown(timeLabel, false);
  ButtonOn(getButton.get());
  FadeItems(true, kFadeSeconds);
}

void TradeshopShipItem::GetFromShip() {
  window_services::PlaySound(kButtonSound);
  FadeItems(false, kFadeSeconds);
  if (TradeshopWindow* w = tradeshopWindow.get()) w->Take(shipId);
}

// During a trip a tap gives a short look at the goods, at home it opens the shopping list. Once
// the take button shows, neither branch applies and the tap does nothing.
void TradeshopShipItem::OnClick() {
  if (!isOpen) return;
  if (shipData && speedButton && speedButton->activeSelf()) {
    if (!canPlay) return;
    // Stays false until PlayReverse has run, so further taps during a peek can't start a second
    // one.
    canPlay = false;
    PlayForward();
    Invoke("PlayReverse", kPeekSeconds, [this] { PlayReverse(); });
    return;
  }
  if (sendButton && sendButton->activeSelf())
    if (TradeshopWindow* w = tradeshopWindow.get()) w->BuyWindowInit(shipId);
}

void TradeshopShipItem::PlayForward() {
  if (timeLabel) {
    eng::GameObject* t = timeLabel->gameObject();
    // The home place is recorded once, before the label first moves; read again in the middle of a
    // peek it would be a shifted place, and the label would drift.
    if (!timeHomeKnown_) {
      timeLabelHome_ = t->localPosition();
      timeHomeKnown_ = true;
    }
    eng::Tweens::MoveTo(t, timeLabelHome_ + timeLabelPeek, kFadeSeconds, eng::Space::Local);
  }
  FadeItems(true, kFadeSeconds);
}

void TradeshopShipItem::PlayReverse() {
  if (timeLabel && timeHomeKnown_) eng::Tweens::MoveTo(timeLabel->gameObject(), timeLabelHome_, kFadeSeconds, eng::Space::Local);
  FadeItems(false, kFadeSeconds);
  // Taps are accepted again as the return starts, not when it ends. The recorded home keeps a new
  // peek from adding its shift to a label still on its way back.
  canPlay = true;
}

}  // namespace sky
