/*
 * Runs the sale of one material: picks an amount, shows its price and swaps goods for coins.
 * Initialization has to come before the buttons, since it sets the item, the price and the counts
 * they work on. The plus and minus handlers move units between sellCount and haveCount, whose sum
 * stays startCount, and AfterCountButton writes the result to the labels. SellFromStock checks the
 * stock again, makes the exchange, starts the coin icons, reports to the quests, closes the window
 * and lets the stock window rebuild its list.
 */
#include "stock/stock_sell_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <random>
#include <string>

#include "core/app.h"
#include "core/lang.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "quests/quest_manager.h"
#include "stock/collected_item.h"
#include "stock/stock_widgets.h"
#include "stock/stock.h"
#include "stock/stock_item.h"
#include "stock/stock_window.h"
#include "stock/treasures.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;

namespace {

// Accepts a price written as an integer or as numeric text, so 12 and "12" both give 12, while
// 12.5, unreadable text or an absent entry give nullopt. Callers must keep nullopt apart from 0: a
// price of 0 still counts as a price and leaves the sale open.
std::optional<int> itemCost(int sid) {
  const boost::json::value* e = StorageEntry(std::to_string(sid));
  const boost::json::value* cost = e ? eng::json::find(*e, "cost") : nullptr;
  if (!cost) return std::nullopt;
  if (cost->is_int64()) return int(cost->get_int64());
  if (cost->is_string()) {
    if (auto v = eng::json::parseInt64(cost->get_string())) return int(*v);
  }
  return std::nullopt;
}


}  // namespace

void StockSellWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("sprite", sprite);
  v.Field("itemHaveLabel", itemHaveLabel);
  v.Field("itemSellLabel", itemSellLabel);
  v.Field("sellCostLabel", sellCostLabel);
  v.Field("itemTitle", itemTitle);
  v.Field("forAllTitle", forAllTitle);
  v.Field("sellButtonTitle", sellButtonTitle);
  v.Field("buttonParticles", buttonParticles);
  v.Field("buyedItem", buyedItem);
  v.Field("plusOneButton", plusOneButton);
  v.Field("minusOneButton", minusOneButton);
  v.Field("plusTenButton", plusTenButton);
  v.Field("minusTenButton", minusTenButton);
  v.Field("sellButton", sellButton);
  v.Field("closeButton", closeButton);
}

void StockSellWindow::Awake() {
  BindClick(plusOneButton, [this] { PlusOne(); });
  BindClick(minusOneButton, [this] { MinusOne(); });
  BindClick(plusTenButton, [this] { PlusTen(); });
  BindClick(minusTenButton, [this] { MinusTen(); });
  BindClick(sellButton, [this] { SellFromStock(); });
  BindClick(closeButton, [this] { CloseWindow(); });
}

void StockSellWindow::Start() {
  if (forAllTitle) forAllTitle->setText(Text("flash:1382952380131"));
  if (sellButtonTitle) sellButtonTitle->setText(Text("flash:1382952380277"));
}

// True while the item that opened this window has its sell button pulsing, as
// StockWindow::PulseSellButton makes it. The handle is empty once the item is gone, and the answer
// is then false.
bool StockSellWindow::QuestPulse() const {
  const StockItem* item = stockItem.get();
  return item && item->SellButtonPulsing();
}

void StockSellWindow::Initialization(int newSid, int count, StockItem* item) {
  stockItem = item;
  sid = newSid;
  startCount = count;
  const int asked = QuestManager::instance()->needSellFromQuestCount;
  // The quest's amount is used only when this very item is pulsing, so opening another material
  // starts at 1. The amount is capped by what is held: with 8 asked and 5 held it starts at 5,
  // with 12 held it starts at 8.
  if (asked > 0 && QuestPulse()) {
    if (buttonParticles) buttonParticles->SetActive(true);
    sellCount = std::min(startCount, asked);
  } else {
    if (buttonParticles) buttonParticles->SetActive(false);
    sellCount = 1;
  }
  const std::optional<int> cost = itemCost(sid);
  // A material without a price cannot be sold: the sale would give its goods away.
  if (!cost) eng::log::error("StockSellWindow: item " + std::to_string(sid) + " has no \"cost\"; it cannot be sold");
  // Without a price the total reads 0 and the sell button is disabled below; SellFromStock looks
  // the price up again and refuses as well.
  oneCost = cost.value_or(0);
  // Sets up the rule that sellCount + haveCount == startCount, which the four amount buttons keep.
  haveCount = startCount - sellCount;
  if (sprite) {
    ShowItemPicture(sprite, std::to_string(sid), 136, 136);
  }
  AfterCountButton();
  if (itemTitle) itemTitle->setText(StorageText(std::to_string(sid), "title"));
  if (sellButton)
    if (auto* b = sellButton->GetComponent<eng::ui::Button>()) b->setIsEnabled(cost.has_value());
}

void StockSellWindow::AfterCountButton() {
  if (sellCostLabel) sellCostLabel->setText(std::to_string(sellCount * oneCost));
  if (itemHaveLabel) itemHaveLabel->setText(std::to_string(haveCount));
  if (itemSellLabel) itemSellLabel->setText(std::to_string(sellCount));
}

