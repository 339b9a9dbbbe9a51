/*
 * Sells small packs of goods, paid for from the player's stock. An opening records what was asked
 * for, switches the window on, copies the tile template once for each matching entry of the
 * configuration's "storage" section and then lays the tiles out by their number. Each tile reads
 * its price and goods from its entry and keeps them until its buy button charges and credits
 * Stock. The tiles live in objectsToClear, which both the next filling and the hiding of the
 * window empty. Showing, hiding and closing also keep the list of open windows, the HUD and the
 * camera in step, and there the order of calls matters.
 */
#include "offers/purchase_window.h"

#include <boost/json.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/material_sprite_manager.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "periphery/statistics_collector.h"
#include "progression/chest_bonus_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/click_tip_on_collider.h"
#include "ui/interface_manager.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "workers/worker_unit.h"
#include "world/island.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

// A null object is passed over, so a template may leave out optional parts without a test at each
// call.
void purchaseShow(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void purchaseLabelShow(eng::ui::Label* label, bool on) {
  if (label) label->gameObject()->SetActive(on);
}

void purchaseText(eng::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}

// The action is added to those the button has already, so a second call for the same object would
// make one click act twice. That is why the calls stand in Awake. An object without a Button gets
// one.
void purchaseClick(eng::GameObject* go, std::function<void()> action) {
  if (!go) return;
  auto* b = go->GetComponent<eng::ui::Button>();
  if (!b) b = go->AddComponent<eng::ui::Button>();
  b->onClick.Add(std::move(action));
}

// A whole number written as a JSON number or as its text; none for anything else.
std::optional<int> purchaseNumber(const json::value& v) {
  if (v.is_int64() || v.is_uint64() || v.is_double() || v.is_string()) {
    const std::optional<std::int64_t> n = v.is_string() ? eng::json::parseInt64(v.get_string()) : std::optional<std::int64_t>(eng::json::asInt64(v));
    // The range is tested before narrowing: the text "3000000000" parses as 64 bits but gives none
    // here, not a wrapped int.
    if (n && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max()) return int(*n);
  }
  return std::nullopt;
}

// The layout of the grid's frame for N tiles.
struct PurchaseLayout {
  bool scroll;
  eng::Rect panel;  // clip centre x, y and size
  // False just for an empty window; gridAt, background and body are then zero and must not be
  // applied.
  bool moveGrid;
  eng::ui::Pivot pivot;
  eng::Vec2 gridAt, background, body;
};

// One or two tiles share the narrow frame, three widen it, and from four on the row scrolls from
// its left end. Five or more go back to the narrow frame with a clip 450 wide, so n = 5 gives
// scroll on, clip centre (0, -100) and a backing of 619 by 332.
PurchaseLayout purchaseLayout(int n) {
  using eng::ui::Pivot;
  const eng::Rect wide{0, 21, 780, 582};
  if (n <= 0) return {false, wide, false, Pivot::Center, {}, {}, {}};
  if (n <= 2) return {false, wide, true, Pivot::Center, {0, -60}, {619, 332}, {570, 400}};
  if (n == 3) return {false, wide, true, Pivot::Center, {0, -60}, {855, 332}, {767, 400}};
  if (n == 4) return {true, wide, true, Pivot::Left, {-302, -62}, {1000, 332}, {884, 400}};
  return {true, {0, -100, 450, 582}, true, Pivot::Left, {-101, -62}, {619, 332}, {570, 400}};
}

}  // namespace

// ---- a pack tile

void PurchaseItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("searchButton", searchButton);
  v.Field("titleLabel", titleLabel);
  v.Field("priceLabel", priceLabel);
  v.Field("countLabel", countLabel);
  v.Field("buyButtonLabel", buyButtonLabel);
  v.Field("messageLabelTop", messageLabelTop);
  v.Field("messageLabelBottom", messageLabelBottom);
  v.Field("sprite", sprite);
  v.Field("buyButton", buyButton);
  v.Field("glowTemplate", glowTemplate);
}

// The handlers read the price and goods at the click, so they can be hooked up before
// Initialization has set them.
void PurchaseItem::Awake() {
  purchaseClick(buyButton, [this] { BuyItem(); });
  purchaseClick(searchButton, [this] { Search(); });
}

void PurchaseItem::Start() {
  purchaseText(buyButtonLabel, Text(kBuyKey));
  purchaseText(messageLabelTop, Text(kFillUpKey));
  purchaseText(messageLabelBottom, Text(kFullKey));
  if (sprite) sprite->MakePixelPerfect();
}

