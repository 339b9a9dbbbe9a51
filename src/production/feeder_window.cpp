/*
 * Links a feeder to its window: feed rows fill the store, and slot rows place animals, collect
 * rewards or buy slots. A row does not know the feeder; its press goes through a callback to the
 * window, which changes the feeder or the stock and redraws. Feed rows also redraw on stock
 * updates, slot rows on the feeder's OnSlotMotion. Initialization appends rows and subscribes, and
 * OnHidden undoes both, so the two must alternate.
 */
#include "production/feeder_window.h"

#include <boost/json/value.hpp>

#include <random>

#include "core/app.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "production/feeder.h"
#include "production/production_ui.h"
#include "stock/item_ids.h"
#include "stock/stock.h"
#include "stock/stock_widgets.h"
#include "stock/treasures.h"
#include "ui/interface_manager.h"
#include "ui/territory_help_window.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "progression/helper.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;
using namespace production_ui;

namespace {
using items::kGems;

// The gem price of a feed item: its "price"."5".
int GemPrice(const std::string& sid) {
  const json::value* entry = StorageEntry(sid);
  return RecipeInt(entry ? eng::json::find(*entry, "price") : nullptr, "5");
}

// A call during a running tween does nothing, so quick presses do not stack punches on a scale
// that is already off its rest value.
void Punch(eng::GameObject* go, eng::Vec3 amount, eng::Component* owner) {
  if (go && !eng::Tweens::IsTweening(go)) eng::Tweens::PunchScale(go, amount, 1).owner(owner);
}
}  // namespace

// ---- FeederFeedItem ----

void FeederFeedItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("itemSprite", itemSprite);
  v.Field("countInStockLabel", countInStockLabel);
  v.Field("giveCountLabel", giveCountLabel);
  v.Field("buyCostLabel", buyCostLabel);
  v.Field("kickButtonLabel", kickButtonLabel);
  v.Field("buyButtonGO", buyButtonGO);
  v.Field("helpButtonGO", helpButtonGO);
  v.Field("kickButtonGO", kickButtonGO);
}

void FeederFeedItem::Awake() {
  OnButton(kickButtonGO, [this] { UseButtonPress(); });
  OnButton(buyButtonGO, [this] { UseButtonPress(); });
  OnButton(helpButtonGO, [this] { HelpButtonPress(); });
}

void FeederFeedItem::Initialization(const std::string& id, int need, int give, int buyCost,
                                    std::function<void(FeederFeedItem*)> fill, bool help) {
  sid = id;
  needCount = need;
  giveCount = give;
  fillMethodCall = std::move(fill);
  fromHelp = help;
  // The coroutine loops on the fromHelp field, so the field must be set before the start.
  if (fromHelp) StartCoroutine(HelpVisual(), "HelpVisual");
  SetText(kickButtonLabel, Text("flash:1510217224306"));
  ShowItem(itemSprite, sid, 80, 80);
  SetText(giveCountLabel, "+" + std::to_string(giveCount) + " " + Text("flash:1509984715999"));
  SetText(buyCostLabel, std::to_string(buyCost));
  UpdateElements();
  // Removing the earlier token keeps a second Initialization from leaving two handlers. The
  // handler holds a raw this, so OnDestrot has to remove it before the row goes.
  Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = Stock::OnUpdate().Add([this] { UpdateElements(); });
}

// The exact need is enough: with needCount 5, holding 5 shows the kick button, and holding 4 shows
// buy and help instead.
void FeederFeedItem::UpdateElements() {
  const int held = Stock::instance()->GetMaterialCount(eng::json::asInt(json::value(sid)));
  const bool enough = held >= needCount;
  SetShown(kickButtonGO, enough);
  SetShown(buyButtonGO, !enough);
  SetShown(helpButtonGO, !enough);
  SetText(countInStockLabel, "x" + std::to_string(held));
}

// Runs until DisableHelpVisual clears fromHelp, which the loop notices after its current wait. The
// random pause is never shorter than the one-second punch and lets the rows drift out of step.
eng::Routine FeederFeedItem::HelpVisual() {
  static std::mt19937 rng{std::random_device{}()};
  while (fromHelp) {
    Punch(kickButtonGO, {0, -0.5f, 0}, this);
    co_await eng::Wait(std::uniform_real_distribution<double>(1, 2)(rng));
  }
}