void StockSellWindow::PlusOne() {
  // At the upper limit the counts stay as they are, but the sound and the label update still
  // happen, as in the other three handlers.
  if (sellCount < startCount) {
    sellCount += count1;
    haveCount -= count1;
  }
  PlaySound(kCloseSound);
  AfterCountButton();
}

void StockSellWindow::MinusOne() {
  if (sellCount != 1 && sellCount <= startCount) {
    sellCount -= count1;
    haveCount += count1;
  }
  PlaySound(kCloseSound);
  AfterCountButton();
}

void StockSellWindow::PlusTen() {
  if (sellCount < startCount) {
    sellCount += count10;
    haveCount -= count10;
    // A step of ten may overshoot, so both counts are set from the limit. With 15 held and 8
    // chosen, the sum gives 18 and -3, which becomes 15 and 0.
    if (sellCount >= startCount) {
      sellCount = startCount;
      haveCount = 0;
    }
  }
  PlaySound(kCloseSound);
  AfterCountButton();
}

void StockSellWindow::MinusTen() {
  if (sellCount != 1 && sellCount <= startCount) {
    sellCount -= count10;
    haveCount += count10;
    // The lower limit is one unit, not zero. With 15 held and 8 chosen, the step gives -2 and 17,
    // which becomes 1 and 14.
    if (sellCount <= 1) {
      sellCount = 1;
      haveCount = startCount - 1;
    }
  }
  PlaySound(kCloseSound);
  AfterCountButton();
}

// Order matters here: the amount is checked against the stock before coins are added, and the
// lists are refreshed only after the goods are taken.
void StockSellWindow::SellFromStock() {
  Stock* stock = Stock::instance();
  if (!stock || !itemCost(sid)) return;
  // The window's counts were taken at its opening: sell no more than is held now.
  if (sellCount < 1 || !stock->CheckMaterial(sid, sellCount)) {
    eng::log::warning("StockSellWindow: " + std::to_string(sellCount) + " of " + std::to_string(sid) + " are not held");
    CloseWindow();
    return;
  }
  // Read before the item is updated and the window closed, so the quest's count is still cleared
  // at the end if the button has stopped pulsing by then.
  const bool pulsing = QuestPulse();
  // Kept in a member because makeFly derives the number of coin icons from it: 4 units at 25 each
  // give 100.
  sellPrice = sellCount * oneCost;
  stock->Add(Stock::COINS, sellPrice, false);
  stock->Take(sid, sellCount);
  if (StockItem* item = stockItem.get()) item->UpdateStockItem(sid);
  makeFly();
  QuestManager* quests = QuestManager::instance();
  quests->CheckAction("stock", "sell", std::to_string(sid), sellCount);
  // A second report under the fixed id "139" carries the same amount, whichever material was sold.
  quests->CheckAction("stock", "sell", "139", sellCount);
  CloseWindow();
  if (pulsing) quests->needSellFromQuestCount = 0;
  // Comes after Take, so the stock window rebuilds its list from the reduced stock and drops its
  // highlights.
  if (WindowManager* wm = WindowManager::instance())
    if (auto* stockWindow = wm->GetTyped<StockWindow>("StockWindow")) stockWindow->StockSell();
}

// Spawns as many coin icons as Treasures::FindDropCount gives for sellPrice, each shifted at
// random by up to 0.2 in x and y so that they don't lie on one spot. SellFromStock must have set
// sellPrice first.
void StockSellWindow::makeFly() {
  static std::mt19937 rng{std::random_device{}()};
  std::uniform_real_distribution<float> offset(-0.2f, 0.2f);
  const int n = Treasures::FindDropCount(sellPrice, false);
  TopPanel* top = TopPanel::instance();
  eng::GameObject* parent = top ? top->gameObject() : nullptr;
  for (int i = 0; i < n; ++i) {
    CollectedItem* icon = CollectedItem::Copy(buyedItem, Stock::COINS, parent);
    icon->achievement = false;
    const eng::Vec3 at = gameObject()->position();
    icon->gameObject()->setPosition({at.x + offset(rng), at.y + offset(rng), at.z});
    // The coroutine is started on the icon and not on this window, because SellFromStock closes
    // the window right after this call.
    icon->StartCoroutine(icon->boom(false, {}, 1.5f, 0), "boom");
  }
}

void StockSellWindow::CloseWindow() {
  // Closing without a sale also ends the quest's preset amount, so the next opening starts at 1.
  // The pulse is tested first, so closing the window of another item leaves the preset alone.
  if (QuestPulse()) QuestManager::instance()->needSellFromQuestCount = 0;
  Window::CloseWindow();
}

void StockSellWindow::OnShown() {
  gameObject()->setLocalPosition(kShownPosition);
  PlaySound(kOpenSound);
  eng::Tweens::ScaleTo(gameObject(), {1, 1, 1}, 0.3f).from(eng::Vec3{0, 0, 0}).owner(this);
  AddToOpenWindows();
}

void StockSellWindow::OnHidden() {
  eng::Vec3 s = gameObject()->localScale();
  if (s.x < 1) gameObject()->setLocalScale({1, s.y, s.z});
  RemoveFromOpenWindows();
}

}  // namespace sky