// No tile offers the search on a friend's island. Elsewhere four ids are left out, among them 164,
// the workers that BuyItem hands to BuyWorkers.
bool PurchaseItem::Searchable(int sid) {
  if (App* app = App::instance(); app && app->isFriendWorld) return false;
  return sid != Stock::FANTASY && sid != 164 && sid != 285 && sid != 2017;
}

// Sets the four values BuyItem works with, so it must run before the tile can be bought. An entry
// with "price" {"5": 20}, "out" 7 and "count" "10" gives priceWhat 5, priceCount 20, outSid 7,
// outCount 10 and the label "+10".
void PurchaseItem::Initialization(const json::value& entry, int sort, bool glow) {
  purchaseShow(glowTemplate, glow);
  SortOrder = sort;
  purchaseText(titleLabel, Text(eng::json::getString(entry, "title")));

  // A price that cannot be read costs one gem.
  priceWhat = Stock::GEMS;
  priceCount = 1;
  bool readable = false;
  const json::value* price = eng::json::find(entry, "price");
  // Just the first pair of "price" counts: its key is the item to pay with, its value the amount.
  if (const json::object* prices = price ? price->if_object() : nullptr; prices && !prices->empty()) {
    const auto what = eng::json::parseInt64(std::string_view(prices->begin()->key()));
    const auto count = purchaseNumber(prices->begin()->value());
    // Both halves must be readable before either is stored; otherwise a bad amount would leave the
    // new item beside the default count.
    if (what && count && *what > 0 && *what <= std::numeric_limits<int>::max()) {
      priceWhat = int(*what);
      priceCount = *count;
      readable = true;
    }
  }
  if (!readable)
    eng::log::warning("PurchaseItem: " + eng::log::cut(eng::json::getString(entry, "title")) +
                      " has no readable price; it costs 1 gem");

  const json::value* out = eng::json::find(entry, "out");
  outSid = out ? purchaseNumber(*out).value_or(0) : 0;

  // The label's parent is hidden with it, so a fill-up tile shows no empty count frame.
  eng::GameObject* countBox = countLabel && countLabel->gameObject() ? countLabel->gameObject()->parent() : nullptr;
  const json::value* count = eng::json::find(entry, "count");
  // A fill-up pack is marked by a "count" that is present and an empty text. A missing "count" is
  // no fill-up; it takes the other branch and sells 0.
  const bool fillUp = count && count->is_string() && count->get_string().empty();
  // The tile is first put into its buyable state; the full case below then changes the button and
  // the lower message.
  purchaseLabelShow(messageLabelTop, fillUp);
  purchaseLabelShow(messageLabelBottom, false);
  purchaseShow(buyButton, true);
  if (fillUp) {
    Stock* stock = Stock::instance();
    const int energy = stock ? stock->GetMaterialCount(Stock::FANTASY) : 0;
    const int cap = stock ? stock->efirLimit() : 0;
    purchaseShow(countBox, false);
    if (energy < cap) {
      // Worked out when the tile is filled: with 30 energy and a limit of 50 the pack holds 20.
      outCount = cap - energy;
    } else {
      // Energy at or over the limit ends here, and so does a game without a Stock, where both
      // numbers are 0. The "full" message takes the button's place.
      outCount = 0;
      purchaseShow(buyButton, false);
      purchaseLabelShow(messageLabelBottom, true);
    }
  } else {
    outCount = count ? purchaseNumber(*count).value_or(0) : 0;
    purchaseShow(countBox, true);
    purchaseText(countLabel, "+" + std::to_string(outCount));
  }

  purchaseText(priceLabel, std::to_string(priceCount));
  if (sprite) {
    const std::string preview = eng::json::getString(entry, "preview");
    MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
    if (const SpriteAsset* s = sprites ? sprites->GetSpriteByNameFull(preview) : nullptr)
      s->ApplyTo(*sprite);
    else
      eng::log::warning("PurchaseItem: no picture " + eng::log::cut(preview));
    if (auto* tip = sprite->GetComponent<ClickTipOnCollider>()) {
      PurchaseWindow* w = PurchaseWindow::instance();
      // The grid's parent is the scrolling object, the same one Layout clips and resets.
      eng::GameObject* scroll = w && w->grid ? w->grid->parent() : nullptr;
      tip->Initialization(scroll, outSid, true, true);
    }
  }
  purchaseShow(searchButton, Searchable(outSid));
}

// Item 2760 is looked up under 2753; other ids are searched as they are.
void PurchaseItem::Search() { Helper::ItemDoubleHelp(std::to_string(outSid == 2760 ? 2753 : outSid)); }

