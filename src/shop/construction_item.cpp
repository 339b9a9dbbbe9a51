/*
 * Builds and runs one material requirement: its picture, name, have/need count, gem-priced buy
 * button and search button. Create makes the node tree with no data in it, and Initialization then
 * fills it for one item and subscribes it to the inactive-button clicks of five windows, so that a
 * refused build press makes the short items punch and glow. A buy press recomputes the shortfall
 * from Stock, then pays gems, opens the bank or opens the energy purchase. While a purchase is
 * pending the item also follows stock updates, through RefreshItem. The static arrowed flag is
 * shared by the items, so that they don't put up several help arrows together.
 */
#include "shop/construction_item.h"

#include <cstdint>

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/locale.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/store.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "kick_buildings/fair_window.h"
#include "offers/purchase_window.h"
#include "periphery/statistics_collector.h"
#include "shop/action_universal_window.h"
#include "shop/construct_window.h"
#include "shop/shop_look.h"
#include "shop/shop_widgets.h"
#include "engine/tween/widget_tween.h"
#include "stock/stock.h"
#include "tutorial/arrow_ui_tip.h"
#include "ui/top_panel.h"
#include "units/single_window.h"
#include "world/treasure_flight_window.h"
#include "ui/tabs.h"
#include "ui/tool_tip_manager.h"
#include "ui/window.h"
#include "progression/helper.h"

