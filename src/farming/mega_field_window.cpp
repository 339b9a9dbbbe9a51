/*
 * Turns a chosen crop and count into a planted mega field. The controller takes the picked unit
 * from App, keeps the crop, the count and the multiplied price, and pushes each change into the
 * view. Button presses in the view and taps on the crop items come back to the controller, which
 * the items find through the window manager. Growing tests the whole price, takes it from the
 * stock and only then calls Go on the unit. Filling the view resets its labels, so the controller
 * shows the picked crop again after the fill.
 */
#include "farming/mega_field_window.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/locale.h"
#include "core/material_sprite_manager.h"
#include "core/sound_manager.h"
#include "core/templates_manager.h"
#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "farming/farm_rules.h"
#include "farming/mega_field.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "progression/achivement_manager.h"
#include "quests/quest_manager.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "ui/cloud.h"
#include "ui/interface_manager.h"
#include "ui/window_manager.h"
#include "units/unit.h"

namespace sky {
namespace json = boost::json;

std::string CropPicture(const std::string& sid) {
  const farm::Pairs outs = farm::PairsOf(farm::Storage(sid), "outs");
  return outs.empty() ? sid : std::to_string(outs.back().first);
}

namespace {
// Looked up afresh on each call and null when the manager, the window or its controller is absent,
// so callers test the result.
MegaFieldWindowController* theController() {
  WindowManager* wm = WindowManager::instance();
  Window* w = wm ? wm->GetWindow("MegaFieldWindow") : nullptr;
  return w ? w->gameObject()->GetComponent<MegaFieldWindowController>() : nullptr;
}

// The picked object may carry its Unit on a child, hence the search downwards. Null without an App
// or a pick.
Unit* pickedUnitOfApp() {
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  return picked ? picked->GetComponentInChildren<Unit>() : nullptr;
}

void setText(eng::ui::Label* l, const std::string& text) {
  if (l) l->setText(text);
}

// Both an absent item and an item priced at zero return 0; found tells them apart. With duplicate
// ids the first entry wins.
int priceOf(const std::vector<std::pair<int, int>>& price, int item, bool& found) {
  for (auto& [id, n] : price)
    if (id == item) {
      found = true;
      return n;
    }
  found = false;
  return 0;
}
}  // namespace

// ---- MegaFieldWindowController ----

void MegaFieldWindowController::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("megaFieldWindow", megaFieldWindow);
}

// Flattens two levels: the outer keys name groups and are dropped, the inner keys are the crop
// ids. For example {"1": {"149": 1, "150": 1}, "5": {"151": 1}} gives 149, 150, 151 when none is
// hidden. A missing level gives an empty list, a group that is not an object is skipped, and a
// crop named in two groups appears twice.
std::vector<std::string> MegaFieldWindowController::ListedCrops(const Unit& unit) {
  std::vector<std::string> crops;
  const json::value* entry = unit.StorageEntry();
  const json::value* devel = entry ? eng::json::find(*entry, "devel") : nullptr;
  const json::value* open = devel ? eng::json::find(*devel, "open") : nullptr;
  const json::object* groups = open ? open->if_object() : nullptr;
  if (!groups) return crops;
  for (const auto& [key, group] : *groups) {
    const json::object* g = group.if_object();
    if (!g) continue;
    for (const auto& [crop, value] : *g) {
      const std::string id(crop);
      if (farm::TextOf(farm::Storage(id), "visible") == "0") continue;
      crops.push_back(id);
    }
  }
  return crops;
}

std::string MegaFieldWindowController::FirstCrop(const Unit& unit) {
  if (farm::Storage(kDefaultCrop)) return kDefaultCrop;
  // Without crop 149 in the configuration the window opens on the field's first crop.
  const std::vector<std::string> crops = ListedCrops(unit);
  if (crops.empty()) {
    eng::log::error("MegaFieldWindow: mega field " + unit.sid + " lists no crop");
    return "";
  }
  return crops.front();
}

