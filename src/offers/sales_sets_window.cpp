/*
 * Shows one timed offer as pages of cards and sells their goods for gems. Initialization looks up
 * the offer and the player's record, builds the pages from one of two card kinds and starts the
 * countdown. A card's button leads to sets_cards::Buy, which trades gems for goods, closes the
 * window and saves. Arrows and page buttons move the strip, and the strip coming to rest updates
 * them in turn. For this, allButtons and containersTransform must keep the same order, with
 * openPage as the common index from 0, while button names count from 1.
 */
#include "offers/sales_sets_window.h"

#include <boost/json.hpp>

#include <cmath>
#include <memory>

#include "core/app.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "offers/offer_cards.h"
#include "offers/sales_manager.h"
#include "periphery/statistics_collector.h"
#include "save/user_controller.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/click_tip_on_collider.h"
#include "ui/paginator_scroll.h"
#include "ui/sharp_scroll.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

constexpr float kSetsFlyWait = 1.5f;

std::int64_t setsNow() {
  const UnixTime* clock = UnixTime::instance();
  return clock ? clock->GetNowTime() : 0;
}

SalesSetsWindow* setsWindow() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<SalesSetsWindow>("SalesSetsWindow") : nullptr;
}

void paintPageButton(eng::GameObject* button, eng::Color color, float scale) {
  // MakeCurrent may pass null when the window has no page button.
  if (!button) return;
  if (auto* s = button->GetComponent<eng::ui::Sprite>()) s->setColor(color);
  // The button's own look returns to its default colour after a press: that is the colour here.
  if (auto* b = button->GetComponent<eng::ui::Button>()) b->setDefaultColor(color);
  button->setLocalScale({scale, scale, 1});
}

// A button's object name is its page number, counted from 1. The first button is the scene's own
// and gets no name here, so the scene has to call it "1". A null button or another name gives 0,
// which ScrollToByGo rejects.
int pageNumberOf(const eng::GameObject* button) {
  auto n = button ? eng::json::parseInt64(button->name()) : std::nullopt;
  return n ? int(*n) : 0;
}

}  // namespace

// ---- buying, shared by both cards ----

namespace sets_cards {

// Large counts fly as fewer icons: with a divider of 10, 25 goods make ceil(2.5) = 3 icons. Zero
// or less gives none.
int IconCount(int count) {
  if (count <= 0) return 0;
  return int(std::ceil(double(count) / double(Treasures::CalculateDivider(count))));
}

void FlyGoods(eng::GameObject* flyTemplate, const std::vector<std::pair<int, int>>& goods) {
  // The icons hang under the main or top panel and not under the card, because the cards are
  // cleared when the window closes while the icons are still in flight.
  eng::GameObject* parent = eng::FindObject("MainPanel");
  if (!parent)
    if (TopPanel* top = TopPanel::instance()) parent = top->gameObject();
  for (const auto& [sid, count] : goods)
    for (int i = IconCount(count); i > 0; --i) {
      CollectedItem* icon = CollectedItem::Copy(flyTemplate, sid, parent);
      if (!icon) continue;
      icon->gameObject()->setLocalPosition({0, 0, 0});
      icon->StartCoroutine(icon->boom(true, {}, kSetsFlyWait, 0), "boom");
    }
}

// Returns false with the stock unchanged when there is no stock or there are too few gems; too few
// gems also opens the bank. Otherwise gems and goods change hands before the save, so the saved
// state holds both sides of the trade.
bool Buy(int price, const std::vector<std::pair<int, int>>& goods, std::vector<std::string> path,
         std::function<void()> fly) {
  Stock* stock = Stock::instance();
  if (!stock) return false;
  if (stock->GetMaterialCount(Stock::GEMS) < price) {
    OpenBankSpecial("Gems");
    return false;
  }
  stock->Take(Stock::GEMS, price);
  const bool treasure = UserController::OnTreasureIsland();
  bool toHome = false;
  for (const auto& [sid, count] : goods) {
    // On the treasure island, goods other than currency are added with the home flag. A single
    // such good is enough to hand the flight to the hold window instead of starting it at once.
    const bool home = treasure && !Stock::IsCurrency(sid);
    toHome = toHome || home;
    stock->Add(sid, count, home);
  }
  StatisticsCollector::instance()->AddToStat(StatisticType::Object, price, std::move(path), 1, true);
  SalesManager::instance()->UpdateOffers();
  // Closing may clear the card whose button is being handled, so goods, path and fly must not
  // refer to the card's members; both cards pass copies.
  if (SalesSetsWindow* w = setsWindow()) w->CloseWindow();
  if (UserController* uc = UserController::instance()) uc->SaveUserData();
  if (toHome) {
    SalesManager::instance()->actionStock.CreateHoldWindow(std::move(fly));
  } else if (fly) {
    fly();
  }
  return true;
}

}  // namespace sets_cards