// The window's instance can be the stand-by without a game object, so the tile itself is the last
// resort.
eng::GameObject* PurchaseItem::FlyOrigin() const {
  if (WindowManager* wm = WindowManager::instance()) {
    auto it = wm->windowsInRoot.find("ClickerNotificationWindow");
    if (it != wm->windowsInRoot.end() && it->second) return it->second->gameObject();
  }
  PurchaseWindow* w = PurchaseWindow::instance();
  return w && w->gameObject() ? w->gameObject() : gameObject();
}

void PurchaseItem::MakeFly(int sid, eng::GameObject* origin) { ChestBonusWindow::MakeFly(sid, origin); }

// Nothing is taken or added before the price check has passed. Ordinary goods are paid for here;
// workers leave early because BuyWorkers takes the price itself once they stand on the island.
void PurchaseItem::BuyItem() {
  Stock* stock = Stock::instance();
  if (!stock) return;
  if (!stock->CheckMaterial(priceWhat, priceCount)) {
    BankWindowSpecial::Show("Gems");
    return;
  }
  if (outSid == 164) {
    BuyWorkers();
    return;
  }
  // The limit holds for the icons alone: a pack of 100 flies 30 icons, and the stock still gets
  // 100.
  for (int i = 0; i < std::min(outCount, kMaxFlyingIcons); ++i) MakeFly(outSid, FlyOrigin());
  stock->Take(priceWhat, priceCount);
  stock->Add(outSid, outCount, false);
  if (StatisticsCollector* stats = StatisticsCollector::instance())
    stats->AddToStat(StatisticType::Object, priceCount, {std::to_string(outSid), "buy", std::to_string(priceWhat)},
                     outCount, true);
  if (App* app = App::instance(); app && app->isFriendWorld)
    if (TopPanel* top = TopPanel::instance()) top->UpdateFreeGuestActions();
}

// Places the workers first and takes the price last, so a failure to find the place or to make the
// first worker returns with the price untaken.
void PurchaseItem::BuyWorkers() {
  // The new workers stand in front of the island's main character.
  eng::GameObject* prince = eng::FindObject("Prince");
  Replace* anchor = prince ? prince->GetComponentInChildren<Replace>(true) : nullptr;
  Unit* anchorUnit = anchor ? anchor->GetComponent<Unit>() : nullptr;
  Island* island = anchor ? anchor->unitIsland.get() : nullptr;
  // The anchor gives the grid position, its Unit the size to keep clear of, and its island the
  // owner of the new units; without all three nobody can be placed.
  if (!anchor || !anchorUnit || !island) {
    eng::log::error("PurchaseWindow: no \"Prince\" on the island; " + std::to_string(outCount) +
                    " workers not bought");
    return;
  }
  Stock* stock = Stock::instance();
  UserController* uc = UserController::instance();
  int made = 0;
  for (int i = 0; i < outCount; ++i) {
    Unit* worker = WorkerUnit::MakeBeside(island, anchor->positionInGrid, anchorUnit->lengthXwidth(), i);
    // The first worker that cannot be made ends the loop; those made before it stay.
    if (!worker) break;
    ++made;
    if (uc) uc->BuyUnit(worker->gameObject());
    // Credited one at a time, so the stock's number of workers grows with the units really placed.
    stock->Add(164, 1, false);
    MakeFly(164, FlyOrigin());
  }
  // Nothing made (no worker template) costs nothing.
  if (made == 0 && outCount > 0) return;
  stock->Take(priceWhat, priceCount);
  if (TopPanel* top = TopPanel::instance()) top->Refresh();
}

// ---- the window

eng::Event<const std::string&>& PurchaseWindow::ValuesNotEnough() {
  // Made at the first call and kept for the whole run, so listeners can subscribe before any
  // window exists.
  static eng::Event<const std::string&> e;
  return e;
}

// Never returns null, but the stand-by has no game object: code that needs a visible window has to
// test gameObject(), as Initialization and FlyOrigin do.
PurchaseWindow* PurchaseWindow::instance() {
  if (WindowManager* wm = WindowManager::instance())
    if (PurchaseWindow* w = wm->purchaseWindow()) return w;
  return &eng::Lazy<PurchaseWindow>::Get();
}

void PurchaseWindow::ForgetOpenings() {
  lastView.clear();
  lastTitle.clear();
  lastSource.clear();
  opened = 0;
}

void PurchaseWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("purchaseItem", purchaseItem);
  v.Field("titleWindowLabel", titleWindowLabel);
  v.Field("descrFurryLabel", descrFurryLabel);
  v.Field("background", background);
  v.Field("bodySprite", bodySprite);
  v.Field("closeButton", closeButton);
}