// Without a picked unit this returns before the window object is activated, and the previous
// choice stays in the fields.
void MegaFieldWindowController::Initialization() {
  Unit* unit = pickedUnitOfApp();
  pickedUnit = unit;
  if (!unit) {
    eng::log::error("MegaFieldWindow: no picked unit");
    return;
  }
  // A unit with something waiting to be collected has its bubble tapped before the window is
  // filled.
  if (unit->needCollect)
    if (Cloud* bubble = unit->gameObject()->GetComponentInChildren<Cloud>()) bubble->MouseUp();
  // The assigned view wins, otherwise one on the same object is used. It is stored back because
  // PickItem and CountChanged reach the view only through this handle.
  MegaFieldWindow* view = megaFieldWindow.get();
  if (!view) view = GetComponent<MegaFieldWindow>();
  megaFieldWindow = view;
  gameObject()->SetActive(true);
  PickItem(FirstCrop(*unit));
  if (view) view->Initialize();
  // The view's own first fill shows no crop; the pick above is shown once it is filled.
  if (view) view->ChangeViewSprite(pickedRecipeSid);
}

// Picking restarts the count at 0, even when the same crop is tapped again. Until the count next
// changes, priceSidCount holds the price of a single planting; ProductItem refuses a count of 0,
// so that unit price is not charged as it stands.
void MegaFieldWindowController::PickItem(const std::string& sid) {
  pickedCount = 0;
  pickedRecipeSid = sid;
  if (MegaFieldWindow* view = megaFieldWindow.get()) view->ChangeViewSprite(sid);
  priceSidCount = farm::PairsOf(farm::Storage(sid), "price");
}

// Starts from the configured price each time instead of scaling the stored one, which would
// compound. With a price of 20, going from count 2 to 3 gives 60; multiplying the stored 40 by 3
// would give 120.
void MegaFieldWindowController::ChangePriceSidCount(const std::string& sid) {
  priceSidCount = farm::PairsOf(farm::Storage(sid), "price");
  for (auto& entry : priceSidCount) entry.second *= pickedCount;
}

// A refused step leaves the count alone but still refreshes the price and the view. The duration
// is not multiplied by the count, since the whole planting ripens together: 1 and 50 show the same
// time.
void MegaFieldWindowController::CountChanged(int delta, bool applies) {
  if (applies) pickedCount += delta;
  const int allTime = farm::IntOf(farm::Storage(pickedRecipeSid), "duration");
  ChangePriceSidCount(pickedRecipeSid);
  if (MegaFieldWindow* view = megaFieldWindow.get())
    view->ChangeViewProperties(pickedRecipeSid, pickedCount, allTime, priceSidCount);
}

// Each step tests the count it would reach, which keeps it between 0 and maxCount. A step that
// does not fit is refused whole, not shortened: with a maximum of 50, plus 10 at 45 stays at 45,
// and minus 10 at 7 stays at 7.
void MegaFieldWindowController::IncreaseCount() { CountChanged(1, pickedCount < maxCount); }
void MegaFieldWindowController::DecreaseCount() { CountChanged(-1, pickedCount > 0); }
void MegaFieldWindowController::IncreaseCount10() { CountChanged(10, pickedCount + 10 <= maxCount); }
void MegaFieldWindowController::DecreaseCount10() { CountChanged(-10, pickedCount - 10 >= 0); }