// ---- SalesSetsItem ----

void SalesSetsItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("buyPriceLabel", buyPriceLabel);
  v.Field("oldPriceLabel", oldPriceLabel);
  v.Field("buyedItem", buyedItem);
  v.Field("buyButton", buyButton);
  v.Field("itemSprites", itemSprites);
  v.Field("itemTitles", itemTitles);
  v.Field("itemsCounts", itemsCounts);
}

void SalesSetsItem::Awake() { offer_cards::Bind(buyButton, [this] { BuyThisBonus(); }); }

void SalesSetsItem::Initialization(const std::string& id_, const std::string& actionId_) {
  id = id_;
  actionId = actionId_;
  const json::value* sets = App::GetJsonData("bulkset");
  const json::value* entry = sets ? eng::json::find(*sets, id) : nullptr;
  if (!entry) eng::log::error("SalesSetsItem: no set " + eng::log::cut(id));
  // An unknown set becomes an empty object, so the reads below find no goods and the slots are
  // hidden.
  data = entry ? *entry : json::value(json::object());
  buyPrice = eng::json::getInt(data, "price_new");
  oldPrice = eng::json::getInt(data, "price_old");
  offer_cards::SetText(buyPriceLabel, std::to_string(buyPrice));
  offer_cards::SetText(oldPriceLabel, Text(kOldPriceKey) + " " + std::to_string(oldPrice));
  // Emptied first, since a second call on the same card would otherwise add its goods to the
  // earlier ones.
  sidsCounts.clear();
  if (const json::value* goods = eng::json::find(data, "items"); goods && goods->is_object())
    for (const auto& [key, count] : goods->get_object()) {
      auto sid = eng::json::parseInt64(key);
      if (sid) sidsCounts.emplace_back(int(*sid), eng::json::asInt(count));
    }
  const std::size_t slots = itemSprites.size();
  // Goods beyond the slots are not drawn but stay in sidsCounts, so a purchase still grants them.
  if (sidsCounts.size() > slots)
    eng::log::error("SalesSetsItem: set " + eng::log::cut(id) + " holds more goods than the card shows");
  SalesSetsWindow* w = setsWindow();
  eng::GameObject* scroll = w && w->grid ? w->grid->parent() : nullptr;
  eng::GameObject* row = nullptr;
  // Runs over the slots and not the goods, so that unused ones are hidden: 3 goods on a card of 4
  // slots fill slots 0 to 2 and switch off slot 3.
  for (std::size_t i = 0; i < slots; ++i) {
    eng::ui::Sprite* picture = itemSprites[i];
    const bool used = i < sidsCounts.size();
    // A slot is the picture's parent with its title and count; the row centres the slots shown.
    eng::GameObject* slot = picture ? picture->gameObject()->parent() : nullptr;
    if (slot) {
      slot->SetActive(used);
      row = slot->parent();
    }
    eng::ui::Label* titleOf = i < itemTitles.size() ? itemTitles[i] : nullptr;
    eng::ui::Label* countOf = i < itemsCounts.size() ? itemsCounts[i] : nullptr;
    if (titleOf) titleOf->gameObject()->SetActive(used);
    if (countOf) countOf->gameObject()->SetActive(used);
    if (!used) continue;
    const auto [sid, count] = sidsCounts[i];
    offer_cards::ShowItemPicture(picture, sid);
    if (auto* tip = picture ? picture->GetComponent<ClickTipOnCollider>() : nullptr)
      tip->Initialization(scroll, sid, true, true);
    offer_cards::SetText(titleOf, offer_cards::StorageTitle(sid));
    offer_cards::SetText(countOf, std::to_string(count));
  }
  // Has to follow the loop, because the centring depends on which slots are active.
  offer_cards::LayOut(row);
}