// The template tile is switched off so that just its copies are seen. The places of the backing
// and the title are read here, before Layout first moves them, because the "furry" view puts them
// back.
void PurchaseWindow::Awake() {
  purchaseShow(purchaseItem, false);
  purchaseClick(closeButton, [this] { CloseWindow(); });
  if (background) backgroundAt_ = background->gameObject()->localPosition();
  if (titleWindowLabel) titleAt_ = titleWindowLabel->gameObject()->localPosition();
}

void PurchaseWindow::Initialization(const std::string& view, const std::string& windowTitle,
                                    const std::string& sourceSid) {
  // Recorded before the test for a game object, so the stand-by keeps its records too.
  lastView = view;
  lastTitle = windowTitle;
  lastSource = sourceSid;
  ++opened;
  // The stand-by of a scene without the window only keeps the records.
  if (!gameObject()) return;
  // A window that is already shown is not switched on again; it is just filled anew.
  if (!isShown()) gameObject()->SetActive(true);
  Fill(view, windowTitle, sourceSid);
}

void PurchaseWindow::Fill(const std::string& view, const std::string& windowTitle, const std::string& sourceSid) {
  // The tiles of the last showing leave the grid at once (destroyed at the frame's end).
  for (eng::GameObject* go : objectsToClear)
    if (go) go->SetActive(false);
  // Empties the list before new tiles are pushed, as tileCount() reads its size.
  ClearObjects();
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface({});
  purchaseText(titleWindowLabel, windowTitle);

  data = App::GetJsonData("storage");
  const json::object* storage = data ? data->if_object() : nullptr;
  std::string glowing;
  // The source item's first "require" key becomes the glowing id: {"7": 2, "9": 1} makes the pack
  // whose "out" is 7 glow. Without a source, or without requirements, nothing glows.
  if (!sourceSid.empty() && storage) {
    const json::value* source = eng::json::find(*data, sourceSid);
    const json::value* require = source ? eng::json::find(*source, "require") : nullptr;
    if (const json::object* r = require ? require->if_object() : nullptr; r && !r->empty())
      glowing = std::string(r->begin()->key());
  }

  int n = 0;
  if (storage && purchaseItem && grid) {
    for (const auto& [key, entry] : *storage) {
      // The packs of every view carry the type "Energy"; "view" tells them apart. An entry without
      // "view" or "visible" is left out.
      if (eng::json::getString(entry, "type") != "Energy") continue;
      const json::value* v = eng::json::find(entry, "view");
      const json::value* visible = eng::json::find(entry, "visible");
      if (!v || eng::json::asString(*v) != view || !visible || eng::json::asString(*visible) != "1") continue;
      eng::GameObject* go = eng::Instantiate(purchaseItem, grid.get());
      // The template was switched off in Awake, so its copy is switched on here.
      go->SetActive(true);
      go->setName("Pack" + std::string(key));
      objectsToClear.push_back(go);
      const json::value* out = eng::json::find(entry, "out");
      const bool glow = !glowing.empty() && out && eng::json::asString(*out) == glowing;
      const int order = eng::json::getInt(entry, "order");
      // Adding the tiles made so far separates equal orders: three entries of order 0 get 0, 1 and
      // 2. The glowing pack gets -1, below any order from 0 up.
      if (auto* item = go->GetComponent<PurchaseItem>()) item->Initialization(entry, glow ? -1 : order + n, glow);
      ++n;
    }
  } else if (!storage) {
    // Logged, but the method goes on, so the frame is still laid out for no tiles.
    eng::log::error("PurchaseWindow: the configuration has no \"storage\"");
  }
  if (view == "Energy") ValuesNotEnough()("Energy");
  Layout(n, view, !sourceSid.empty());
}