// Every early return comes before TakeAll, so a refused planting costs nothing. From TakeAll on
// there is no way out before Go has run.
void MegaFieldWindowController::ProductItem() {
  if (pickedCount == 0) return;
  Unit* unit = pickedUnit.get();
  if (!unit) return;
  // Every item of the price is tested before anything is taken.
  if (!farm::PriceCovered(priceSidCount, this, "MegaFieldWindow " + pickedRecipeSid)) return;
  Stock::instance()->TakeAll(farm::ToMap(priceSidCount));
  bool hasCoins = false;
  // Only the coin part of the price goes to the statistics; a crop priced without coins adds no
  // entry.
  const int coins = priceOf(priceSidCount, farm::kCoins, hasCoins);
  if (hasCoins)
    StatisticsCollector::instance()->AddToStat(StatisticType::Action, coins, {unit->type, "crafting", "3"}, 1, true);
  // The first argument, called upgrade in Unit::Go, carries the planted count here. The second is
  // the moment of ripeness, not a length: at time 1000 a duration of 600 passes 1600.
  unit->Go(pickedCount, Unit::Now() + farm::IntOf(farm::Storage(pickedRecipeSid), "duration"), pickedRecipeSid);
  App* app = App::instance();
  Treasures::GenerateFallingObjects(farm::ToMap(priceSidCount), app ? app->pickedUnit.get() : unit->gameObject());
  if (app) app->EnableDisableCamera(false);
  farm::ReportCounted(unit->type, "crafting", pickedRecipeSid, pickedCount);
  AchivementManager::instance()->CheckAction(unit->type.c_str(), "crafting", 0, 1);
  CloseWindow();
}

// ---- MegaFieldWindow ----

void MegaFieldWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("choosePlantLabel", choosePlantLabel);
  v.Field("growLabel", growLabel);
  v.Field("growCostLabel", growCostLabel);
  v.Field("productButtonLabel", productButtonLabel);
  v.Field("titleLabel", titleLabel);
  v.Field("itemLabel", itemLabel);
  v.Field("scroll", scroll);
  v.Field("leftArrow", leftArrow);
  v.Field("rightArrow", rightArrow);
  v.Field("megaFieldItem", megaFieldItem);
  v.Field("growCountLabel", growCountLabel);
  v.Field("pickedSprite", pickedSprite);
  v.Field("timeLabel", timeLabel);
  v.Field("coinsNeed", coinsNeed);
  v.Field("nectarNeed", nectarNeed);
  v.Field("minus10Button", minus10Button);
  v.Field("minusButton", minusButton);
  v.Field("plusButton", plusButton);
  v.Field("plus10Button", plus10Button);
  v.Field("growButton", growButton);
  v.Field("closeButton", closeButton);
}

// Prefers the controller on the view's own object and falls back to the one the window manager
// knows.
MegaFieldWindowController* MegaFieldWindow::controller() const {
  if (auto* c = gameObject()->GetComponent<MegaFieldWindowController>()) return c;
  return theController();
}

void MegaFieldWindow::Awake() {
  using production_ui::OnButton;
  // The controller is looked up when the button is pressed, not when it is bound, so binding may
  // come before the controller exists. The member pointer is captured by value because the lambda
  // outlives this call. Buttons that are not assigned are skipped.
  auto bind = [this](eng::Handle<eng::GameObject>& go, void (MegaFieldWindowController::*op)()) {
    if (go) OnButton(go.get(), [this, op] {
        if (MegaFieldWindowController* c = controller()) (c->*op)();
      });
  };
  bind(minus10Button, &MegaFieldWindowController::DecreaseCount10);
  bind(minusButton, &MegaFieldWindowController::DecreaseCount);
  bind(plusButton, &MegaFieldWindowController::IncreaseCount);
  bind(plus10Button, &MegaFieldWindowController::IncreaseCount10);
  bind(growButton, &MegaFieldWindowController::ProductItem);
  if (closeButton) OnButton(closeButton.get(), [this] {
      if (MegaFieldWindowController* c = controller()) c->CloseWindow();
    });
  if (eng::ui::ScrollView* s = scroll.get())
    if (eng::ui::ProgressBar* bar = s->horizontalScrollBar.get())
      bar->onChange.Add([this](float value) { UpdateScrollArrows(value); });
}

void MegaFieldWindow::Start() { GetLocales(); }

void MegaFieldWindow::GetLocales() {
  setText(choosePlantLabel, window_services::Text("flash:1462979895564"));
  setText(growLabel, window_services::Text("flash:1462980033124"));
  setText(growCostLabel, window_services::Text("flash:1462980047677"));
  setText(productButtonLabel, window_services::Text("flash:1396612366738"));
}

