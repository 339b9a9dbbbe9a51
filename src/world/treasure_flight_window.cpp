/*
 * Shows the price of a flight to one land and starts that flight. Initialization reads the land's
 * record from "storage", turns its "charge" into the need map and one row per item, and subscribes
 * to stock updates, so it has to run before Click has a price to work with. CheckButtonColor
 * compares need with the stock, and its result decides what Click does. Click takes the price and
 * hands the travel to TravelWindow::StartTravel. Separately, TreasureWindowStart runs a one-time
 * help routine guarded by a stored preference.
 */
#include "world/treasure_flight_window.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/panel.h"
#include "engine/ui/grid.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "shop/construction_item.h"
#include "stock/stock.h"
#include "ui/simple_window.h"
#include "ui/territory_help_window.h"
#include "ui/window_manager.h"
#include "world/travel_window.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {
TravelWindow* travelMap() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<TravelWindow>(TravelWindow::kTemplateName) : nullptr;
}
}  // namespace

eng::Event<>& TreasureFlightWindow::InactiveButtonClick() {
  static eng::Event<> e;
  return e;
}

void TreasureFlightWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("descriptionLabel", descriptionLabel);
  v.Field("flyButton", flyButton);
  v.Field("flyButtonLabel", flyButtonLabel);
  v.Field("flyButtonSprite", flyButtonSprite);
  v.Field("closeButton", closeButton);
  v.Field("scrollView", scrollView);
}

// A template object without a Button component gets one here, so either object only has to exist
// to become clickable; a missing one is skipped.
void TreasureFlightWindow::Awake() {
  for (auto [go, fn] : {std::pair<eng::GameObject*, std::function<void()>>{flyButton, [this] { Click(); }},
                        std::pair<eng::GameObject*, std::function<void()>>{closeButton, [this] { CloseWindow(); }}}) {
    if (!go) continue;
    auto* button = go->GetComponent<eng::ui::Button>();
    if (!button) button = go->AddComponent<eng::ui::Button>();
    button->onClick.Add(fn);
  }
}

void TreasureFlightWindow::Start() {
  if (flyButtonLabel) flyButtonLabel->setText(Text("flash:1382952380219"));
}

// Rows and need are rebuilt from scratch on each call, so the window can be reused for another
// land. A land without a record gets empty texts and an empty need.
void TreasureFlightWindow::Initialization(int land) {
  if (TravelWindow* map = travelMap()) map->StopStars();
  sid = land;
  const json::value* storage = App::GetJsonData("storage");
  const json::value* data = storage ? eng::json::find(*storage, std::to_string(land)) : nullptr;
  enoughToOpen = true;
  if (flyButton) flyButton->SetActive(true);
  if (titleLabel) titleLabel->setText(data ? Text(eng::json::getString(*data, "title")) : std::string());
  if (descriptionLabel) descriptionLabel->setText(data ? Text(eng::json::getString(*data, "description")) : std::string());
  ClearObjects();
  need.clear();
  Stock* stock = Stock::instance();
  const json::value* charge = data ? eng::json::find(*data, "charge") : nullptr;
  int row = 0;
  const int rows = charge && charge->is_object() ? int(charge->as_object().size()) : 0;
  eng::GameObject* parent = grid ? grid.get() : gameObject();
  if (charge && charge->is_object())
    for (const auto& kv : charge->as_object()) {
      const auto id = eng::json::parseInt64(kv.key());
      const auto count = eng::json::parseInt64(eng::json::asString(kv.value()));
      // An entry whose key or count does not parse as an integer is logged and left out, so it
      // gets no row and adds nothing to need.
      if (!id || !count) {
        eng::log::error("TreasureFlightWindow: the charge " + eng::log::cut(kv.key()) + " of land " +
                        std::to_string(land) + " is not an item with a count");
        continue;
      }
      need[int(*id)] = int(*count);
      const int have = stock && stock->CheckMaterial(int(*id)) ? stock->GetMaterialCount(int(*id)) : 0;
      const bool enough = stock && stock->CheckMaterial(int(*id), int(*count));
      ConstructionItem* item = ConstructionItem::Create(parent);
      eng::GameObject* go = item->gameObject();
      // Centres the rows around 0 at a spacing of 150: three rows stand at -150, 0 and 150.
      go->setLocalPosition({(float(row) - float(rows - 1) / 2) * 150, 0, 0});  // the grid, when there is one, lays them out
      item->Initialization(int(*id), std::to_string(have) + "/" + std::to_string(*count), int(*count), enough, 0, 0);
      objectsToClear.push_back(go);
      ++row;
    }
  LayOutRows(row);
  CheckButtonColor();
  // The token keeps a second Initialization while the window is shown from subscribing twice. The
  // callback holds a handle instead of a bare pointer, so it does nothing once the window is gone.
  if (!stockToken_) stockToken_ = Stock::OnUpdate().Add([h = eng::Handle<TreasureFlightWindow>(this)] {
    if (h) h->CheckButtonColor();
  });
}