// Sorting is asked for when the window was opened for a source item; otherwise the tiles stay in
// the order of the configuration. The grid, its parent and their components may each be missing,
// and then their step is skipped.
void PurchaseWindow::Layout(int n, const std::string& view, bool sort) {
  const PurchaseLayout l = purchaseLayout(n);
  eng::GameObject* g = grid.get();
  eng::GameObject* scroll = g ? g->parent() : nullptr;
  auto* panel = scroll ? scroll->GetComponent<eng::ui::Panel>() : nullptr;
  auto* scrollView = scroll ? scroll->GetComponent<eng::ui::ScrollView>() : nullptr;
  auto* layout = g ? g->GetComponent<eng::ui::Grid>() : nullptr;
  if (scrollView) scrollView->SetEnabled(l.scroll);
  if (panel) panel->SetClipRegion(l.panel.x, l.panel.y, l.panel.width, l.panel.height);
  // With no tiles the grid's place and the sizes of the backing stay as the last filling left
  // them.
  if (l.moveGrid) {
    if (layout) layout->pivot = l.pivot;
    if (g) g->setLocalPosition({l.gridAt.x, l.gridAt.y, 0});
    if (background) background->SetDimensions(l.background.x, l.background.y);
    if (bodySprite) bodySprite->SetDimensions(l.body.x, l.body.y);
  }
  // The workers' view keeps the template's places with its description; every other view moves the
  // backing and the title up into the description's room.
  const bool furry = view == "furry";
  purchaseLabelShow(descrFurryLabel, furry);
  if (furry) purchaseText(descrFurryLabel, Text(kFurryDescriptionKey));
  if (background)
    background->gameObject()->setLocalPosition(furry ? backgroundAt_ : eng::Vec3{0, -73, 0});
  if (titleWindowLabel)
    titleWindowLabel->gameObject()->setLocalPosition(furry ? titleAt_ : eng::Vec3{0, 151.8f, 0});
  // Done after the sizes above are set, so that the touch area matches the backing just resized.
  if (background)
    if (auto* c = background->GetComponent<eng::ui::WidgetCollider>()) c->size = background->size();

  if (layout) {
    if (sort)
      layout->SortBy([](eng::GameObject* a, eng::GameObject* b) { return Helper::SortUIGrid(a, b) < 0; });
    else
      layout->sorting = eng::ui::Sorting::None;
    layout->Reposition();
  }
  // Takes back any scrolling of the last showing; both the object's place and the clip offset have
  // to return to zero, or the new tiles would start shifted.
  if (scroll) scroll->setLocalPosition({0, 0, 0});
  if (panel) panel->clipOffset = {0, 0};
  if (layout) layout->repositionNow = true;
}

// Runs beside the opening and holds the camera after a short delay; CloseWindow releases it.
eng::Routine PurchaseWindow::FreezeCamera() {
  co_await eng::Wait(kCameraFreezeDelay);
  SwitchCamera(true);
}

void PurchaseWindow::OnShown() {
  StartCoroutine(FreezeCamera(), "freeze");
  PlaySound(kOpenSound);
  PopIn();
  // Asked before AddToOpenWindows, or this window would count itself and the first-window steps
  // would never run.
  if (NoWindowOpen()) {
    Window::OnShown();
    if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOnInterface({"coins"});
  }
  AddToOpenWindows();
  if (gameObject()) gameObject()->setLocalPosition({0, 61, 0});
}

void PurchaseWindow::OnHidden() {
  // A window hidden while still scaled below 1 would otherwise come back shrunken.
  if (eng::GameObject* go = gameObject(); go && go->localScale().x < 1) go->setLocalScale({1, 1, 1});
  ClearObjects();
  // Must come before the look at openWindows, so that the front entry found below is another
  // window.
  RemoveFromOpenWindows();
  WindowManager* wm = WindowManager::instance();
  eng::GameObject* first = wm && !wm->openWindows.empty() ? wm->openWindows.front().get() : nullptr;
  InterfaceManager* im = InterfaceManager::instance();
  App* app = App::instance();
  // With another window open, its type decides which HUD parts show and whether the fade is
  // lifted: "InstantaneousWindow" gets three parts, the others just the coins, and
  // "OpenZoneWindow" keeps its fade. With none left the HUD returns, unless the game is in replace
  // mode.
  if (first) {
    if (im) {
      if (first->GetComponent<Window>() && first->GetComponent<Window>()->TypeName() == std::string("InstantaneousWindow"))
        im->SwitchOnInterface({"coins", "exp", "furry"});
      else
        im->SwitchOnInterface({"coins"});
    }
    const Window* w = first->GetComponent<Window>();
    if (!(w && w->TypeName() == std::string("OpenZoneWindow")) && app) app->EnableDisableFade(false);
  } else if (!app || !app->replaceMode) {
    HudOn();
  }
}

void PurchaseWindow::CloseWindow() {
  PlaySound(kCloseSound);
  if (gameObject()) gameObject()->SetActive(false);
  // Taken off the list before NoWindowOpen is asked; the HUD and the camera come back when this
  // was the last window.
  RemoveFromOpenWindows();
  if (NoWindowOpen()) {
    App* app = App::instance();
    if (!app || !app->replaceMode) HudOn();
    SwitchCamera(false);
  }
  // Raised last, so listeners find the window hidden and the list of open windows up to date.
  CloseWindowEvent(this);
}

}  // namespace sky