// Kick and buy both lead here; the window's UseFeedItem chooses between filling and buying by the
// stock at that moment, not by the button pressed.
void FeederFeedItem::UseButtonPress() {
  eng::log::info("USE");
  if (fillMethodCall) fillMethodCall(this);
}

void FeederFeedItem::HelpButtonPress() {
  Helper::ItemDoubleHelp(sid);
}

// Runs from the window's OnHidden and again from OnDestroy; the zeroed token marks the handler as
// already removed.
void FeederFeedItem::OnDestrot() {
  Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
}

// ---- FeederSlotItem ----

void FeederSlotItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("getCountLabel", getCountLabel);
  v.Field("feedButtonLabel", feedButtonLabel);
  v.Field("feedButton", feedButton);
  v.Field("buyButton", buyButton);
  v.Field("itemSprite", itemSprite);
  v.Field("feedSprite", feedSprite);
  v.Field("rewardSprite", rewardSprite);
}

void FeederSlotItem::Awake() {
  OnButton(feedButton, [this] { ButtonPress(); });
  OnButton(buyButton, [this] { ButtonPress(); });
}

void FeederSlotItem::Initialization(int index, bool open, int, int getCount, std::function<void(FeederSlotItem*)> call) {
  slotIndex = index;
  isOpen = open;
  useSlotCall = std::move(call);
  SetText(getCountLabel, "-" + std::to_string(getCount) + " " + Text("flash:1509984715999"));
}

// An open slot has three looks: a waiting reward (reward icon, yellow button, no cost), an empty
// slot (feed icon, cost, yellow or grey button), or neither, while it is busy, with the button
// hidden.
void FeederSlotItem::UpdateState(bool canFeed, bool enoughToFeed, bool canGetBonus, bool open) {
  isOpen = open;
  SetShown(buyButton, !isOpen);
  if (itemSprite) itemSprite->setSpriteName(canGetBonus ? rewardSprite : feedSprite);
  if (!isOpen) return;
  canGetReward = canGetBonus;
  SetShown(feedButton, canFeed || canGetBonus);
  SetText(feedButtonLabel, Text(canGetBonus ? "flash:1382952379973" : "flash:1477927225756"));
  // Grey does not disable the button: a press still reaches UseSlot, which punches the store bar
  // to show that feed is short.
  const char* look = canGetBonus || enoughToFeed ? "YellowBttn50" : "GreyBttn50";
  if (feedButton) {
    if (auto* b = feedButton->GetComponent<eng::ui::Button>()) b->normalSprite = look;
    if (auto* s = feedButton->GetComponent<eng::ui::Sprite>()) s->setSpriteName(look);
  }
  if (canGetBonus) {
    // UpdateState runs again after presses and slot motions, so the old loop is stopped first or
    // several would punch the same button.
    StopCoroutine("PunchCoro");
    StartCoroutine(PunchCoro(), "PunchCoro");
  }
  SetShown(getCountLabel, canFeed && !canGetBonus);
}

eng::Routine FeederSlotItem::PunchCoro() {
  while (canGetReward) {
    Punch(feedButton, {0, -0.3f, 0}, this);
    co_await eng::Wait(1);
  }
}

void FeederSlotItem::ButtonPress() {
  if (useSlotCall) useSlotCall(this);
}

// ---- FeederWindow ----

void FeederWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("slotGrid", slotGrid);
  v.Field("proggresBarSprite", proggresBarSprite);
  v.Field("capacityCountLabel", capacityCountLabel);
  v.Field("titleLabel", titleLabel);
  v.Field("feedTemplate", feedTemplate);
  v.Field("slotTemplate", slotTemplate);
  v.Field("upgradeButtonGO", upgradeButtonGO);
  v.Field("helpButtonGO", helpButtonGO);
}

void FeederWindow::Awake() {
  OnButton(upgradeButtonGO, [this] { UpgradeFeeder(); });
  OnButton(helpButtonGO, [this] { HelpButtonClick(); });
}

