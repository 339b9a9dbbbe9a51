/*
 * Shows the order board as a window of cards and carries out selling, swapping and speeding up.
 * OnShown puts the window at its hidden position, then Initialization slides it in, tops up the
 * board and builds a card for each order. A card holds a copy of its order, so a change has to go
 * to TradeManager too; after a sale or swap the card takes over the order that lastKey names, or
 * id 0 when none was drawn. Closed cards enter themselves in the window's timerItems, and
 * FixedUpdate counts those down about once a second until they open.
 */
#include "trade/trade_window.h"

#include <algorithm>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "progression/achivement_manager.h"
#include "progression/helper.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/item_ids.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "trade/trade.h"
#include "trade/trade_manager.h"
#include "ui/glow_controller.h"
#include "ui/interface_manager.h"
#include "ui/small_tweens.h"
#include "ui/tool_tip_manager.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "units/unit.h"

namespace sky {
using namespace window_services;

namespace {

constexpr const char* kOpenSound = "2_SoundsFX_Map_Sound_2_SoundsFX_Map_Sound_2";
constexpr const char* kCloseTradeSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
constexpr eng::Color kGreyLabel{1, 1, 1, 180 / 255.0f};

int CardNow() { return static_cast<int>(UnixTime::CurrentTime()); }

void ShowCardPicture(eng::ui::Sprite* sprite, int sid) {
  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  if (!sprite || !sprites) return;
  if (const SpriteAsset* asset = sprites->GetSprite(std::to_string(sid))) asset->ApplyTo(*sprite);
}

void Shown(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// The trade building that opened the window, or null.
Trade* PickedTrade() {
  const App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  return picked ? picked->GetComponentInChildren<Trade>() : nullptr;
}

void RefreshPickedMarks() {
  if (Trade* t = PickedTrade()) t->UpdateMarks();
}

std::string PickedType() {
  const App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  const Unit* u = picked ? picked->GetComponentInChildren<Unit>() : nullptr;
  return u ? u->type : "";
}

}  // namespace

// ---- TradeItem ----

void TradeItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("glowControl", glowControl);
  v.Field("Background", Background);
  v.Field("open", open);
  v.Field("close", close);
  v.Field("soldButton", soldButton);
  v.Field("sprite", sprite);
  v.Field("secondRewardSprite", secondRewardSprite);
  v.Field("coinsProfitLabel", coinsProfitLabel);
  v.Field("secondRewardCountLabel", secondRewardCountLabel);
  v.Field("leftTimeLabel", leftTimeLabel);
  v.Field("haveNeedLabel", haveNeedLabel);
  v.Field("afterSoldLabel", afterSoldLabel);
  v.Field("buttonSoldLabel", buttonSoldLabel);
  v.Field("speedButtonLabel", speedButtonLabel);
  v.Field("newBeckameLabel", newBeckameLabel);
  v.Field("speedButton", speedButton);
  v.Field("changeButton", changeButton);
  v.Field("tick", tick);
  // The visitor fills the new last element; when nothing is bound to the name it is dropped again,
  // so the loops over disableObjects meet no empty entry from here.
  v.Field("content", disableObjects.emplace_back());
  if (!disableObjects.back()) disableObjects.pop_back();
}

void TradeItem::Awake() {
  production_ui::OnButton(soldButton, [this] { Sold(); });
  production_ui::OnButton(speedButton, [this] { SpeedTradeItem(); });
  production_ui::OnButton(changeButton, [this] { ChangeTradeItem(); });
}

void TradeItem::Start() {
  production_ui::SetText(afterSoldLabel, Text("flash:1403518557570"));
  production_ui::SetText(buttonSoldLabel, Text("flash:1382952380277"));
  production_ui::SetText(speedButtonLabel, Text("flash:1382952380104"));
  production_ui::SetText(newBeckameLabel, Text("flash:1393584008748"));
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void TradeItem::OnDestroy() {
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
}

// GenerateTradeItem reuses the same card, so what is greyed here (label colour, sprite, collider,
// enabled state) is set back there once the goods suffice. A further property changed here needs
// its counterpart there.
void TradeItem::GreySellButton() {
  if (buttonSoldLabel) buttonSoldLabel->setColor(kGreyLabel);
  if (eng::ui::Sprite* s = soldButton ? soldButton->GetComponent<eng::ui::Sprite>() : nullptr) s->setSpriteName("GreyBttn50");
  if (eng::ui::Button* b = soldButton ? soldButton->GetComponent<eng::ui::Button>() : nullptr) {
    b->SetColliderEnabled(false);
    b->setDefaultColor(eng::Color::white());
    b->normalSprite = "GreyBttn50";
    b->setIsEnabled(false);
  }
}

// Redraws the whole card from tradeItemData and the present stock, so it can be called again after
// either has changed. The card is closed as long as the clock is before openTime: at 1000 with an
// openTime of 1600 it shows 600 seconds left.
void TradeItem::GenerateTradeItem() {
  const TradeItemData& o = tradeItemData;
  if (CardNow() < o.openTime) {
    Shown(open, false);
    Shown(close, true);
    leftTime = o.openTime - CardNow();
    production_ui::SetText(leftTimeLabel, TimeConverter::timeToMinutes(leftTime));
    // A card listed twice would be ticked twice a second and lose two seconds for each one that
    // passes.
    if (window && std::find(window->timerItems.begin(), window->timerItems.end(), this) == window->timerItems.end())
      window->timerItems.push_back(this);
  } else {
    Shown(open, true);
    Shown(close, false);
  }
  ShowCardPicture(sprite, o.itemSid);
  ShowCardPicture(secondRewardSprite, o.secondRewardSid);
  production_ui::SetText(coinsProfitLabel, std::to_string(o.firstRewardCount));
  production_ui::SetText(secondRewardCountLabel, std::to_string(o.secondRewardCount));
  const Stock* stock = Stock::instance();
  const bool has = stock && stock->CheckMaterial(o.itemSid);
  const int have = has ? stock->GetMaterialCount(o.itemSid) : 0;
  const std::string need = std::to_string(o.itemCount);
  // With 2 in stock and 5 wanted the label shows 2/5 with the 2 marked as short, and the sell
  // button turns grey.
  canSold = has && have >= o.itemCount;
  if (canSold) {
    production_ui::SetText(haveNeedLabel, std::to_string(have) + "/" + need);
    if (buttonSoldLabel) buttonSoldLabel->setColor(eng::Color::white());
    if (eng::ui::Button* b = soldButton ? soldButton->GetComponent<eng::ui::Button>() : nullptr) {
      b->SetColliderEnabled(true);
      b->setIsEnabled(true);
      b->normalSprite = "YellowBttn50";
    }
  } else {
    production_ui::SetText(haveNeedLabel, kShortStart + std::to_string(have) + kShortEnd + "/" + need);
    GreySellButton();
  }
  Shown(tick, canSold);
  const eng::ui::Button* b = soldButton ? soldButton->GetComponent<eng::ui::Button>() : nullptr;
  if (eng::ui::Sprite* s = soldButton ? soldButton->GetComponent<eng::ui::Sprite>() : nullptr)
    s->setSpriteName(b && b->colliderEnabled() ? "YellowBttn50" : "GreyBttn50");
}

void TradeItem::Sold() {
  if (!canSold) return;
  // The card was drawn before the stock last changed (another card may have spent the goods).
  const Stock* stock = Stock::instance();
  if (!stock || stock->GetMaterialCount(tradeItemData.itemSid) < tradeItemData.itemCount) {
    GenerateTradeItem();
    return;
  }
  std::map<int, int> fly{{items::kCoins, Treasures::FindDropCount(tradeItemData.firstRewardCount, false)}};
  // Added rather than assigned: if the second reward is coins too, 2 icons and 3 icons fly as 5
  // instead of the later count replacing the first.
  fly[tradeItemData.secondRewardSid] += Treasures::FindDropCount(tradeItemData.secondRewardCount, true);
  // The icons only show the reward: the stock is credited by the sale itself.
  StartCoroutine(Treasures::InstantiateBonus(fly, gameObject(), true));
  // Recorded before the sale routine puts another order into tradeItemData, so that the id is that
  // of the order sold.
  StatisticsCollector::instance()->AddToStat(StatisticType::Action, 1,
                                             {PickedType(), "sold", std::to_string(tradeItemData.id)}, 1, false);
  StartCoroutine(SoldTradeItem(), "SoldTradeItem");
  SoldEvent();
}

// Call only after a draw that added an order: after an empty draw lastKey still names an older
// one, whose card may be on show already. An id not on the board leaves the card empty.
void TradeItem::TakeNewOrder() {
  const TradeManager* trades = TradeManager::instance();
  const TradeItemData* next = trades ? trades->Order(trades->lastKey) : nullptr;
  tradeItemData = next ? *next : TradeItemData{};
}

eng::Routine TradeItem::SoldTradeItem() {
  // Cleared before the wait below, so a second tap while the sold label shows finds nothing to
  // sell.
  canSold = false;
  const TradeItemData sold = tradeItemData;
  TradeManager* trades = TradeManager::instance();
  const int before = trades ? trades->Count() : 0;
  if (trades) {
    // Removing first frees this order's place, and the new order moves into that same place, so
    // the board order keeps matching the cards.
    trades->RemoveOrder(sold.id);
    trades->CreateOrder(1, 0, 0);
  }
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("trades", "sell", "null", 0.5);
  AchivementManager::instance()->CheckAction("trades", "sell", 0, 1);
  // Everything that counts is done before the first wait: if the window closes meanwhile, only the
  // display steps are lost.
  if (Stock* stock = Stock::instance()) {
    stock->Take(sold.itemSid, sold.itemCount);
    stock->Add(items::kCoins, sold.firstRewardCount, false);
    stock->Add(sold.secondRewardSid, sold.secondRewardCount, false);
  }
  // No order drawn in its place: the card stays empty rather than show a stale one.
  if (trades && trades->Count() >= before)
    TakeNewOrder();
  else
    tradeItemData = TradeItemData{};
  for (eng::GameObject* go : disableObjects) Shown(go, false);
  if (afterSoldLabel) Shown(afterSoldLabel->gameObject(), true);
  if (sprite) Shown(sprite->gameObject(), false);
  Shown(tick, false);
  co_await eng::Wait(kSoldShownSeconds);
  for (eng::GameObject* go : disableObjects) Shown(go, true);
  if (afterSoldLabel) Shown(afterSoldLabel->gameObject(), false);
  if (sprite) Shown(sprite->gameObject(), true);
  if (tradeItemData.id != 0)
    GenerateTradeItem();
  else
    for (eng::GameObject* go : {open, close}) Shown(go, false);
  co_await eng::Wait(kSoldRestSeconds);
}

void TradeItem::SpeedTradeItem() {
  Stock* stock = Stock::instance();
  if (!stock || stock->GetMaterialCount(items::kGems) < kSpeedUpGems) {
    OpenBankSpecial("Gems");
    return;
  }
  leftTime = 0;
  LeaveTimer();
  // The card opens in this very second, since GenerateTradeItem treats only a clock before
  // openTime as closed.
  tradeItemData.openTime = CardNow();
  // The board keeps its own copy; without this the save would hold the old opening time, and the
  // order would be closed again after loading.
  if (TradeManager* trades = TradeManager::instance(); trades && trades->activeOrders)
    trades->SetOpenTime(tradeItemData.id, tradeItemData.openTime);
  GenerateTradeItem();
  stock->Take(items::kGems, kSpeedUpGems);
  StatisticsCollector::instance()->AddToStat(StatisticType::Action, 1, {PickedType(), "speedUp", "5"}, 1, true);
  RefreshPickedMarks();
}

void TradeItem::ChangeTradeItem() {
  TradeManager* trades = TradeManager::instance();
  if (!trades) return;
  const int before = trades->Count();
  // The removed order is off the board when the draw runs, so it and its material are candidates
  // again.
  trades->RemoveOrder(tradeItemData.id);
  trades->CreateOrder(1, 0, kSwapSeconds);
  // Must come before GenerateTradeItem, which lists the card again for the wait of kSwapSeconds;
  // the other way round the new countdown would not run.
  LeaveTimer();
  if (trades->Count() >= before) {
    TakeNewOrder();
    GenerateTradeItem();
  } else {
    tradeItemData = TradeItemData{};
    canSold = false;
    for (eng::GameObject* go : {open, close}) Shown(go, false);
  }
  RefreshPickedMarks();
  // A swap raises this event as well, so the card's glow goes out just as after a sale.
  SoldEvent();
}

void TradeItem::LeaveTimer() {
  if (!window) return;
  auto& list = window->timerItems;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TradeItem::Tick() {
  --leftTime;
  production_ui::SetText(leftTimeLabel, TimeConverter::timeToMinutes(std::max(leftTime, 0)));
  if (leftTime >= 1) return;
  // Left before the redraw: should the clock still be short of openTime, GenerateTradeItem lists
  // the card again with the time that remains.
  LeaveTimer();
  RefreshPickedMarks();
  GenerateTradeItem();
}

void TradeItem::RefreshTime() {
  if (tradeItemData.id == 0) return;
  // The count kept by Tick can drift from the corrected clock, so it is taken anew from openTime.
  leftTime = tradeItemData.openTime - CardNow();
  production_ui::SetText(leftTimeLabel, TimeConverter::timeToMinutes(std::max(leftTime, 0)));
  if (leftTime >= 1) return;
  LeaveTimer();
  RefreshPickedMarks();
  GenerateTradeItem();
}

void TradeItem::OnPress(bool pressed) {
  if (!pressed || tradeItemData.id == 0 || leftTime >= 1) return;
  ToolTipManager* tips = ToolTipManager::instance();
  if (!tips) return;
  tips->setShowTime(kTooltipSeconds);
  TopPanel* top = TopPanel::instance();
  const eng::Vec2 size = Background ? Background->size() : eng::Vec2{0, 0};
  tips->ShowToolTipBySidAutoDescriptionWithAutoDisplacement(top ? top->gameObject() : nullptr, gameObject(),
                                                           std::to_string(tradeItemData.itemSid), size, {0, 0});
}

void TradeItem::OnClick() {
  if (tradeItemData.id == 0 || leftTime >= 1) return;
  Helper::ItemDoubleHelp(std::to_string(tradeItemData.itemSid));
}

// ---- TradeItemGlowCont ----

void TradeItemGlowCont::Start() {
  item_ = GetComponentInParent<TradeItem>();
  if (TradeItem* item = item_.get())
    token_ = item->SoldEvent.Add([this] {
      if (GlowController* g = GetComponent<GlowController>()) g->setIsVisible(false);
      // One sale or swap is enough: the glow stays out, so the card's event needs no listener any
      // more.
      if (TradeItem* it = item_.get()) it->SoldEvent.Remove(token_);
      token_ = 0;
    });
}

void TradeItemGlowCont::OnDestroy() {
  // Needed for a card that was neither sold nor swapped, whose event would otherwise keep a
  // callback to a destroyed glow.
  if (TradeItem* item = item_.get(); item && token_) item->SoldEvent.Remove(token_);
  token_ = 0;
}

// ---- TradeWindow ----

void TradeWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("description", description);
  v.Field("titleLabel", titleLabel);
  v.Field("tradeItem", tradeItem);
  v.Field("titleBar", titleBar);
  v.Field("closeButton", closeButton);
  v.Field("GlowEvent", GlowEvent);
  v.Field("background", backgrounds.emplace_back());
  if (!backgrounds.back()) backgrounds.pop_back();
}

void TradeWindow::Awake() { production_ui::OnButton(closeButton, [this] { CloseWindow(); }); }

void TradeWindow::Start() {
  auto correct = [](eng::GameObject* go) {
    if (!go) return;
    TweenCorrector* c = go->GetComponent<TweenCorrector>();
    (c ? c : go->AddComponent<TweenCorrector>())->Initialize();
  };
  correct(grid.get());
  for (eng::GameObject* b : backgrounds) correct(b);
  production_ui::SetText(description, Text("storage:179:description"));
  production_ui::SetText(titleLabel, Text("flash:1402386358519"));
}

void TradeWindow::OnShown() {
  // The start of the slide-in; Initialization moves the window from wherever it stands.
  gameObject()->setLocalPosition({kHiddenX, 0, 0});
  InvokeOpenWindow();
  PlaySound(kOpenSound);
  if (App* app = App::instance()) app->EnableDisableCamera(true, true, false);
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface();
  AddToOpenWindows();
}

void TradeWindow::Initialization() {
  leftPosition = eng::FindObject("LeftPosition");
  const float x = leftPosition ? leftPosition->localPosition().x : 0;
  // A slide-out may still be running; two tweens would pull the window both ways.
  eng::Tweens::Stop(gameObject());
  eng::Tweens::MoveTo(gameObject(), {x, 0, 0}, kSlideInSeconds, eng::Space::Local).onComplete([h = eng::Handle<TradeWindow>(this)] {
    if (TradeWindow* w = h.get()) w->SlideInFinished();
  });
  if (titleBar) {
    eng::Tweens::Stop(titleBar);
    const eng::Vec3 at = titleBar->localPosition();
    eng::Tweens::MoveTo(titleBar, {kTitleInX, at.y, at.z}, kTitleInSeconds, eng::Space::Local);
  }
  if (closeButton) closeButton->SetActive(true);
  TradeManager* trades = TradeManager::instance();
  // Before the cards are built, so that the added orders get cards too. 7 orders on the board mean
  // 2 draws.
  if (trades && trades->Count() < TradeManager::MAX_ORDERS && !UserController::TutorialRuns())
    trades->CreateOrder(TradeManager::MAX_ORDERS - trades->Count(), 0, 0);
  // The two lists hold plain pointers to cards, so they are emptied together with the cards; a
  // leftover entry would make CountDown tick a card that is gone.
  ClearObjects();
  timerItems.clear();
  tradeItems.clear();
  if (trades && tradeItem && grid)
    for (const TradeItemData& order : trades->Orders()) {
      eng::GameObject* card = eng::Instantiate(tradeItem, grid.get());
      card->setName("Order" + std::to_string(order.id));
      card->SetActive(true);
      objectsToClear.push_back(card);
      TradeItem* item = card->GetComponent<TradeItem>();
      if (!item) continue;
      // The window is set before GenerateTradeItem, which enters a closed card in
      // window->timerItems; without it the card wouldn't count down.
      item->window = this;
      item->tradeItemData = order;
      item->GenerateTradeItem();
      tradeItems.push_back(item);
    }
  if (auto* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) g->Reposition();
  if (GlowEvent) GlowEvent->SetActive(false);
}

void TradeWindow::SlideInFinished() {
  Helper::TweenPunchScale(backgrounds, 0.08f);
  if (grid) Helper::TweenPunchPosition({grid.get()}, -0.1f);
}

void TradeWindow::CountDown() {
  // Tick takes cards out of timerItems and may put them back, so the loop runs over a copy.
  const std::vector<TradeItem*> pass = timerItems;
  for (TradeItem* card : pass) card->Tick();
}

void TradeWindow::FixedUpdate() {
  if (timerItems.empty()) return;
  tick += eng::Time::fixedDeltaTime();
  if (tick <= 1) return;
  // Only the whole second is taken off. At a step of 0.3 the sum reaches 1.2 and leaves 0.2 for
  // the next second, so the countdown doesn't fall behind.
  tick -= 1;
  CountDown();
}

void TradeWindow::CloseWindow() {
  RemoveFromOpenWindows();
  PlaySound(kCloseTradeSound);
  if (App* app = App::instance()) app->EnableDisableCamera(false, true, false);
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOnInterface();
  if (closeButton) closeButton->SetActive(false);
  // The window may be destroyed before the slides end, so their callbacks go through a handle.
  eng::Handle<TradeWindow> self(this);
  eng::Tweens::Stop(gameObject());
  eng::Tweens::MoveTo(gameObject(), {kHiddenX, 0, 0}, kSlideOutSeconds, eng::Space::Local).onComplete([self] {
    if (TradeWindow* w = self.get()) w->Disable();
  });
  if (titleBar) {
    eng::Tweens::Stop(titleBar);
    const eng::Vec3 at = titleBar->localPosition();
    eng::Tweens::MoveTo(titleBar, {0, at.y, at.z}, kTitleOutSeconds, eng::Space::Local).onComplete([self] {
      if (TradeWindow* w = self.get()) w->Disable();
    });
  }
  CloseWindowEvent(this);
}

// Takes the window off the open list itself, which also covers hiding that didn't go through
// CloseWindow.
void TradeWindow::OnHidden() {
  ClearObjects();
  tradeItems.clear();
  timerItems.clear();
  RemoveFromOpenWindows();
}

}  // namespace sky