// Uses the template when one is named and can be created. Otherwise it builds a plain item by
// hand, so an absent template still gives a row that can be filled.
eng::GameObject* MegaFieldWindow::MakeItem() {
  eng::GameObject* parent = grid.get() ? grid.get() : gameObject();
  if (!megaFieldItem.empty())
    if (eng::GameObject* go = TemplatesManager::Create(megaFieldItem, parent)) return go;
  auto* go = eng::GameObject::Create("MegaFieldItem", parent);
  go->setLayer(parent->layer());
  auto* back = go->AddComponent<eng::ui::Sprite>();
  back->setAtlas(kWindowAtlas);
  back->setSpriteName("SlotBg");
  back->SetDimensions(110, 130);
  // Depths 10, 12 and 13 stack the slot, the picture and the title in that order.
  back->setDepth(10);
  go->AddComponent<eng::ui::WidgetCollider>();
  auto* item = go->AddComponent<MegaFieldItem>();
  auto* pic = eng::GameObject::Create("Picture", go);
  pic->setLayer(go->layer());
  pic->setLocalPosition({0, 10, 0});
  item->itemSprite = pic->AddComponent<eng::ui::Sprite>();
  item->itemSprite->setDepth(12);
  auto* title = eng::GameObject::Create("Title", go);
  title->setLayer(go->layer());
  title->setLocalPosition({0, -48, 0});
  item->titleLabel = title->AddComponent<eng::ui::Label>();
  item->titleLabel->SetDimensions(104, 26);
  item->titleLabel->setFontSize(17);
  item->titleLabel->setDepth(13);
  item->titleLabel->setColor({0.35f, 0.2f, 0.07f, 1});
  item->titleLabel->setAlignment(eng::ui::Alignment::Center);
  return go;
}

void MegaFieldWindow::Initialize() {
  Unit* unit = pickedUnitOfApp();
  pickedUnit = unit;
  // The items of the last fill go first, or a second opening would append to the old row.
  ClearObjects();
  setText(titleLabel, unit ? farm::TextOf(unit->StorageEntry(), "title") : "");
  setText(growCountLabel, "0");
  setText(timeLabel, TimeConverter::timeToString(0));
  setText(coinsNeed, "0");
  setText(nectarNeed, "0");
  itemsInScroll = 0;
  if (unit)
    for (const std::string& crop : MegaFieldWindowController::ListedCrops(*unit)) {
      eng::GameObject* go = MakeItem();
      // ClearObjects works from this list, so an item left out of it would outlive the window's
      // closing.
      objectsToClear.push_back(go);
      ++itemsInScroll;
      if (MegaFieldItem* item = go->GetComponentInChildren<MegaFieldItem>(true)) item->Initialize(crop);
    }
  // Three items fit the row, so arrows matter from the fourth on.
  if (itemsInScroll < 4) {
    production_ui::SetShown(leftArrow.get(), false);
    production_ui::SetShown(rightArrow.get(), false);
  } else {
    if (eng::ui::ScrollView* s = scroll.get())
      if (eng::ui::ProgressBar* bar = s->horizontalScrollBar.get()) bar->setValue(0);
    UpdateScrollArrows(0);
    // At value 0 UpdateScrollArrows hides the left arrow but leaves the right one as it was,
    // possibly hidden by an earlier short row. It is therefore shown here explicitly.
    production_ui::SetShown(rightArrow.get(), true);
  }
  if (eng::GameObject* g = grid.get())
    if (auto* layout = g->GetComponent<eng::ui::Grid>()) layout->Reposition();
  // Stopped by name first, so that two quick fills do not leave two repositionings running.
  StopCoroutine("ScrollReposition");
  StartCoroutine(ScrollReposition(), "ScrollReposition");
}