void FeederWindow::Initialization(Feeder* f) {
  // Has to come before feeder is replaced, because the token belongs to the feeder held until now.
  Unsubscribe();
  feeder = f;
  if (!feeder) return;
  fromHelp = feeder->fromHelp;
  SetText(titleLabel, Text(StorageText(feeder->sid, "title")));
  CreateFeeds();
  CreateSlots();
  UpdateCapacity();
  SetShown(upgradeButtonGO, feeder->unitLevel < feeder->maxLevel);
  motionToken_ = feeder->OnSlotMotion.Add([this] { UpdateSlots(); });
}

void FeederWindow::Unsubscribe() {
  // OnSlotMotion is a member of the feeder, so when the feeder is gone its handlers went with it
  // and only the token needs a reset.
  if (feeder && motionToken_) feeder->OnSlotMotion.Remove(motionToken_);
  motionToken_ = 0;
}

// Each key of "kicks" is a feed item's sid; "c" is how many a press takes from the stock and "k"
// how much it adds to the store. So "c" 2 with "k" 10 turns two items into ten units.
void FeederWindow::CreateFeeds() {
  const json::value* entry = StorageEntry(feeder->sid);
  const json::value* kicks = entry ? eng::json::find(*entry, "kicks") : nullptr;
  const json::object* o = kicks ? kicks->if_object() : nullptr;
  if (!o || !feedTemplate || !grid) return;
  for (const auto& [key, value] : *o) {
    eng::GameObject* go = eng::Instantiate(feedTemplate, grid.get());
    go->setName(std::string(key));
    go->SetActive(true);
    auto* item = go->GetComponent<FeederFeedItem>();
    if (!item) continue;
    item->Initialization(std::string(key), RecipeInt(&value, "c"), RecipeInt(&value, "k"), GemPrice(std::string(key)),
                         [this](FeederFeedItem* i) { UseFeedItem(i); }, fromHelp);
    feedItems.push_back(item);
  }
  Invoke("DelayResetGrid", 0.01, [this] {
    if (auto* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
  });
}

// Locked slots get a row too, but UpdateSlots skips them, so they keep the template's look. With
// crafted 2, rows 0 and 1 are open.
void FeederWindow::CreateSlots() {
  if (!slotTemplate || !slotGrid) return;
  for (int i = 0; i < feeder->SlotCount(); ++i) {
    eng::GameObject* go = eng::Instantiate(slotTemplate, slotGrid);
    go->setName(std::to_string(i));
    go->SetActive(true);
    auto* slot = go->GetComponent<FeederSlotItem>();
    if (!slot) continue;
    slot->Initialization(i, feeder->SlotOpen(i), feeder->SlotPrice(i), feeder->SlotConsume(i),
                         [this](FeederSlotItem* s) { UseSlot(s); });
    slotItems.push_back(slot);
  }
  UpdateSlots();
  Invoke("DelayResetSlotsGrid", 0.01, [this] {
    if (auto* g = slotGrid ? slotGrid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
  });
}

void FeederWindow::UpdateCapacity() {
  if (!feeder) return;
  const int max = feeder->maxCapacity();
  SetText(capacityCountLabel, std::to_string(feeder->capacity) + "/" + std::to_string(max));
  // The casts keep the fraction, 30 of 120 giving 0.25, and a maximum of 0 shows an empty bar
  // instead of dividing by zero.
  if (proggresBarSprite)
    proggresBarSprite->setFillAmount(max > 0 ? static_cast<float>(feeder->capacity) / static_cast<float>(max) : 0.f);
}

void FeederWindow::UpdateSlots() {
  for (FeederSlotItem* s : slotItems) UpdateSlot(s);
}

// Formula "0" means an empty slot. Empty and not busy offers feeding, filled and not busy offers
// the reward, and busy offers neither.
void FeederWindow::UpdateSlot(FeederSlotItem* slot) {
  if (!feeder || !slot) return;
  const int i = slot->slotIndex;
  if (!feeder->SlotOpen(i) || i >= static_cast<int>(feeder->formulaId.size())) return;
  const bool free = feeder->formulaId[i] == "0";
  const bool busy = feeder->busySlots[i];
  slot->UpdateState(free && !busy, feeder->capacity >= feeder->SlotConsume(i), !free && !busy, true);
}

void FeederWindow::UpgradeFeeder() {
  if (feeder) feeder->UpgradeFeeder();
}

void FeederWindow::UseSlot(FeederSlotItem* slot) {
  if (!feeder || !slot) return;
  const int i = slot->slotIndex;
  if (!feeder->SlotOpen(i)) {
    // BuySlot takes no index: slots are bought in order, whichever locked row was pressed.
    feeder->BuySlot();
    UpdateSlots();
    return;
  }
  if (feeder->capacity < feeder->SlotConsume(i)) NoCapacityVisual();
  // lastReward is read only after a true return. One icon flies per kind of item, so three of the
  // same item show one icon.
  if (feeder->BusySlotOrGetReward(i))
    for (const auto& [item, count] : feeder->lastReward) MakeFly(item, gameObject());
  UpdateCapacity();
  UpdateSlots();
}

void FeederWindow::NoCapacityVisual() {
  if (proggresBarSprite) Punch(proggresBarSprite->gameObject()->parent(), {0, -0.5f, 0}, this);
}

void FeederWindow::MakeFly(int rewardId, eng::GameObject* parent) {
  // The reward is already in the stock; the icon only shows where it went.
  if (Treasures* t = Treasures::instance(); t && parent) t->InstantiateBonus({{rewardId, 1}}, parent->position(), false);
}

void FeederWindow::DisableHelpVisual() {
  if (!fromHelp) return;
  fromHelp = false;
  // The rows' loops end by themselves when they next test the flag.
  for (FeederFeedItem* i : feedItems) i->fromHelp = false;
}

void FeederWindow::UseFeedItem(FeederFeedItem* item) {
  if (!feeder || !item) return;
  DisableHelpVisual();
  Stock* stock = Stock::instance();
  const int sid = eng::json::asInt(json::value(item->sid));
  if (stock->GetMaterialCount(sid) < item->needCount) {
    // A press without enough stock buys a single unit and fills nothing; filling takes another
    // press.
    if (stock->IsEnoughBuyValute(GemPrice(item->sid), kGems, StatisticType::Object, "buy", item->sid))
      stock->Add(sid, 1, false);
    return;
  }
  const int max = feeder->maxCapacity();
  // Feed goes in whole or not at all: with a maximum of 100, a store at 90 accepts 10, while one
  // at 95 refuses it, the stock stays untouched and the upgrade button is punched.
  if (feeder->capacity < max && feeder->capacity + item->giveCount <= max) {
    feeder->AddTakeCapacity(item->giveCount);
    stock->Take(sid, item->needCount);
    UpdateSlots();
    UpdateCapacity();
  } else if (upgradeButtonGO && !eng::Tweens::IsTweening(upgradeButtonGO)) {
    eng::Tweens::PunchPosition(upgradeButtonGO, {0, 0.2f, 0}, 1).owner(this);
  }
}

void FeederWindow::HelpButtonClick() {
  WindowManager* wm = WindowManager::instance();
  TerritoryHelpWindow* help = wm ? wm->territoryHelpWindow() : nullptr;
  if (!help) return;
  help->gameObject()->SetActive(true);
  help->Init("unitHelp");
}

void FeederWindow::OnShown() {
  SwitchCameraNoFade(true);
  PlaySound(kOpenSound);
  HudOff();
  AddToOpenWindows();
  if (App* app = App::instance()) app->SetFadeActive(false);
}

void FeederWindow::OnHidden() {
  for (FeederSlotItem* s : slotItems) eng::Destroy(s->gameObject());
  for (FeederFeedItem* f : feedItems) {
    // Dropped here and not left to OnDestroy, so a stock update in between cannot reach a row on
    // its way out.
    f->OnDestrot();
    eng::Destroy(f->gameObject());
  }
  Unsubscribe();
  // The lists hold raw pointers to rows just destroyed; the next Initialization appends to them
  // again.
  slotItems.clear();
  feedItems.clear();
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  Window::OnHidden();
  RemoveFromOpenWindows();
}

void FeederWindow::OnDestroy() { Unsubscribe(); }

}  // namespace sky