void SalesSetsItem::BuyThisBonus() {
  // The flight may run after the window has closed, so the lambda holds a handle and a copy of the
  // goods and does not capture the card.
  eng::Handle<eng::GameObject> flyTemplate(buyedItem);
  const auto goods = sidsCounts;
  // The statistics path joins offer and set: offer 12 with set 3 gives "12_3".
  sets_cards::Buy(buyPrice, goods, {actionId + "_" + id, "buy", "5"},
                  [flyTemplate, goods] { sets_cards::FlyGoods(flyTemplate.get(), goods); });
}

void SalesSetsItem::WarningStockWindow() { sets_cards::FlyGoods(buyedItem, sidsCounts); }

void SalesSetsItem::MakeFlyElement(int sidFly) { sets_cards::FlyGoods(buyedItem, {{sidFly, 1}}); }

// ---- SalesSetsDecorItem ----

void SalesSetsDecorItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("titleLabel", titleLabel);
  v.Field("descrLabel", descrLabel);
  v.Field("buyPriceLabel", buyPriceLabel);
  v.Field("oldPriceLabel", oldPriceLabel);
  v.Field("buyLabel", buyLabel);
  v.Field("itemSprite", itemSprite);
  v.Field("buyedItem", buyedItem);
  v.Field("buyButton", buyButton);
}

void SalesSetsDecorItem::Awake() { offer_cards::Bind(buyButton, [this] { BuyThisBonus(); }); }

void SalesSetsDecorItem::Initialization(const std::string& setId_, int sId, int newPrice) {
  setId = setId_;
  sid = sId;
  buyPrice = newPrice;
  const json::value* storage = App::GetJsonData("storage");
  const json::value* entry = storage ? eng::json::find(*storage, std::to_string(sid)) : nullptr;
  data = entry ? *entry : json::value(json::object());
  offer_cards::SetText(buyPriceLabel, std::to_string(buyPrice));
  offer_cards::SetText(buyLabel, Text(kBuyKey));
  auto orDash = [](const std::string& s) { return s.empty() ? std::string("-") : s; };
  offer_cards::SetText(titleLabel, orDash(offer_cards::StorageTitle(sid)));
  offer_cards::SetText(descrLabel, orDash(offer_cards::StorageDescription(sid)));
  // The old price is the good's own price in storage and is only shown; a purchase charges
  // newPrice. A dash stands in where storage has none.
  const json::value* price = eng::json::find(data, "price");
  const json::value* gems = price ? eng::json::find(*price, "5") : nullptr;
  offer_cards::SetText(oldPriceLabel, gems ? std::to_string(eng::json::asInt(*gems)) : "-");
  if (!itemSprite) return;
  offer_cards::ShowItemPicture(itemSprite, sid);
  const eng::Vec2 native = itemSprite->nativeSize();
  const eng::Vec2 size = itemSprite->size();
  // The native size gives the true proportions; the current size serves when there is none. The
  // next line leaves when a side is zero, which would otherwise end up as a divisor.
  const eng::Vec2 from = native.x > 0 && native.y > 0 ? native : size;
  if (from.x <= 0 || from.y <= 0) return;
  // The longer side gets the fixed measure and the other follows in proportion: a 100 x 200
  // picture becomes kTallHeight high and half as wide, a 200 x 100 one kWideWidth wide and half as
  // high. A square takes the wide case.
  if (from.y > from.x)
    itemSprite->SetDimensions(from.x * kTallHeight / from.y, kTallHeight);
  else
    itemSprite->SetDimensions(kWideWidth, from.y * kWideWidth / from.x);
}