namespace sky {

namespace {

constexpr eng::Color kEnough{250 / 255.f, 248 / 255.f, 215 / 255.f, 1};
constexpr eng::Color kShort{238 / 255.f, 85 / 255.f, 55 / 255.f, 1};
// Base of the layering: the picture sits at +2, the glow and shine at +3 under the button at +4,
// and the texts or icons on the buttons at +6 and +8. Keep these gaps when adding parts.
constexpr int kConstructionItemDepth = 140;

// Without a Stock the count is 0, so the whole need then reads as missing.
int StockCount(int sid) {
  Stock* s = Stock::instance();
  return s ? s->GetMaterialCount(sid) : 0;
}

}  // namespace

// The click handlers capture the raw item pointer; the buttons are children of the row that owns
// the component. Initialization has to follow, since the sid, need, price and texts are not set
// here.
ConstructionItem* ConstructionItem::Create(eng::GameObject* parent) {
  eng::GameObject* row = shop_look::Node("ConstructionItem", parent, {0, 0, 0});
  row->AddComponent<eng::ui::Widget>()->SetDimensions(150, 230);
  row->AddComponent<eng::ui::WidgetCollider>();
  auto* item = row->AddComponent<ConstructionItem>();
  shop_look::Plate("Back", row, {0, 0, 0}, "PictureFrame", 150, 230, kConstructionItemDepth);
  item->itemSprite = shop_look::Plate("Picture", row, {0, 40, 0}, "PictureFrame", 98, 84, kConstructionItemDepth + 2);
  item->nameLabel = shop_look::Text("Name", row, {0, 100, 0}, 150, 18, kConstructionItemDepth + 4);
  item->haveNeedCountLabel = shop_look::Text("Count", row, {0, -20, 0}, 140, 24, kConstructionItemDepth + 4);
  eng::ui::Label* caption = nullptr;
  eng::GameObject* buy = shop_look::Button("BuyButton", row, {0, -75, 0}, "GreenBttnSliced", 130, 56, kConstructionItemDepth + 4,
                                           [item] { item->BuyMaterials(); }, &caption);
  item->buyButton = buy;
  item->buyButtonLabel = caption;
  // The in-window help lights the button: a shine behind it and a pulse.
  auto* lit = buy->AddComponent<BuyButton>();
  // At 150 by 76 against the button's 130 by 56, the plate shows as a rim of 10 on every side.
  eng::GameObject* shine = shop_look::Plate("Shine", buy, {0, 0, 0}, "YellowBttnSliced", 150, 76, kConstructionItemDepth + 3)->gameObject();
  shine->SetActive(false);
  lit->buyButtonParticles = shine;
  auto* pulse = buy->AddComponent<eng::ui::TweenScale>();
  pulse->from = {1, 1, 1};
  pulse->to = {1.1f, 1.1f, 1};
  pulse->duration = 0.5f;
  pulse->style = eng::ui::TweenStyle::PingPong;
  pulse->SetEnabled(false);
  // The caption moves up to leave room for the price under it; Initialization moves it back to the
  // centre for items that show no price.
  caption->gameObject()->setLocalPosition({0, 10, 0});
  eng::GameObject* price = shop_look::Node("Price", buy, {0, -14, 0});
  item->buyPriceLabel = shop_look::Text("Value", price, {0, 0, 0}, 120, 18, kConstructionItemDepth + 6);
  item->glow = shop_look::Plate("Glow", row, {0, -75, 0}, "YellowBttnSliced", 150, 70, kConstructionItemDepth + 3)->gameObject();
  item->glow->SetActive(false);
  item->searchButton = shop_look::Button(SEARCHED_NAME, row, {55, 40, 0}, "YellowBttnSliced", 40, 40, kConstructionItemDepth + 6,
                                         [item] { item->Search(); });
  shop_look::Icon("Icon", item->searchButton.get(), {0, 0, 0}, "Hud", "search", 30, 30, kConstructionItemDepth + 8);
  return item;
}

// The caller decides whether the need is met and what the count reads: enough and labelText are
// taken as given and not checked against Stock. The order matters, as the button is first shown
// for a short item and the later steps can only hide it again, for a missing price or for coins.
void ConstructionItem::Initialization(int itemSid, const std::string& labelText, int need, bool enough, int sort,
                                      int number) {
  if (eng::ui::Label* l = buyButtonLabel.get()) l->setText(Locale::e_("flash:1382952379751"));
  SortOrder = sort;
  isEnough = enough;
  // The token checks let the same row be initialized again: a second subscription would punch the
  // button twice per click and lose the first token, which OnDestroy needs.
  if (!constructToken_) constructToken_ = ConstructWindow::InactiveButtonClick().Add([this] { PunchButton(); });
  if (!actionToken_) actionToken_ = ActionUniversalWindow::InactiveButtonClick().Add([this] { PunchButton(); });
  if (!singleToken_) singleToken_ = SingleWindow::InactiveButtonClick().Add([this] { PunchButton(); });
  if (!flightToken_) flightToken_ = TreasureFlightWindow::InactiveButtonClick().Add([this] { PunchButton(); });
  if (!fairToken_) fairToken_ = FairOpenWindow::InactiveButtonClick().Add([this] { PunchButton(); });
  sid = itemSid;
  needCount = need;
  if (eng::ui::Sprite* s = itemSprite.get()) UI2DSpriteSetter::Instance().SetSpriteByID(s, std::to_string(sid));
  if (eng::ui::Label* l = haveNeedCountLabel.get()) {
    l->setColor(isEnough ? kEnough : kShort);
    l->setText(labelText);
  }
  if (buyButton) buyButton->SetActive(!isEnough);
  const boost::json::value* storage = App::GetJsonData("storage");
  const boost::json::value* entry = storage ? eng::json::find(*storage, std::to_string(sid)) : nullptr;
  const boost::json::value* price = entry ? eng::json::find(*entry, "price") : nullptr;
  const boost::json::object* prices = price ? price->if_object() : nullptr;
  // Only the first entry of the price object is used, whatever its key. With no entry, or one that
  // reads "0", the item can't be bought and its button is hidden.
  if (prices && !prices->empty() && eng::json::asString(prices->begin()->value()) != "0") {
    buyPrice = eng::json::asInt(prices->begin()->value());
  } else if (buyButton) {
    buyButton->SetActive(false);
  }
  // The label shows the cost of the shortfall, not of the whole need: at price 3 with 10 needed
  // and 4 in stock it reads 18.
  if (eng::ui::Label* l = buyPriceLabel.get())
    l->setText(std::to_string(std::int64_t(buyPrice) * (std::int64_t(needCount) - StockCount(sid))));
  const boost::json::value* title = entry ? eng::json::find(*entry, "title") : nullptr;
  if (eng::ui::Label* l = nameLabel.get()) l->setText(title ? eng::json::asString(*title) : std::string());
  eng::GameObject* pricePart = buyButton ? buyButton->Find("Price") : nullptr;
  if (sid == Stock::COINS) {
    if (buyButton) buyButton->SetActive(false);
    if (searchButton) searchButton->SetActive(false);
  } else if (sid == Stock::FANTASY || sid == Stock::GEMS) {
    if (sid == Stock::FANTASY) {
      // With a zero price the cost in BuyMaterials is 0, so a player without gems still gets past
      // the bank check to the energy purchase.
      buyPrice = 0;
      if (searchButton) searchButton->SetActive(false);
    }
    if (pricePart) pricePart->SetActive(false);
    if (eng::ui::Label* l = buyButtonLabel.get()) l->gameObject()->setLocalPosition({0, 0, 0});
  }
  // The local static registers the reset once, however many rows are initialized.
  static const bool resets = [] {
    eng::Engine::RegisterStaticReset([] { arrowed = false; });
    return true;
  }();
  (void)resets;
  // The arrow is for early constructions: stored counts 0 to 5 pass and 6 doesn't. The item must
  // also be short and its number within MAX_ELEMENT.
  const int stored = eng::Prefs::GetInt(ConstructWindow::STORE_COUNT_KEY, 0);
  if (!isEnough && number <= MAX_ELEMENT && stored <= ConstructWindow::MAX_COUNT && !arrowed) {
    arrowed = true;
    // The search button is found by the node name Create gave it; if the lookup fails, the arrow
    // points at the row itself.
    eng::GameObject* parent = gameObject()->Find(SEARCHED_NAME);
    if (!parent) parent = gameObject();
    const TopPanel* top = TopPanel::instance();
    if (top && !top->HelpArrow.empty()) {
      arrowTip = Tip::PutTipUI(parent, top->HelpArrow, {"dir", double(ArrowUITip::Direction::ConstructTop)});
      Invoke("ClearArrowed", ARROW_TIME, [] { arrowed = false; });
    }
  }
}

// Example: at price 5 with 10 needed and 7 held, 3 are missing and cost 15 gems; with 14 gems the
// bank opens and nothing is taken.
void ConstructionItem::BuyMaterials() {
  window_services::PlaySound(Window::kCloseSound);
  // Subscribed before the checks, and kept when the bank or energy window opens, so the row
  // updates once the stock changes. The paths that finish here drop the subscription and zero the
  // token, which lets a later press subscribe anew.
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add([this] { RefreshItem(); });
  Stock* stock = Stock::instance();
  if (!stock) return;
  // Read at the press: goods may have arrived since the row was drawn, and only what is still
  // missing is bought (a negative amount would turn the purchase into a gift of gems).
  const int missing = needCount - stock->GetMaterialCount(sid);
  if (missing <= 0) {
    RefreshItem();
    Stock::OnUpdate().Remove(stockToken_);
    stockToken_ = 0;
    return;
  }
  // In 64 bits: a large price times a large shortfall would wrap in 32, to a price of nothing.
  const std::int64_t cost = std::int64_t(buyPrice) * missing;
  if (stock->GetMaterialCount(Stock::GEMS) < cost) {
    BankWindowSpecial::instance()->OpenBank("Gems");
    return;
  }
  if (sid == Stock::FANTASY) {
    PurchaseWindow::instance()->Initialization("Energy", Locale::e_("storage:2:title"), "");
    return;
  }
  if (stock->GetMaterialCount(sid) == 0) stock->Add(sid, 0, false);
  // Within the gems held, so within an int.
  stock->Take(Stock::GEMS, int(cost));
  stock->Add(sid, missing, false);
  if (StatisticsCollector* s = StatisticsCollector::instance())
    s->AddToStat(StatisticType::Action, int(cost), {"stock", "buy", "5"}, missing, true);
  if (eng::ui::Label* l = haveNeedCountLabel.get()) {
    l->setColor({1, 1, 1, 1});
    l->setText(std::to_string(stock->GetMaterialCount(sid)) + "/" + std::to_string(needCount));
  }
  if (buyButton) buyButton->SetActive(false);
  Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
}

// Moves the row from short to enough once the need is reached; while it is still short, only the
// count text changes.
void ConstructionItem::RefreshItem() {
  const int have = StockCount(sid);
  if (eng::ui::Label* l = haveNeedCountLabel.get()) l->setText(std::to_string(have) + "/" + std::to_string(needCount));
  if (have >= needCount) {
    if (eng::ui::Label* l = haveNeedCountLabel.get()) l->setColor(kEnough);
    isEnough = true;
    if (buyButton) buyButton->SetActive(false);
  }
}

// Runs on a click of an inactive button in any of the five windows. Rows whose need is met stay
// still, and the glow remains until OffShine.
void ConstructionItem::PunchButton() {
  if (isEnough) return;
  if (buyButton) eng::Tweens::PunchScale(buyButton.get(), {0.2f, 0.2f, 0}, 1).ease(eng::Ease::OutElastic).owner(this);
  if (glow) glow->SetActive(true);
}

void ConstructionItem::OffShine() {
  if (glow) glow->SetActive(false);
}

void ConstructionItem::Search() {
  Helper::ItemDoubleHelp(std::to_string(sid));
}

// Acts on the press and ignores the release. Energy, coins and gems get their tip without a
// description.
void ConstructionItem::OnPress(bool pressed) {
  if (!pressed) return;
  ToolTipManager* tips = ToolTipManager::instance();
  if (!tips) return;
  tips->setShowTime(60);
  eng::GameObject* grand = gameObject()->parent() ? gameObject()->parent()->parent() : nullptr;
  const bool description = sid != Stock::FANTASY && sid != Stock::COINS && sid != Stock::GEMS;
  tips->ShowToolTipBySidAuto(grand, gameObject(), std::to_string(sid), {1, 1}, {0, 0}, description, -1, false);
}

// The events are static and outlive the row, and their handlers capture this, so a handler left
// behind would run on a destroyed item. The stock token can still be set here if the last press
// ended in the bank or energy window.
void ConstructionItem::OnDestroy() {
  ConstructWindow::InactiveButtonClick().Remove(constructToken_);
  ActionUniversalWindow::InactiveButtonClick().Remove(actionToken_);
  SingleWindow::InactiveButtonClick().Remove(singleToken_);
  TreasureFlightWindow::InactiveButtonClick().Remove(flightToken_);
  FairOpenWindow::InactiveButtonClick().Remove(fairToken_);
  Stock::OnUpdate().Remove(stockToken_);
}

}  // namespace sky