// Spreads the work over three frames: lay out the new items, move the scroll to its start, then
// allow scrolling only when more than three items exist. The handles are read again after each
// wait because their objects may be gone by then.
eng::Routine MegaFieldWindow::ScrollReposition() {
  co_await eng::EndOfFrame();
  if (eng::GameObject* g = grid.get())
    if (auto* layout = g->GetComponent<eng::ui::Grid>()) layout->Reposition();
  co_await eng::EndOfFrame();
  if (eng::ui::ScrollView* s = scroll.get()) s->ResetPosition();
  co_await eng::EndOfFrame();
  if (eng::ui::ScrollView* s = scroll.get()) s->SetEnabled(itemsInScroll > 3);
}

// With n = 6 and 3 visible, a is 9, so the limits are about 0.121 and 0.859. A value of 0.05 hides
// the left arrow, 0.5 shows both, and 0.9 hides the right one. Near an end the other arrow keeps
// its state; a row that fits changes neither.
MegaFieldWindow::Arrows MegaFieldWindow::ArrowsFor(int n, float value, int visibleCount) {
  if (n <= visibleCount) return {};
  const float a = static_cast<float>(n + visibleCount);
  if (value < 1 / a + 0.01f) return {0, -1};
  if (value > (a - 1) / a - 0.03f) return {-1, 0};
  return {1, 1};
}

void MegaFieldWindow::UpdateScrollArrows(float value) {
  const Arrows arrows = ArrowsFor(itemsInScroll, value, 3);
  if (arrows.left >= 0) production_ui::SetShown(leftArrow.get(), arrows.left == 1);
  if (arrows.right >= 0) production_ui::SetShown(rightArrow.get(), arrows.right == 1);
}

// The zeros match the count that PickItem has just reset. They also wipe the previous crop's cost,
// which ChangeViewProperties relies on.
void MegaFieldWindow::ChangeViewSprite(const std::string& pickSid) {
  setText(growCountLabel, "0");
  setText(timeLabel, TimeConverter::timeToString(0));
  setText(coinsNeed, "0");
  setText(nectarNeed, "0");
  setText(itemLabel, farm::TextOf(farm::Storage(pickSid), "title"));
  if (!pickedSprite) return;
  production_ui::ShowItem(pickedSprite, CropPicture(pickSid), 124, 124, true);
}

void MegaFieldWindow::ChangeViewProperties(const std::string&, int count, int allTime,
                                           const std::vector<std::pair<int, int>>& sidCount) {
  setText(growCountLabel, std::to_string(count));
  setText(timeLabel, TimeConverter::timeToString(allTime));
  bool found = false;
  const int coins = priceOf(sidCount, farm::kCoins, found);
  // An item the price lacks leaves its label untouched, so it still reads the 0 set when the crop
  // was picked.
  if (found) setText(coinsNeed, std::to_string(coins));
  const int energy = priceOf(sidCount, farm::kEnergy, found);
  if (found) setText(nectarNeed, std::to_string(energy));
}

void MegaFieldWindow::OnShown() {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySingle(kOpenSound);
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  PopIn();
  window_services::HudOff();
  AddToOpenWindows();
}

void MegaFieldWindow::OnHidden() {
  // A window hidden below full size gets its scale back, so the next opening does not inherit the
  // smaller one.
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  Window::OnHidden();
  ClearObjects();
  RemoveFromOpenWindows();
}

// ---- MegaFieldItem ----

void MegaFieldItem::VisitFields(eng::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("itemSprite", itemSprite);
}

// The handler reads sid at the moment of the tap, so binding before Initialize has set it does no
// harm.
void MegaFieldItem::Awake() {
  production_ui::OnButton(gameObject(), [this] { OnClick(); });
}

void MegaFieldItem::Initialize(const std::string& crop) {
  sid = crop;
  setText(titleLabel, farm::TextOf(farm::Storage(crop), "title"));
  if (itemSprite) production_ui::ShowItem(itemSprite, CropPicture(crop), 96, 96, true);
}

// The item holds no link to its window; without a controller the tap does nothing.
void MegaFieldItem::OnClick() {
  if (MegaFieldWindowController* c = theController()) c->PickItem(sid);
}

}  // namespace sky