void SalesSetsDecorItem::BuyThisBonus() {
  eng::Handle<eng::GameObject> flyTemplate(buyedItem);
  const std::vector<std::pair<int, int>> goods{{sid, 1}};
  // The card sells exactly one piece, and its statistics path begins with the good's id, not the
  // offer's.
  sets_cards::Buy(buyPrice, goods, {std::to_string(sid), "buy", "5"},
                  [flyTemplate, goods] { sets_cards::FlyGoods(flyTemplate.get(), goods); });
}

void SalesSetsDecorItem::WarningStockWindow() { MakeFlyElement(sid); }

void SalesSetsDecorItem::MakeFlyElement(int sidFly) { sets_cards::FlyGoods(buyedItem, {{sidFly, 1}}); }

// ---- SalesSetsWindow ----

void SalesSetsWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("salesSetsContainer", salesSetsContainer);
  v.Field("salesSetsItem", salesSetsItem);
  v.Field("salesSetsDecorItem", salesSetsDecorItem);
  v.Field("pageButtonPrefab", pageButtonPrefab);
  v.Field("pageButtonGrid", pageButtonGrid);
  v.Field("center", center);
  v.Field("nextButton", nextButton);
  v.Field("prevButton", prevButton);
  v.Field("closeButton", closeButton);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("timerTitleLabel", timerTitleLabel);
  v.Field("timerLabel", timerLabel);
  v.Field("sharpScroll", sharpScroll);
  v.Field("decor", decor);
  v.Field("paginatorScr", paginatorScr);
  v.Field("containerStepX", containerStepX);
}

void SalesSetsWindow::Awake() {
  offer_cards::Bind(closeButton, [this] { CloseWindow(); });
  offer_cards::Bind(nextButton, [this] { ScrollNextStep(); });
  offer_cards::Bind(prevButton, [this] { ScrollPrevStep(); });
  // The first page uses the template button itself, so it is bound once here; BuildPages binds the
  // copies.
  if (eng::GameObject* first = pageButtonPrefab) offer_cards::Bind(first, [this, first] { ScrollToByGo(first); });
  // The templates stay hidden as models, and BuildPages switches on each copy it makes.
  for (eng::GameObject* t : {salesSetsContainer, salesSetsItem, salesSetsDecorItem})
    if (t) t->SetActive(false);
  eng::GameObject* strip = grid ? grid->parent() : nullptr;
  if (auto* view = strip ? strip->GetComponent<eng::ui::ScrollView>() : nullptr)
    view->onStoppedMoving.Add([this, view] {
      // Adding both positions gives the distance scrolled, whether the grid or the view around it
      // was moved.
      if (grid) UpdatePageNumber(grid->localPosition().x + view->gameObject()->localPosition().x);
    });
}

void SalesSetsWindow::BuildPages(int count, eng::GameObject* cardTemplate,
                                 const std::function<void(eng::GameObject*, int)>& fill) {
  // Rounds up: were kPerPage 4, 9 cards would make (9 + 3) / 4 = 3 pages, and no cards make none.
  const int pages = (count + kPerPage - 1) / kPerPage;
  for (int page = 0; page < pages; ++page) {
    if (!salesSetsContainer || !grid) break;
    eng::GameObject* container = eng::Instantiate(salesSetsContainer, grid.get());
    container->setName("Page" + std::to_string(page + 1));
    container->SetActive(true);
    containersTransform.push_back(container);
    objectsToClear.push_back(container);
    // The first page already has the template button, which Initialization puts into allButtons
    // beforehand. Copies start with the second page, so allButtons[i] belongs to
    // containersTransform[i].
    if (page > 0 && pageButtonPrefab && pageButtonGrid) {
      eng::GameObject* button = eng::Instantiate(pageButtonPrefab, pageButtonGrid);
      const std::string name = std::to_string(page + 1);
      button->setName(name);
      if (auto* label = button->GetComponentInChildren<eng::ui::Label>(true)) label->setText(name);
      // The template may still wear the colour and size of the current page from an earlier
      // showing, and its copy would inherit them.
      paintPageButton(button, eng::Color::white(), 1);
      offer_cards::Bind(button, [this, button] { ScrollToByGo(button); });
      objectsToClear.push_back(button);
      allButtons.push_back(button);
    }
    // k counts the cards across all pages: with 4 a page, the second page takes 4 to 7, cut short
    // at count.
    for (int k = page * kPerPage; k < std::min(count, (page + 1) * kPerPage); ++k) {
      if (!cardTemplate) break;
      eng::GameObject* card = eng::Instantiate(cardTemplate, container);
      card->setName("Card" + std::to_string(k + 1));
      card->SetActive(true);
      fill(card, k);
    }
    offer_cards::LayOut(container);
  }
}

