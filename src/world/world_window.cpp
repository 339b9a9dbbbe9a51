/*
 * Fills a window with one row per land that sells the requested item, sizes it to the row count,
 * and turns a tap on a row into a flight or a refusal. Open finds the scene's window and refills
 * it on every call; the rows are copies of one inactive template, tracked in objectsToClear so
 * that a refill or a hide can drop them. Layout then runs as a coroutine over the new rows. A row
 * keeps only its land id, and everything else about the land is looked up from storage by it.
 */
#include "world/world_window.h"

#include <boost/json.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "engine/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "stock/stock_widgets.h"
#include "ui/window_manager.h"
#include "world/territory_manager.h"
#include "world/travel_art.h"
#include "world/travel_window.h"

namespace sky {
namespace json = boost::json;
using namespace window_services;

namespace {

// Closes the list, then leads the player to the building land LAND requires.
void LeadToBuilding(const std::string& land) {
  WindowManager* wm = WindowManager::instance();
  // Reached both from a refused tap and from GoToSearchNeeded, so the list may already be hidden
  // by now; only a shown one is closed.
  if (auto* list = wm ? wm->GetTyped<WorldWindow>(WorldWindow::kTemplateName) : nullptr; list && list->isShown())
    list->CloseWindow();
  GoToRequiredBuilding(StorageEntry(land));
}

}  // namespace

// ---- WorldWindow ----

WorldWindow* WorldWindow::Open(const std::string& sid, const std::string& group) {
  WindowManager* wm = WindowManager::instance();
  auto* window = wm ? wm->GetTyped<WorldWindow>(kTemplateName) : nullptr;
  if (!window) return nullptr;
  window->gameObject()->SetActive(true);
  window->Initialization(sid, group);
  return window;
}

void WorldWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("backSprite", backSprite);
  v.Field("worldItem", worldItem);
  v.Field("scrollView", scrollView);
  v.Field("closeButton", closeButton);
}

void WorldWindow::Awake() {
  EnsureLandArt();
  BindClick(closeButton, [this] { CloseWindow(); });
  if (worldItem) worldItem->SetActive(false);
}

void WorldWindow::Start() {
  if (titleLabel) titleLabel->setText(Text("flash:1415791943192"));
}

void WorldWindow::Initialization(const std::string& sid, const std::string& group) {
  // An empty result is not remembered: the next filling asks again.
  if (worlds.empty()) worlds = TerritoryManager::Instance()->FindWorlds();
  // A list left scrolled by an earlier filling would open part-way along, so the clip offset and
  // the x position return to 0; y stays as the template placed it.
  if (auto* panel = scrollView ? scrollView->GetComponent<eng::ui::Panel>() : nullptr) panel->clipOffset = {0, 0};
  if (scrollView) scrollView->setLocalPosition({0, scrollView->localPosition().y, 0});
  ClearRows();
  itemsCount = 0;
  eng::GameObject* parent = grid ? grid.get() : gameObject();
  for (const std::string& land : TerritoryManager::WorldsSelling(App::GetJsonData("storage"), worlds, sid, group)) {
    if (!worldItem) break;
    eng::GameObject* row = eng::Instantiate(worldItem, parent);
    row->SetActive(true);
    row->setName(land);
    const json::value* record = StorageEntry(land);
    // A land without a storage record still gets a row, titled with its bare id.
    if (auto* item = row->GetComponent<WorldItem>())
      item->Initialization(record ? Text(eng::json::getString(*record, "title")) : land, land);
    objectsToClear.push_back(row);
    ++itemsCount;
  }
  const auto [w, h] = TerritoryManager::WorldWindowSize(itemsCount);
  if (backSprite) backSprite->SetDimensions(w, h);
  // Positions count from the window's centre: at 600 by 400 the button lands at (288, 188), 12
  // inside the corner.
  if (closeButton) closeButton->setLocalPosition({w / 2 - 12, h / 2 - 12, 0});
  StartCoroutine(Layout(), "Layout");
}

eng::Routine WorldWindow::Layout() {
  // Four rows still sit centred without scrolling; the fifth turns scrolling on.
  const bool scrolls = itemsCount > kMaxRowsWithoutScroll;
  if (auto* g = grid ? grid->GetComponent<eng::ui::Grid>() : nullptr) {
    // A short list sits in the middle; a long one starts at the left edge and scrolls.
    g->pivot = scrolls ? eng::ui::Pivot::Left : eng::ui::Pivot::Center;
    // The first cell's centre goes half a cell inside the clip's left edge: a clip 600 wide with
    // cells of 150 gives -300 + 75 = -225.
    if (eng::ui::Panel* panel = scrollView ? scrollView->GetComponent<eng::ui::Panel>() : nullptr; panel && scrolls)
      grid->setLocalPosition({-panel->clipSize.x / 2 + g->cellWidth / 2, 0, 0});
    else
      grid->setLocalPosition({0, 0, 0});
    g->Reposition();
  }
  co_await eng::EndOfFrame();
  if (auto* scroll = scrollView ? scrollView->GetComponent<eng::ui::ScrollView>() : nullptr) scroll->SetEnabled(scrolls);
}

void WorldWindow::OnShown() {
  PlaySound(kOpenSound);
  PopIn();
  Window::OnShown();
  AddToOpenWindows();
}

void WorldWindow::ClearRows() {
  // The rows wait for the end of the frame to go; hidden, the grid leaves them out meanwhile.
  for (eng::GameObject* old : objectsToClear)
    if (old) old->SetActive(false);
  ClearObjects();
}

void WorldWindow::OnHidden() {
  ClearRows();
  // Hiding may catch the window below full size; the scale returns to 1 so that the next showing
  // does not inherit it.
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  RemoveFromOpenWindows();
}

// ---- WorldItem ----

void WorldItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("titleLabel", titleLabel);
  v.Field("sprite", sprite);
}

void WorldItem::Awake() { BindClick(gameObject(), [this] { Click(); }); }

const json::value* WorldItem::islandData() const { return StorageEntry(worldId); }

void WorldItem::Initialization(const std::string& title, const std::string& id) {
  worldId = id;
  if (titleLabel) titleLabel->setText(title);
  if (sprite) {
    sprite->setAtlas(kLandAtlas);
    sprite->setSpriteName(worldId);
    sprite->MakePixelPerfect();
    // The icon keeps its shape at a width of 136.
    const eng::Vec2 native = sprite->nativeSize();
    // A native size of 272 by 200 becomes 136 by 100. A sprite without a width skips this, which
    // avoids a division by zero.
    if (native.x > 0) sprite->SetDimensions(kIconWidth, kIconWidth * native.y / native.x);
  }
}

// The qualifier is needed: unqualified, the name would find this member, which takes no argument.
bool WorldItem::CanFlyOnIsland() const { return sky::CanFlyOnIsland(islandData()); }

void WorldItem::Click() {
  // Checked at the tap, not when the row was filled, so a land opened meanwhile is accepted. On a
  // refusal the list stays until the player follows the way to the building.
  if (!CanFlyOnIsland()) {
    // The row goes with the list, so the way to the building follows the land id.
    ShowRequireRefusal(this, Text("flash:1479717357550"), [land = worldId] { LeadToBuilding(land); });
    return;
  }
  WindowManager* wm = WindowManager::instance();
  if (auto* list = wm ? wm->GetTyped<WorldWindow>(WorldWindow::kTemplateName) : nullptr) list->CloseWindow();
  TravelStart start;
  start.closeMap = false;
  TravelWindow::StartTravel(worldId, start);
}

void WorldItem::GoToSearchNeeded() { LeadToBuilding(worldId); }

}  // namespace sky
