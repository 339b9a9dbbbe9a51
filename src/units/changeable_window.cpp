/*
 * Shows the forms of the picked Changeable as a row of pictures and, for units with a product
 * bonus, the countdown of the current product with a one-gem speed-up. Initialization copies the
 * times from its caller, builds the rows and starts a coroutine that counts down once a second,
 * while a server time sync recalculates the remainder. A tap on an open form switches the unit and
 * closes the window; a locked one leads to the window where it is paid for. The countdown here is
 * display only: the unit's own FixedUpdate ends the product.
 */
#include "units/changeable_window.h"

#include <boost/json/value.hpp>

#include <algorithm>

#include "core/app.h"
#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "shop/action_universal_window.h"
#include "shop/shop_look.h"
#include "stock/stock.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/changeable.h"
#include "units/unit.h"
#include "units/unit_window_look.h"

namespace sky {

using namespace window_services;
namespace json = boost::json;

namespace {
// Base depth for the window's layers. The blocker sits one below it, and plates, pictures and
// texts are stacked above by small offsets, so a new part needs an offset that fits between them.
constexpr int kChangeableWindowDepth = 130;
constexpr float kPictureSide = 148;

// A ui picture showing the unit sprite NAME, fitted within SIDE x SIDE.
void ShowUnitPicture(eng::ui::Sprite* picture, const std::string& name, float side) {
  if (!picture) return;
  picture->setAtlas("");
  picture->setSpriteName(name);
  picture->setType(eng::ui::SpriteType::Simple);
  picture->SetDimensions(side, side);
}
}  // namespace

// ---- ChangeableItem ----

ChangeableItem* ChangeableItem::Create(eng::GameObject* parent) {
  eng::GameObject* row = shop_look::Node("ChangeableItem", parent, {0, 0, 0});
  row->AddComponent<eng::ui::Widget>()->SetDimensions(170, 220);
  auto* item = row->AddComponent<ChangeableItem>();
  // The button spans the whole row, so a tap on the picture or title counts too. Its callback
  // holds the row's own component, and both sit under the same row object.
  shop_look::Button("Button", row, {0, 0, 0}, "PictureFrame", 170, 220, kChangeableWindowDepth + 1, [item] { item->ChangeSprite(); });
  item->sprite = shop_look::Plate("Picture", row, {0, 20, 0}, "PictureFrame", kPictureSide, kPictureSide, kChangeableWindowDepth + 3);
  item->titleLabel = shop_look::Text("Title", row, {0, -85, 0}, 160, 20, kChangeableWindowDepth + 4);
  item->_lock = shop_look::Plate("Lock", row, {50, 70, 0}, "GreyBttnSliced", 44, 44, kChangeableWindowDepth + 5)->gameObject();
  return item;
}

void ChangeableItem::VisitFields(eng::FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("titleLabel", titleLabel);
  v.Field("_lock", _lock);
}

// The level is the 0-based form position, not the unit level. Title and lock are set even when no
// Changeable is picked; only the picture needs the unit.
void ChangeableItem::Initialization(const std::string& sid_, int level_, bool isLocked_, const std::string&) {
  sid = sid_;
  level = level_;
  isLocked = isLocked_;
  if (_lock) _lock->SetActive(isLocked);
  const json::value* storage = App::GetJsonData("storage");
  const json::value* form = storage ? LevelEntry(eng::json::path(*storage, {sid, "form", "req"}), level) : nullptr;
  if (titleLabel) titleLabel->setText(form ? eng::json::getString(*form, "n") : std::string());
  Changeable* unit = ChangeableWindow::PickedChangeable();
  if (!unit) return;
  // Form pictures follow the construction pictures: with 2 construction levels, form 1 uses
  // stage[3]. Past the end of the list the row shows the unit's current picture instead.
  const int index = level + unit->openProductLevel;
  if (index >= 0 && index < static_cast<int>(unit->stage.size()))
    ShowUnitPicture(sprite.get(), unit->stage[index], kPictureSide);
  else if (SpriteRenderer* s = unit->sprite())
    ShowUnitPicture(sprite.get(), s->sprite, kPictureSide);
}

// A locked row doesn't touch the unit; it only opens the payment window.
void ChangeableItem::ChangeSprite() {
  if (isLocked) {
    ChangeStage();
    return;
  }
  if (Changeable* unit = ChangeableWindow::PickedChangeable()) {
    // The row closes the window it stands in: the changeable's own, or the castle's.
    eng::GameObject* shown = unit->unitWindow.get();
    // ChangeView does nothing for the form already shown, but the window closes in that case as
    // well.
    unit->ChangeView(level);
    WindowManager* wm = WindowManager::instance();
    Window* w = shown ? shown->GetComponent<Window>() : nullptr;
    if (!w && wm) w = wm->GetWindow("ChangeableWindow");
    if (w) w->CloseWindow();
  }
}

// Offers the locked form for payment using its entry in "form"."obj". The caption counts from 1,
// so position 1 of 4 forms reads "2/4", while the last argument stays 0-based, the form in which
// Changeable::Action reads it.
void ChangeableItem::ChangeStage() {
  WindowManager* wm = WindowManager::instance();
  auto* w = wm ? wm->GetTyped<ActionUniversalWindow>("ActionUniversalWindow") : nullptr;
  const json::value* storage = App::GetJsonData("storage");
  const json::value* obj = storage ? eng::json::path(*storage, {sid, "form", "obj"}) : nullptr;
  const json::value* require = LevelEntry(obj, level);
  // A found entry also proves that obj exists, which the next line relies on.
  if (!w || !require) return;
  const std::size_t forms = obj->is_object() ? obj->as_object().size() : obj->is_array() ? obj->as_array().size() : 0;
  w->gameObject()->SetActive(true);
  w->Initialization(*require, 0,
                    Text("flash:1416828607555") + " " + std::to_string(level + 1) + "/" + std::to_string(forms),
                    std::to_string(level));
}

// ---- ChangeableWindow ----

Changeable* ChangeableWindow::PickedChangeable() { return PickedOf<Changeable>(); }

// The look is built in code only when clickButton isn't already set, so an existing layout isn't
// doubled.
void ChangeableWindow::Awake() {
  if (!clickButton) BuildLook();
}

void ChangeableWindow::BuildLook() {
  eng::GameObject* root = gameObject();
  // A tap beside the window closes it.
  eng::GameObject* blocker =
      shop_look::Button("Blocker", root, {0, 0, 0}, "", 2000, 3000, kChangeableWindowDepth - 1, [this] { CloseWindow(); });
  eng::GameObject* back = shop_look::Plate("Background", root, {0, -200, 0}, "WindowBg", 700, 620, kChangeableWindowDepth)->gameObject();
  // Gives the background a collider of its own in front of the blocker, so that a tap inside the
  // window isn't taken as one beside it.
  back->AddComponent<eng::ui::WidgetCollider>();
  // A drag over the window closes it too.
  for (eng::GameObject* g : {blocker, back}) DragToClose::Add(g, this, delta);
  shop_look::Plate("TitleBar", root, {0, 80, 0}, "TitleBar", 460, 70, kChangeableWindowDepth + 2);
  titleLabel = shop_look::Text("Title", root, {0, 80, 0}, 440, 30, kChangeableWindowDepth + 4);
  grid = shop_look::Node("Grid", root, {1, 95, 1});
  eng::GameObject* timer = shop_look::Node("Timer", root, {0, 0, 0});
  // The whole timer block hangs under this one node, so Initialization can show or hide it with a
  // single switch.
  switchObjects.emplace_back(timer);
  timeLeftLabel = shop_look::Text("Caption", timer, {-150, 20, 0}, 300, 22, kChangeableWindowDepth + 4);
  shop_look::Plate("BarBack", timer, {-100, -20, 0}, "GreyBttnSliced", 360, 36, kChangeableWindowDepth + 2);
  progressBar = shop_look::Plate("Bar", timer, {-100, -20, 0}, "GreenBttnSliced", 360, 36, kChangeableWindowDepth + 3);
  // A filled sprite lets ShowTime set progress through the fill amount without resizing the bar.
  progressBar->setType(eng::ui::SpriteType::Filled);
  progressBar->setFillDirection(eng::ui::FillDirection::Horizontal);
  leftTimeLabel = shop_look::Text("Left", timer, {-100, -20, 0}, 340, 22, kChangeableWindowDepth + 5);
  eng::ui::Label* caption = nullptr;
  clickButton = shop_look::Button("SpeedButton", timer, {200, -20, 0}, "GreenBttnSliced", 160, 70, kChangeableWindowDepth + 4,
                                  [this] { Click(); }, &caption);
  speedPriceLabel = caption;
  // Must match the number of gems that Click takes.
  caption->setText("1");
  shop_look::Icon("Gem", clickButton.get(), {-45, 0, 0}, "Materials", "gems", 30, 30, kChangeableWindowDepth + 6);
}

void ChangeableWindow::ShowTime() {
  // Nothing running (or a finish already past) shows zero and a full bar, never a negative time.
  const int shown = std::max(0, leftTime);
  if (leftTimeLabel) leftTimeLabel->setText(TimeConverter::timeToString(shown));
  // The bar grows as time passes: with 600 seconds in all and 150 left it is filled to 0.75. The
  // test for a positive allTime avoids dividing by zero when start and finish are equal.
  if (progressBar) progressBar->setFillAmount(allTime > 0 ? std::clamp(1 - shown / allTime, 0.f, 1.f) : 1);
}

// Can run again on the same window: old rows are cleared, the earlier countdown is stopped and the
// sync subscription isn't repeated. Without a picked unit it stops after storing the times and
// setting the caption.
void ChangeableWindow::Initialization(std::int64_t start, std::int64_t finish) {
  startTime = static_cast<int>(start);
  finishTime = static_cast<int>(finish);
  if (timeLeftLabel) timeLeftLabel->setText(Text("flash:1456330036455"));
  Changeable* unit = PickedChangeable();
  if (!unit) return;
  productBonus = unit->productBonus;
  allTime = static_cast<float>(finishTime - startTime);
  time = 0;
  leftTime = finishTime - Unit::Now();
  if (titleLabel) titleLabel->setText(unit->unitName);
  ShowTime();
  Stock* stock = Stock::instance();
  // The button stays visible without gems but takes no taps. This is decided once per call, so
  // Click checks the stock again.
  if (clickButton)
    if (auto* c = clickButton->GetComponent<eng::ui::WidgetCollider>())
      c->SetEnabled(stock && stock->GetMaterialCount(Stock::GEMS) > 0);
  rows.clear();
  ClearObjects();
  const int forms = unit->FormCount();
  const json::value* req = unit->FormReq();
  float x = 0;
  for (int i = 0; i < forms; ++i) {
    // Skipped forms leave no gap, because x advances only for listed ones, while i remains the
    // true form position that the row passes on to the unit.
    if (!unit->FormListed(i)) continue;
    ChangeableItem* row = ChangeableItem::Create(grid.get());
    row->gameObject()->setLocalPosition({x, 0, 0});
    x += 180;
    const json::value* form = LevelEntry(req, i);
    row->Initialization(unit->sid, i, !unit->FormOpen(i), form ? eng::json::getString(*form, "v") : std::string());
    rows.push_back(row);
    objectsToClear.push_back(row->gameObject());
  }
  // Short lists centre themselves.
  for (ChangeableItem* row : rows) {
    // After the loop x is 180 times the number of rows, so half of x - 180 is the offset of the
    // middle. Three rows at 0, 180 and 360 move to -180, 0 and 180.
    const eng::Vec3 p = row->gameObject()->localPosition();
    row->gameObject()->setLocalPosition({p.x - (x - 180) / 2, p.y, 0});
  }
  // With a timer the rows move down to -200; at 95 a row 220 high would reach down to -15 and
  // cover the bar.
  if (grid) grid->setLocalPosition(productBonus ? eng::Vec3{1, -200, 1} : eng::Vec3{1, 95, 1});
  for (auto& o : switchObjects)
    if (o) o->SetActive(productBonus);
  // Two countdowns running together would take off two seconds every second.
  StopCoroutine("UpdateWindTimer");
  StartCoroutine(UpdateWindTimer(), "UpdateWindTimer");
  if (!syncToken_) syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

// Recalculates from the absolute finish time, which corrects any drift of the one-second ticks.
void ChangeableWindow::RefreshTime() {
  time = 0;
  allTime = static_cast<float>(finishTime - startTime);
  leftTime = finishTime - Unit::Now();
  // Never drops to 0 here, so a running countdown still makes its last step and closes the window
  // itself.
  if (leftTime < 2) leftTime = 1;
  ShowTime();
}

// Takes off the first second at once and then one after each wait. If nothing is left at the
// start, as for a unit without a running product, the loop is skipped and the window stays open;
// reaching 0 while counting closes it.
eng::Routine ChangeableWindow::UpdateWindTimer() {
  while (leftTime > 0) {
    --leftTime;
    ShowTime();
    if (leftTime <= 0) {
      Disable();
      SwitchCamera(false);
      co_return;
    }
    co_await eng::Wait(1);
  }
}

void ChangeableWindow::Click() {
  Changeable* unit = PickedChangeable();
  Stock* stock = Stock::instance();
  // Inert without a gem: its collider is off then, and a call from elsewhere pays nothing either.
  if (!unit || !stock || stock->GetMaterialCount(Stock::GEMS) < 1) return;
  // Only shortens the unit's countdown to one fixed step; the bonus bubble then comes from
  // Changeable::Product, after this window has closed.
  unit->EndCycle();
  stock->Take(Stock::GEMS, 1);
  Disable();
  SwitchCamera(false);
}

void ChangeableWindow::OnShown() {
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(false);
  PlaySound(kOpenSound);
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  // Changeable::OpenWindow refuses to open anything while this list isn't empty, so OnHidden has
  // to take the window off it again.
  AddToOpenWindows();
}

void ChangeableWindow::OnHidden() {
  Window::OnHidden();
  rows.clear();
  ClearObjects();
  Unit::UnfocusPicked();
  RemoveFromOpenWindows();
  // The handler captures this. Setting the token to 0 lets the next Initialization subscribe
  // again.
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
}

}  // namespace sky