void SalesSetsWindow::Initialization(const std::string& setId, const std::string& setType) {
  shownId = setId;
  shownType = setType;
  eng::GameObject* strip = grid ? grid->parent() : nullptr;
  // Position and clip offset go back to zero together, so the strip opens on its first page
  // however far it was scrolled before.
  if (strip) {
    strip->setLocalPosition({0, 0, 0});
    if (auto* panel = strip->GetComponent<eng::ui::Panel>()) panel->clipOffset = {0, 0};
  }
  // Clears here as well as in OnHidden, so a call while the window is open does not add its pages
  // to the old ones.
  ClearObjects();
  allButtons.clear();
  containersTransform.clear();
  openPage = 0;
  if (pageButtonPrefab) allButtons.push_back(pageButtonPrefab);
  // The former button may have gone with ClearObjects, and MakeCurrent would repaint it if the
  // pointer stayed.
  currentPageButton = nullptr;

  // A type other than "bulks" is treated as "sales".
  const bool sets = setType == "bulks";
  const json::value* section = App::GetJsonData(sets ? "bulks" : "sales");
  const json::value* entry = section ? eng::json::find(*section, setId) : nullptr;
  if (!entry) eng::log::error("SalesSetsWindow: no offer " + eng::log::cut(setId) + " in " + eng::log::cut(setType));
  data = entry ? *entry : json::value(json::object());

  offer_cards::SetText(descriptionLabel, Text(kDescriptionKey));
  offer_cards::SetText(timerTitleLabel, Text(kTimerTitleKey));

  SalesManager* sales = SalesManager::instance();
  SalesRecords* archive = sales->ArchiveOf(sets ? "bulks" : "sales");
  const std::shared_ptr<SalesItem>* record = archive ? archive->Find(setId) : nullptr;
  const std::int64_t start = record && *record ? (*record)->startTime : 0;
  // A start of 1,000,000 with 48 hours gives 1,172,800. The widening comes before the
  // multiplication, so a long duration does not overflow an int. Without a record the start is 0,
  // which lies in the past: the label shows zero and UpdateTimer soon closes the window.
  endTime = start + std::int64_t(eng::json::getInt(data, "duration")) * 3600;
  leftTime = endTime - setsNow();
  if (timerLabel) timerLabel->setAlignment(leftTime >= kCentredFrom ? eng::ui::Alignment::Center
                                                                      : eng::ui::Alignment::Left);
  ShowTime();

  const json::value* items = eng::json::find(data, "items");
  const int count = items && items->is_object() ? int(items->get_object().size()) : 0;
  // The cards follow the order in which "iorder" lists its keys, which boost::json preserves; the
  // values are not read.
  std::vector<std::string> order;
  if (const json::value* io = eng::json::find(data, "iorder"); io && io->is_object())
    for (const auto& [key, value] : io->get_object()) order.emplace_back(key);
  eng::GameObject* timerParent = timerLabel ? timerLabel->gameObject()->parent() : nullptr;

  offer_cards::SetText(titleLabel, Text(sets ? kSetsTitleKey : kSalesTitleKey));
  if (decor) decor->SetActive(sets);
  if (descriptionLabel) descriptionLabel->gameObject()->SetActive(sets);
  if (timerParent) timerParent->setLocalPosition(sets ? kSetsTimerAt : kSalesTimerAt);
  if (sets) {
    simpleSets = count;
    BuildPages(count, salesSetsItem, [&](eng::GameObject* card, int k) {
      if (std::size_t(k) >= order.size()) return;
      auto key = eng::json::parseInt64(order[std::size_t(k)]);
      if (auto* item = card->GetComponent<SalesSetsItem>())
        item->Initialization(key ? std::to_string(*key) : order[std::size_t(k)], setId);
    });
  } else {
    decorSets = count;
    BuildPages(count, salesSetsDecorItem, [&](eng::GameObject* card, int k) {
      if (std::size_t(k) >= order.size()) return;
      auto key = eng::json::parseInt64(order[std::size_t(k)]);
      // In a sale, "items" maps a good's id to its price in this offer, so a key has to be a
      // number to be of use as a good.
      if (!key) return;
      if (auto* item = card->GetComponent<SalesSetsDecorItem>())
        item->Initialization(setId, int(*key), eng::json::getInt(*items, order[std::size_t(k)]));
    });
  }

  MakeCurrent(pageButtonPrefab);
  offer_cards::LayOut(pageButtonGrid);
  offer_cards::LayOut(grid.get());
  UpdateArrows();

  // A timer left from an earlier call would count leftTime down as well, making the clock run at
  // double speed.
  StopCoroutine(timer_);
  timer_ = StartCoroutine(UpdateTimer(), "UpdateTimer");
  if (firstTime) {
    // Only the first showing sets the scroll up, a moment after the pages are built. Later
    // showings just look for the pages again, because the cards were rebuilt.
    Invoke("initScroll", 0.01, [this] { initScroll(); });
  } else if (sharpScroll) {
    sharpScroll->FindPages();
  }
  if (paginatorScr) paginatorScr->Initialization(allButtons);
  // Subscribes once per showing: OnHidden removes the subscription and resets timeSync_ to 0,
  // which lets the next showing subscribe again.
  if (!timeSync_) timeSync_ = UnixTime::OnServerTimeSync().Add({this, "RefreshTime"}, [this] { RefreshTime(); });
}

