/*
 * Runs a shop window that sells storage items for one chosen currency. InitWindow must be called
 * to fill it: it picks the items priced in that currency, builds one row per item and subscribes
 * to Stock::OnUpdate, and each row subscribes too. A press on a row's button goes through the
 * window manager back to BuyItem, which checks the balance, moves the stock and reports the
 * purchase. Coin count and button states are then refreshed through those subscriptions, not by
 * BuyItem itself. Hiding the window drops the rows and its subscription, while the item list stays
 * cached for the same currency.
 */
#include "shop/unique_shop_window.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/locale.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "periphery/statistics_collector.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "shop/shop_look.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "ui/click_tip_on_collider.h"
#include "ui/interface_manager.h"
#include "ui/tabs.h"
#include "ui/window_manager.h"

namespace sky {

using namespace window_services;
namespace json = boost::json;

namespace {
// Base for the window's draw order: the blocker sits one below it, and the plates, texts and
// buttons are placed up to six above it.
constexpr int kUniqueShopWindowDepth = 130;

// Gives a pointer into the shared storage data, not a copy, or null when the data or the item is
// absent.
const json::value* Entry(const std::string& sid) {
  const json::value* storage = App::GetJsonData("storage");
  return storage ? eng::json::find(*storage, sid) : nullptr;
}
// A missing item and a missing key both give an empty string, so callers test only for emptiness.
std::string EntryText(const std::string& sid, std::string_view key) {
  const json::value* e = Entry(sid);
  const json::value* v = e ? eng::json::find(*e, key) : nullptr;
  return v ? eng::json::asString(*v) : std::string();
}
}  // namespace

// ---- Rows ----

void UniqueShopItem::Init(const std::string& sid, int cost, int currency) {
  costSid = currency;
  itemSid = sid;
  itemCost = cost;
  if (eng::ui::Sprite* s = priceSprite.get()) UI2DSpriteSetter::Instance().SetSpriteByID(s, std::to_string(currency));
  // Lowercased so that the comparison ignores case: "Decor" and "decor" both move the title.
  std::string type = EntryText(sid, "type");
  std::transform(type.begin(), type.end(), type.begin(), ::tolower);
  if (type == "decor" && itemTitle) itemTitle->gameObject()->setLocalPosition({13, 79, 0});
  if (itemCostLabel) itemCostLabel->setText(std::to_string(cost));
  if (itemTitle) itemTitle->setText(EntryText(sid, "title"));
  // Without a "countonmap" value maxCount keeps what it had; CheckUnitsCount treats 0 as no limit.
  if (const std::string limit = EntryText(sid, "countonmap"); !limit.empty())
    maxCount = eng::json::asInt(json::value(limit));
  if (eng::ui::Sprite* s = itemSprite.get()) UI2DSpriteSetter::Instance().SetSpriteByID(s, sid);
  CheckButtonState();
  // The callback holds a bare this, so OnDisable has to remove it. The token test keeps a repeated
  // Init from subscribing twice.
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add([this] { CheckButtonState(); });
}

// Runs from Init and again on each stock update. With no Stock the item counts as unaffordable; a
// balance equal to the cost is enough.
void UniqueShopItem::CheckButtonState() {
  Stock* stock = Stock::instance();
  buttonActive = stock && stock->GetMaterialCount(costSid) >= itemCost;
  const char* look = buttonActive ? "YellowBttnSliced" : "GreyBttnSliced";
  if (eng::ui::Sprite* s = buttonBack.get()) s->setSpriteName(look);
  // The button holds its own resting look besides the sprite's, so both are given the same name.
  if (auto* b = button ? button->GetComponent<eng::ui::Button>() : nullptr) b->normalSprite = look;
  if (auto* c = button ? button->GetComponent<eng::ui::WidgetCollider>() : nullptr) c->SetEnabled(buttonActive);
  if (eng::ui::Label* l = button ? button->GetComponentInChildren<eng::ui::Label>() : nullptr)
    l->setEffectColor(buttonActive ? eng::Color{165 / 255.f, 107 / 255.f, 0, 1} : eng::Color{137 / 255.f, 132 / 255.f, 123 / 255.f, 1});
  CheckUnitsCount();
}

// Applies the ownership limit. Units in the stock and units in the user's unitsCount are added:
// with maxCount 5, 2 in stock and 3 counted there, held is 5, the button is hidden and the label
// reads "5/5". With 4 held the button is shown, though CheckButtonState may still have greyed it.
void UniqueShopItem::CheckUnitsCount() {
  if (maxCount == 0) {
    if (unitsCount) unitsCount->setText("");
    return;
  }
  Stock* stock = Stock::instance();
  int held = stock ? stock->GetMaterialCount(eng::json::asInt(json::value(itemSid))) : 0;
  if (UserController* uc = UserController::instance())
    if (auto it = uc->unitsCount.find(itemSid); it != uc->unitsCount.end()) held += it->second;
  if (button) button->SetActive(held < maxCount);
  if (unitsCount) unitsCount->setText(std::to_string(held) + "/" + std::to_string(maxCount));
}

// The row holds no pointer to its window and finds it by name on each press; if it isn't found,
// the press does nothing.
void UniqueShopItem::BuyThisItem() {
  WindowManager* wm = WindowManager::instance();
  if (auto* shop = wm ? wm->GetTyped<UniqueShopWindow>("UniqueShopWindow") : nullptr)
    shop->BuyItem(itemSid, itemCost, gameObject());
}

void UniqueShopItem::OnDisable() {
  Stock::OnUpdate().Remove(stockToken_);
  // Zero marks the row as unsubscribed, which is what Init tests before subscribing.
  stockToken_ = 0;
}

// ---- Window ----

void UniqueShopWindow::Awake() {
  // A window whose rowsGrid is already set keeps its look; building again would double every node.
  if (!rowsGrid) BuildLook();
}

void UniqueShopWindow::BuildLook() {
  eng::GameObject* root = gameObject();
  shop_look::Blocker(root, kUniqueShopWindowDepth - 1);
  shop_look::Plate("Background", root, {0, 0, 0}, "WindowBg", 700, 1000, kUniqueShopWindowDepth);
  shop_look::Plate("TitleBar", root, {0, 470, 0}, "TitleBar", 460, 72, kUniqueShopWindowDepth + 2);
  windowTitle = shop_look::Text("Title", root, {0, 470, 0}, 440, 30, kUniqueShopWindowDepth + 4);
  priceSprite = shop_look::Plate("Currency", root, {-290, 390, 0}, "YellowBttnSliced", 48, 48, kUniqueShopWindowDepth + 4);
  coinsCount = shop_look::Text("Coins", root, {-200, 390, 0}, 140, 28, kUniqueShopWindowDepth + 4);
  coinsCount->setAlignment(eng::ui::Alignment::Left);
  eng::GameObject* big = shop_look::Node("BigSprite", root, {220, 370, 0});
  auto* picture = big->AddComponent<eng::ui::Texture>();
  picture->SetDimensions(160, 120);
  picture->setDepth(kUniqueShopWindowDepth + 2);
  bigSprite = picture;
  // The rows: four to a line in a list that scrolls up and down.
  eng::GameObject* list = shop_look::Node("List", root, {0, 0, 0});
  auto* clip = list->AddComponent<eng::ui::Panel>();
  clip->depth = kUniqueShopWindowDepth + 1;
  clip->clipping = eng::ui::Clipping::SoftClip;
  clip->SetClipRegion(0, -40, 690, 720);
  auto* sv = list->AddComponent<eng::ui::ScrollView>();
  sv->movement = eng::ui::Movement::Vertical;
  sv->restrictWithinPanel = true;
  // With cells 170 wide, four columns starting at -255 have their centres at -255, -85, 85 and
  // 255, so a line is centred in the list.
  rowsGrid = shop_look::Node("Grid", list, {-255, 190, 0});
  auto* grid = rowsGrid->AddComponent<eng::ui::Grid>();
  grid->maxPerLine = kColumns;
  grid->cellWidth = 170;
  grid->cellHeight = 260;
  eng::ui::Label* go = nullptr;
  goButton = shop_look::Button("GoButton", root, {0, -440, 0}, "GreenBttnSliced", 240, 70, kUniqueShopWindowDepth + 4, [this] { Go(); }, &go);
  goButtonLabel = go;
  shop_look::Button("CloseButton", root, {320, 470, 0}, "RedBttnSliced", 64, 64, kUniqueShopWindowDepth + 6, [this] { CloseWindow(); })
      ->GetComponentInChildren<eng::ui::Label>()
      ->setText("X");
}

// Collects the items whose "price" has an entry for this currency, sorted by "order". A missing
// order counts as 0, so orders 2, none and 1 come out as none, 1, 2.
std::vector<std::string> UniqueShopWindow::ItemsFor(int currency) {
  std::vector<std::pair<int, std::string>> found;
  const json::value* storage = App::GetJsonData("storage");
  if (const json::object* items = storage ? storage->if_object() : nullptr) {
    const std::string key = std::to_string(currency);
    for (const auto& [sid, entry] : *items) {
      const json::value* price = eng::json::find(entry, "price");
      if (!price || price->is_null() || (price->is_string() && price->as_string().empty())) continue;
      if (!eng::json::find(*price, key)) continue;
      const json::value* order = eng::json::find(entry, "order");
      found.emplace_back(order ? eng::json::asInt(*order) : 0, std::string(sid));
    }
  }
  // The stable sort keeps items of equal order in the sequence storage lists them.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (auto& [order, sid] : found) out.push_back(sid);
  return out;
}

void UniqueShopWindow::InitWindow(int currency, const std::string& shopName, const std::string& /*coinsName*/,
                                  WhereGo go, const std::string& bigSpriteName, const std::string& goButtonLabelText) {
  if (!goButtonLabelText.empty() && goButtonLabel) goButtonLabel->setText(Locale::e_(goButtonLabelText));
  // Must come before costSid is overwritten, since the comparison tells whether the cached list
  // still fits. Reopening with the same currency skips the scan of storage.
  if (currency != costSid) shopSids = ItemsFor(currency);
  costSid = currency;
  if (eng::ui::Sprite* s = priceSprite.get()) UI2DSpriteSetter::Instance().SetSpriteByID(s, std::to_string(currency));
  if (!shopName.empty() && windowTitle) windowTitle->setText(Locale::e_(shopName));
  whereGo = std::move(go);
  // With no destination given the go button is hidden.
  if (goButton) goButton->SetActive(static_cast<bool>(whereGo));
  // The name comes from the opener: it is looked up among the known pictures, never made a path.
  const std::string big = std::string(kBigSprites) + bigSpriteName;
  // The path is checked for validity before the lookup, and an empty name is ruled out first
  // because it would leave just the folder prefix.
  const bool shown = !bigSpriteName.empty() && eng::Resources::IsValidPath(big) && eng::Resources::Exists(big);
  if (eng::ui::Texture* t = bigSprite.get()) {
    if (shown) t->Load(big);
    // Shown only if the load really succeeded; otherwise the picture's node is switched off.
    t->gameObject()->SetActive(shown && t->loaded());
  }
  // Reads costSid, so it has to follow the assignment above.
  RefreshCoinsCount();
  ClearRows();
  ResetGrid();
  for (const std::string& sid : shopSids) {
    const json::value* e = Entry(sid);
    const json::value* price = e ? eng::json::find(*e, "price") : nullptr;
    const json::value* cost = price ? eng::json::find(*price, std::to_string(currency)) : nullptr;
    // The price is read again for each cached id; an id without a price in this currency gets no
    // row.
    if (!cost) continue;
    eng::GameObject* row = shop_look::Node("UniqueShopItem", rowsGrid.get(), {0, 0, 0});
    shop_look::Plate("Back", row, {0, 0, 0}, "PictureFrame", 160, 250, kUniqueShopWindowDepth + 1);
    // A press on the row tells what the item is.
    row->AddComponent<eng::ui::Widget>()->SetDimensions(160, 250);
    row->AddComponent<eng::ui::WidgetCollider>();
    // The tip is given the list node, the grid's parent, rather than the row itself.
    row->AddComponent<ClickTipOnCollider>()->Initialization(rowsGrid->parent(), eng::json::asInt(json::value(sid)), true, true);
    auto* item = row->AddComponent<UniqueShopItem>();
    item->itemTitle = shop_look::Text("Title", row, {0, 100, 0}, 150, 18, kUniqueShopWindowDepth + 4);
    item->itemSprite = shop_look::Plate("Picture", row, {0, 20, 0}, "PictureFrame", 108, 108, kUniqueShopWindowDepth + 2);
    item->unitsCount = shop_look::Text("Count", row, {0, -50, 0}, 150, 18, kUniqueShopWindowDepth + 4);
    eng::ui::Label* caption = nullptr;
    // The callback's bare item pointer holds because the button is a child of the row that carries
    // the component.
    item->button = shop_look::Button("BuyButton", row, {0, -95, 0}, "YellowBttnSliced", 140, 56, kUniqueShopWindowDepth + 4,
                                     [item] { item->BuyThisItem(); }, &caption);
    item->buttonBack = item->button->GetComponent<eng::ui::Sprite>();
    item->itemCostLabel = caption;
    item->priceSprite = shop_look::Plate("Currency", item->button.get(), {-55, 0, 0}, "YellowBttnSliced", 32, 32, kUniqueShopWindowDepth + 6);
    // Init comes after the widget fields are set: it skips the ones that are null, so an earlier
    // call would leave the row blank without any error.
    item->Init(sid, eng::json::asInt(*cost), currency);
    objectsToClear.push_back(row);
  }
  // The new rows all start at the grid's origin, and the reset above ran before they existed. This
  // later pass lays them out and returns the list to its start.
  Invoke("ResetGrid", 0.1, [this] { ResetGrid(); });
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add([this] { RefreshCoinsCount(); });
}

void UniqueShopWindow::ResetGrid() {
  if (eng::GameObject* g = rowsGrid.get()) {
    if (auto* grid = g->GetComponent<eng::ui::Grid>()) grid->Reposition();
    if (auto* sv = g->parent() ? g->parent()->GetComponent<eng::ui::ScrollView>() : nullptr) sv->ResetPosition();
  }
}

void UniqueShopWindow::ClearRows() {
  // Gone from the layout at once; destroyed at the frame's end.
  for (eng::GameObject* row : objectsToClear)
    if (row) row->SetActive(false);
  ClearObjects();
}

void UniqueShopWindow::FlyFromRow(int sid, eng::GameObject* row) {
  // The icon starts at the row's place and runs the flight coroutine itself. Its side depends on
  // x: -255 gives 1, while -100 and anything to the right give -1.
  CollectedItem* icon = CollectedItem::AtElement(sid, row);
  const int side = icon->gameObject()->position().x < -100 ? 1 : -1;
  icon->StartCoroutine(icon->boom(true, {}, 2.5f, side), "boom");
}

// Returns true only when the purchase went through. The balance is checked before anything
// changes; then the item is added, the cost taken, and statistics and quests are told.
bool UniqueShopWindow::BuyItem(const std::string& sid, int cost, eng::GameObject* row) {
  Stock* stock = Stock::instance();
  if (!stock) return false;
  // The grey row is not enough: a press that reaches here while short buys nothing.
  if (stock->GetMaterialCount(costSid) < cost) {
    eng::log::warning("UniqueShopWindow: " + std::to_string(cost) + " of " + std::to_string(costSid) +
                      " needed for " + sid + "; nothing bought");
    return false;
  }
  const int id = eng::json::asInt(json::value(sid));
  UserController* uc = UserController::instance();
  // The global flag needs both the treasure island state and an item that isn't a currency.
  const bool global = uc && uc->isTreasureIsland == 1 && !Stock::IsCurrency(id);
  stock->Add(id, 1, global);
  stock->Take(costSid, cost);
  // The statistics path reads item, "buy", currency: item "12" bought with currency 34 gives "12",
  // "buy", "34". An empty id is left out.
  std::vector<std::string> path;
  if (!sid.empty()) path.push_back(sid);
  path.push_back("buy");
  path.push_back(std::to_string(costSid));
  StatisticsCollector::instance()->AddToStat(StatisticType::Object, cost, path, 1, true);
  if (QuestManager* q = QuestManager::instance()) q->CheckAction("universalshop", "buy", sid, 1);
  parentTrans = row;
  FlyFromRow(id, row);
  return true;
}

void UniqueShopWindow::Go() {
  // The window closes before the callback runs, so whatever the callback opens comes after this
  // window's closing call.
  Window::CloseWindow();
  if (whereGo) whereGo();
}

void UniqueShopWindow::RefreshCoinsCount() {
  Stock* stock = Stock::instance();
  if (coinsCount) coinsCount->setText(std::to_string(stock ? stock->GetMaterialCount(costSid) : 0));
}

void UniqueShopWindow::OnShown() {
  PlaySound(kOpenSound);
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  PopIn();
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface();
  AddToOpenWindows();
}

void UniqueShopWindow::OnHidden() {
  if (eng::ui::Texture* t = bigSprite.get()) {
    t->Release();
    t->gameObject()->SetActive(false);
  }
  // Stops any scroll spring still running, so it doesn't carry on moving the list after the window
  // is hidden.
  if (eng::GameObject* g = rowsGrid.get())
    if (auto* sv = g->parent() ? g->parent()->GetComponent<eng::ui::ScrollView>() : nullptr) sv->DisableSpring();
  ClearRows();
  // A scale below 1, such as 0.6 from a pop-in cut short, is put back to full size.
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  // Has to precede the NoWindowOpen test, or this window would still count as open and the HUD
  // would stay off.
  RemoveFromOpenWindows();
  Stock::OnUpdate().Remove(stockToken_);
  // The zeroed token lets the next InitWindow subscribe again.
  stockToken_ = 0;
  if (NoWindowOpen()) HudOn();
}

}  // namespace sky