void TreasureFlightWindow::LayOutRows(int rows) {
  const bool scrolls = rows > kMaxRowsWithoutScroll;
  if (eng::ui::Panel* panel = scrollView ? scrollView->GetComponent<eng::ui::Panel>() : nullptr) panel->clipOffset = {0, 0};
  if (auto* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) {
    g->pivot = scrolls ? eng::ui::Pivot::Left : eng::ui::Pivot::Center;
    const eng::ui::Panel* panel = scrollView ? scrollView->GetComponent<eng::ui::Panel>() : nullptr;
    // A scrolling row starts half a cell inside the left edge of the clip area: with a clip width
    // of 600 and cells of 150, the grid moves to -300 + 75 = -225. Four rows or fewer keep it at
    // 0.
    grid->setLocalPosition({scrolls && panel ? -panel->clipSize.x / 2 + g->cellWidth / 2 : 0, 0, 0});
    g->Reposition();
  }
  if (auto* scroll = scrollView ? scrollView->GetComponent<eng::ui::ScrollView>() : nullptr) {
    scroll->SetEnabled(scrolls);
    scroll->ResetPosition();
  }
}

// Runs at the end of Initialization and again on each stock update, so sprite, font and
// upgradeBttnActive follow the stock while the window is open.
void TreasureFlightWindow::CheckButtonColor() {
  Stock* stock = Stock::instance();
  const bool enough = stock && stock->CheckMaterial(need);
  enoughToOpen = enough;
  // The atlas's yellow and grey buttons stand for "YellowBttn65" and "GreyBttn65" until that art exists.
  if (flyButtonSprite) flyButtonSprite->setSpriteName(enough ? "YellowBttnSliced" : "GreyBttnSliced");
  upgradeBttnActive = enough;
  SetFontToLabel(flyButtonLabel, enough ? normFont : greyFont);
}

void TreasureFlightWindow::Click() {
  PlaySound(kCloseSound);
  if (!upgradeBttnActive) {
    InactiveButtonClick().Invoke();
    return;
  }
  Stock* stock = Stock::instance();
  // upgradeBttnActive dates from the last CheckButtonColor, so the stock is asked again just
  // before paying. A null stock also ends in the return below, which is why TakeAll can use the
  // pointer unchecked.
  enoughToOpen = stock && stock->CheckMaterial(need);
  if (!enoughToOpen) {
    WindowManager* wm = WindowManager::instance();
    if (SimpleWindow* simple = wm ? wm->simpleWindow() : nullptr) {
      simple->gameObject()->SetActive(true);
      simple->Initialization(Text("flash:1382952380330"), Text("flash:1449658476215"), "", false, "");
    }
    return;
  }
  const std::string land = std::to_string(sid);
  // The land must have a scene before the price is taken.
  if (!TravelWindow::IsKnownLand(land)) {
    eng::log::error("TreasureFlightWindow: land '" + eng::log::cut(land) +
                    "' has no scene in this build; nothing is paid");
    return;
  }
  stock->TakeAll(need);
  const std::map<int, int> paid = need;
  gameObject()->SetActive(false);
  TravelStart start;
  start.listLoading = false;
  start.paid = paid;
  // False means no travel began, so the price goes back here; for a travel that did begin,
  // start.paid carries the amount to return.
  if (!TravelWindow::StartTravel(land, start)) stock->AddAll(paid);
}

void TreasureFlightWindow::OnShown() {
  PlaySound(kOpenSound);
  AddToOpenWindows();
}

// Undoes what Initialization set up. Zeroing the token lets the next Initialization subscribe
// again, and the map's stars, stopped there, start once more.
void TreasureFlightWindow::OnHidden() {
  if (stockToken_) {
    Stock::OnUpdate().Remove(stockToken_);
    stockToken_ = 0;
  }
  ClearObjects();
  RemoveFromOpenWindows();
  if (TravelWindow* map = travelMap()) map->StartStars();
}

void TreasureWindowStart::Start() { StartCoroutine(Run(), "TreasureWindowStart"); }

eng::Routine TreasureWindowStart::Run() {
  if (eng::Prefs::GetInt("TreasureFirstTime", 0) == 1) co_return;
  co_await eng::Wait(5.0);
  auto anyOpen = [] { return NoWindowOpen(); };
  // Despite its name, anyOpen is true when no window is open, so the help waits until the screen
  // is free.
  co_await eng::Until(anyOpen);
  if (eng::SceneManager::ActiveSceneName() != "3139") {
    WindowManager* wm = WindowManager::instance();
    if (TerritoryHelpWindow* help = wm ? wm->territoryHelpWindow() : nullptr) {
      help->gameObject()->SetActive(true);
      help->Init("");
    }
  }
  // Written only after both waits, so a run cut short before this point leaves the help due at the
  // next start. Scene "3139" sets it too, without showing the help.
  eng::Prefs::SetInt("TreasureFirstTime", 1);
  eng::Prefs::Save();
}

}  // namespace sky