void SalesSetsWindow::initScroll() {
  firstTime = false;
  if (!sharpScroll) return;
  sharpScroll->InitializeScroll();
  sharpScroll->FindPages();
}

void SalesSetsWindow::ShowTime() {
  // A time already past is shown as zero and not as a negative number.
  offer_cards::SetText(timerLabel, TimeConverter::timeToDays(std::int32_t(std::max<std::int64_t>(leftTime, 0))));
}

// Counts by its own waits. RefreshTime may replace leftTime in between, and the loop then simply
// goes on from the new value.
eng::Routine SalesSetsWindow::UpdateTimer() {
  while (leftTime >= 1) {
    --leftTime;
    ShowTime();
    co_await eng::Wait(1);
  }
  // When the loop ends the clock stands at the end itself, where a global offer still qualifies.
  // One more second lets UpdateOffers find it over and drop it.
  co_await eng::Wait(1);
  SalesManager::instance()->UpdateOffers();
  CloseWindow();
}

// Works from the fixed endTime, so drift in the countdown is corrected; the label follows at the
// next tick.
void SalesSetsWindow::RefreshTime() { leftTime = endTime - setsNow(); }

void SalesSetsWindow::MakeCurrent(eng::GameObject* button) {
  // Resets the former button before the pointer moves on, or two pages would look current. Passing
  // the same button twice is harmless, since it is painted as current last.
  if (currentPageButton) paintPageButton(currentPageButton, eng::Color::white(), 1);
  currentPageButton = button;
  paintPageButton(currentPageButton, kCurrentColor, kCurrentScale);
}

// Takes an index from 0, while the paginator gets the page number from the button's name: index 2
// leads to button "3".
void SalesSetsWindow::UpdateButtonColor(int currentButton) {
  if (currentButton < 0 || std::size_t(currentButton) >= allButtons.size()) return;
  MakeCurrent(allButtons[std::size_t(currentButton)]);
  if (paginatorScr) paginatorScr->UpdateButtonScroll(pageNumberOf(currentPageButton));
}

// Without pages openPage is 0 and the last index is -1, so both arrows are hidden.
void SalesSetsWindow::UpdateArrows() {
  if (prevButton) prevButton->SetActive(openPage > 0);
  if (nextButton) nextButton->SetActive(openPage < pageCount() - 1);
}

void SalesSetsWindow::CenterOnPage(int page) {
  if (page < 0 || page >= pageCount()) return;
  eng::ui::CenterOnChild* centre = center ? center->GetComponent<eng::ui::CenterOnChild>() : nullptr;
  if (centre) centre->CenterOn(containersTransform[std::size_t(page)]);
}

void SalesSetsWindow::ScrollTo(int pageNumber) {
  // Set before the strip has moved, so another tap on an arrow during the movement counts on from
  // the target page.
  openPage = pageNumber;
  UpdateButtonColor(pageNumber);
  CenterOnPage(pageNumber);
}

void SalesSetsWindow::ScrollNextStep() {
  PlaySound(kArrowSound);
  // Stops at the last page and does not wrap round to the first.
  if (openPage + 1 < pageCount()) ScrollTo(openPage + 1);
  if (prevButton) prevButton->SetActive(true);
  if (nextButton && openPage >= pageCount() - 1) nextButton->SetActive(false);
}

void SalesSetsWindow::ScrollPrevStep() {
  PlaySound(kArrowSound);
  if (openPage > 0) ScrollTo(openPage - 1);
  if (nextButton) nextButton->SetActive(true);
  if (prevButton && openPage <= 0) prevButton->SetActive(false);
}

void SalesSetsWindow::ScrollToByGo(eng::GameObject* go) {
  PlaySound(kPageSound);
  const int number = pageNumberOf(go);
  // Button "3" opens index 2. A number outside 1 to pageCount(), such as the 0 of an unreadable
  // name, has no effect beyond the sound.
  if (number < 1 || number > pageCount()) return;
  MakeCurrent(go);
  openPage = number - 1;
  if (paginatorScr) paginatorScr->UpdateButtonScroll(number);
  UpdateArrows();
  CenterOnPage(openPage);
}

void SalesSetsWindow::UpdatePageNumber(float containerXPosition) {
  // Without pages or a positive step there is no index to work out. With a step of 800 and three
  // pages, x = -1590 gives 1.99 and so index 2, and x = -2500 gives 3.1, which is held at 2.
  if (pageCount() == 0 || containerStepX <= 0) return;
  // The strip comes to rest on a page give or take a hair, so the nearest page counts (the whole part
  // would name the page before when it stops a hair short); past the last page the last one.
  openPage = std::min(int(std::lround(std::fabs(containerXPosition / containerStepX))), pageCount() - 1);
  // Only buttons and arrows follow here; centring again would move the strip that has just come to
  // rest.
  UpdateButtonColor(openPage);
  UpdateArrows();
}

void SalesSetsWindow::OnShown() {
  PlaySound(kOpenSound);
  SwitchCamera(true);
  PopIn();
  Window::OnShown();
  AddToOpenWindows();
}

void SalesSetsWindow::OnHidden() {
  // Stopped first, so the countdown cannot go on to close a window that is already hidden.
  StopCoroutine(timer_);
  // The lists let go of their pointers before ClearObjects takes the pages and copied buttons
  // away.
  allButtons.clear();
  containersTransform.clear();
  currentPageButton = nullptr;
  eng::GameObject* go = gameObject();
  // A scale left below 1 would carry over to the next showing.
  if (go && go->localScale().x < 1) go->setLocalScale({1, 1, 1});
  Window::OnHidden();
  ClearObjects();
  RemoveFromOpenWindows();
  if (timeSync_) UnixTime::OnServerTimeSync().Remove(std::exchange(timeSync_, 0));
}

}  // namespace sky
