/*
 * Turns a resource's "storage" entry into a job offer and, on the take button, into a charge and a
 * call to the opener's handler. InitializationWindow sets the base figures and the two free
 * variants; the count buttons then change only takeCount, and Refresh derives the labels from it.
 * Action checks the stock, charges a paying job, fires ActionEvent and closes. Between OnShown and
 * OnHidden the window also listens to stock additions, so the cost changes colour when the missing
 * item arrives.
 */
#include "workers/furry_work_window.h"

#include <boost/json/value.hpp>

#include <map>

#include "core/app.h"
#include "core/lang.h"
#include "core/material_sprite_manager.h"
#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "offers/purchase_window.h"
#include "production/production_ui.h"
#include "stock/stock.h"
#include "units/resource.h"
#include "workers/worker_unit.h"

namespace sky {

using namespace window_services;
namespace json = boost::json;

namespace {
constexpr float kFurryWorkPopInSeconds = 0.3f;

const json::value* ItemEntry(const json::value* storage, int sid) {
  return storage ? eng::json::find(*storage, std::to_string(sid)) : nullptr;
}

// The first key of a pairs object as an item id, and its count; {0, 0} when there is none.
std::pair<int, int> FirstPair(const json::value* pairs) {
  const json::object* o = pairs ? pairs->if_object() : nullptr;
  if (!o || o->empty()) return {0, 0};
  // The key is text, so it is wrapped in a value for asInt to read: {"12": 3} gives {12, 3}.
  return {eng::json::asInt(json::value(o->begin()->key())), eng::json::asInt(o->begin()->value())};
}
}  // namespace

void FurryWorkWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("sprite", sprite);
  v.Field("requerementsSprite", requerementsSprite);
  v.Field("resHaveLabel", resHaveLabel);
  v.Field("resTakeLabel", resTakeLabel);
  v.Field("costLabel", costLabel);
  v.Field("title", title);
  v.Field("takeButtonLabel", takeButtonLabel);
  v.Field("sellTimeLabel", sellTimeLabel);
  v.Field("tempFurryCapacityLabel", tempFurryCapacityLabel);
  v.Field("plusOneButton", plusOneButton);
  v.Field("minusOneButton", minusOneButton);
  v.Field("plusTenButton", plusTenButton);
  v.Field("minusTenButton", minusTenButton);
  v.Field("takeButton", takeButton);
  v.Field("closeButton", closeButton);
}

void FurryWorkWindow::Awake() {
  production_ui::OnButton(plusOneButton.get(), [this] { PlusOne(); });
  production_ui::OnButton(minusOneButton.get(), [this] { MinusOne(); });
  production_ui::OnButton(plusTenButton.get(), [this] { PlusTen(); });
  production_ui::OnButton(minusTenButton.get(), [this] { MinusTen(); });
  production_ui::OnButton(takeButton.get(), [this] { Action(); });
  production_ui::OnButton(closeButton.get(), [this] { CloseWindow(); });
}

void FurryWorkWindow::Start() { GetLocales(); }

void FurryWorkWindow::GetLocales() { production_ui::SetText(takeButtonLabel.get(), Text("flash:1403882956073")); }

void FurryWorkWindow::TurnOff() {
  if (App* app = App::instance()) app->EnableDisableCamera(true);
}

void FurryWorkWindow::InitializationWindow(int sid, int capacity, WorkerUnit* worker, Resource* res, int furryCapacity) {
  resource = res;
  // For a temporary collector the unit level holds the uses left; without a worker it is 0.
  collectorCapacity = worker ? worker->unitLevel : 0;
  data = App::GetJsonData("storage");
  takeCount = 1;
  resourceSid = sid;
  const json::value* entry = ItemEntry(data, sid);
  const auto [cost, one] = FirstPair(entry ? eng::json::find(*entry, "require") : nullptr);
  costSid = cost;
  oneCost = one;
  const json::value* jobtime = entry ? eng::json::find(*entry, "jobtime") : nullptr;
  timeForOne = jobtime ? eng::json::asInt(*jobtime) : 0;
  startCount = capacity;
  // One kick is already picked when the window opens: with 5 left it shows 4 staying and 1 taken.
  haveCount = capacity - 1;
  production_ui::SetText(resHaveLabel.get(), std::to_string(haveCount));
  production_ui::SetText(resTakeLabel.get(), std::to_string(takeCount));
  production_ui::SetText(title.get(), entry ? Text(eng::json::getString(*entry, "title")) : std::string());
  production_ui::SetText(sellTimeLabel.get(), TimeConverter::timeToCuts(timeForOne));

  const MaterialSpriteManager* sprites = MaterialSpriteManager::instance();
  if (eng::ui::Sprite* s = sprite.get()) {
    const int product = FirstPair(entry ? eng::json::find(*entry, "outs") : nullptr).first;
    if (const SpriteAsset* asset = sprites ? sprites->GetSprite(std::to_string(product)) : nullptr) asset->ApplyTo(*s);
    s->MakePixelPerfect();
    const eng::Vec2 native = s->nativeSize();
    // A picture without a size would divide by zero below. The longer side becomes 126 and the
    // other keeps the proportion: 200 x 100 is drawn as 126 x 63.
    if (native.x > 0 && native.y > 0) {
      if (native.y > native.x)
        s->SetDimensions(kProductBox * native.x / native.y, kProductBox);
      else
        s->SetDimensions(kProductBox, kProductBox * native.y / native.x);
    }
  }
  Invoke("TurnOff", 0.1, [this] { TurnOff(); });
  if (eng::ui::Sprite* s = requerementsSprite.get())
    if (const SpriteAsset* asset = sprites ? sprites->GetSprite(std::to_string(costSid)) : nullptr) asset->ApplyTo(*s);

  // Only zero or non-zero matters here; the amount itself is not used. The collector variant hides
  // the cost picture and blanks its label.
  collectorFurryVariant = furryCapacity != 0;
  production_ui::SetShown(requerementsSprite.get(), !collectorFurryVariant);
  production_ui::SetText(costLabel.get(), collectorFurryVariant ? std::string() : std::to_string(oneCost));

  tempFurryVariant = worker && worker->isTempCollector;
  production_ui::SetShown(tempFurryCapacityLabel.get(), tempFurryVariant);
  if (tempFurryVariant)
    production_ui::SetText(tempFurryCapacityLabel.get(), Text("flash:1466589126218") + std::to_string(collectorCapacity));
  // Must follow both variant flags, since Paying() reads them to decide whether a cost is written
  // at all.
  ChangeColorCost();
}

// Uses that would remain after this job: 7 left and 3 picked show 4.
void FurryWorkWindow::ShowTempLeft() {
  production_ui::SetText(tempFurryCapacityLabel.get(),
                         Text("flash:1466589126218") + std::to_string(collectorCapacity - takeCount));
}

void FurryWorkWindow::PlusOne() {
  PlaySound(kCountSound);
  // A temporary collector has two limits, the kicks left on the resource and its own uses. With 5
  // kicks and 3 uses the count stops at 3.
  if (tempFurryVariant) {
    if (takeCount >= collectorCapacity) return;
    if (takeCount < startCount) takeCount += count1;
    ShowTempLeft();
  } else if (takeCount < startCount) {
    takeCount += count1;
  }
  Refresh();
}

void FurryWorkWindow::MinusOne() {
  PlaySound(kCountSound);
  // The count does not go below 1, so a job has at least one kick.
  if (takeCount != 1 && takeCount <= startCount) takeCount -= count1;
  if (tempFurryVariant) ShowTempLeft();
  Refresh();
}

void FurryWorkWindow::PlusTen() {
  PlaySound(kCountSound);
  if (tempFurryVariant) {
    if (takeCount < startCount && takeCount < collectorCapacity) takeCount += count10;
    // The step may overshoot and is cut back afterwards. With 25 kicks and 15 uses, 11 becomes 21
    // and then 15; the order of the two cuts does not matter, as the lower limit wins.
    if (takeCount >= startCount) takeCount = startCount;
    if (takeCount >= collectorCapacity) takeCount = collectorCapacity;
    ShowTempLeft();
  } else {
    if (takeCount < startCount) takeCount += count10;
    // With 25 kicks the count runs 1, 11, 21, then 31 cut to 25.
    if (takeCount >= startCount) takeCount = startCount;
  }
  Refresh();
}

void FurryWorkWindow::MinusTen() {
  PlaySound(kCountSound);
  if (takeCount != 1 && takeCount <= startCount) takeCount -= count10;
  // From 5 the step gives -5, which is raised to 1.
  if (takeCount <= 1) takeCount = 1;
  if (tempFurryVariant) ShowTempLeft();
  Refresh();
}

// Expects takeCount to be final, as what stays, the cost and the total time are all computed from
// it: 3 kicks of 60 s show the time for 180 s.
void FurryWorkWindow::Refresh() {
  haveCount = startCount - takeCount;
  production_ui::SetText(resHaveLabel.get(), std::to_string(haveCount));
  production_ui::SetText(resTakeLabel.get(), std::to_string(takeCount));
  ChangeColorCost();
  production_ui::SetText(sellTimeLabel.get(), TimeConverter::timeToCuts(takeCount * timeForOne));
}

void FurryWorkWindow::ChangeColorCost() {
  // A free job leaves here, which keeps its cost label blank.
  if (!Paying()) return;
  const int cost = takeCount * oneCost;
  production_ui::SetText(costLabel.get(), std::to_string(cost));
  const MaterialSpriteManager* fonts = MaterialSpriteManager::instance();
  const Stock* stock = Stock::instance();
  // Without a stock the cost counts as unaffordable. At 4 per kick, 3 kicks need 12: a stock of 11
  // shows red, 12 the main font.
  const bool short_ = !stock || stock->GetMaterialCount(costSid) < cost;
  const eng::GameObject* font = fonts ? (short_ ? fonts->RedFont : fonts->MainFont).get() : nullptr;
  // The font object carries its colours on a label.
  const eng::ui::Label* look = font ? font->GetComponent<eng::ui::Label>() : nullptr;
  if (look && costLabel)
    SetFontToLabel(costLabel.get(), {look->effectColor(), look->color()});
  else
    eng::log::warning("MISSING_FONT");
}

void FurryWorkWindow::stockAddHandler(Stock*, const StockAddEventArgs& e) {
  // Additions of other items cannot change the colour, so they are ignored.
  if (e.SID == costSid) ChangeColorCost();
}

void FurryWorkWindow::Action() {
  // A job the worker cannot count refuses it: the energy is not taken for nothing.
  if (!WorkerUnit::JobTime(std::to_string(resourceSid), "FurryWorkWindow")) {
    CloseWindow();
    return;
  }
  const json::value* entry = ItemEntry(data ? data : App::GetJsonData("storage"), resourceSid);
  const json::value* requireNode = entry ? eng::json::find(*entry, "require") : nullptr;
  const json::object* require = requireNode ? requireNode->if_object() : nullptr;
  std::map<int, int> need;
  int first = 0;
  bool firstSeen = false;
  if (require)
    for (const auto& [key, count] : *require) {
      const int id = eng::json::asInt(json::value(key));
      if (!firstSeen) first = id, firstSeen = true;
      // Adds up the whole "require" object for the picked kicks, while the first id is kept for
      // the purchase offer. A pair of 12 and 2 with 3 kicks needs 6 of item 12.
      need[id] += eng::json::asInt(count) * takeCount;
    }
  Stock* stock = Stock::instance();
  // Free jobs pass through here too, but for them the result has no effect: nothing is taken and
  // no purchase is offered.
  if (stock && stock->CheckMaterial(need)) {
    if (Paying()) stock->TakeAll(need);
  } else if (Paying()) {
    const std::string f = std::to_string(first);
    const json::value* item = ItemEntry(App::GetJsonData("storage"), first);
    const std::string heading = Text("storage:" + f + ":title");
    // Energy is offered under a fixed view name and without an item id; other items bring their
    // own view and id.
    if (first == Stock::FANTASY)
      PurchaseWindow::instance()->Initialization("Energy", heading, "");
    else
      PurchaseWindow::instance()->Initialization(item ? eng::json::getString(*item, "view") : std::string(), heading, f);
    // The job window stays open, so the player can buy what is missing and press take again.
    return;
  }
  // Payment comes before the handler, and the handler runs before the window closes. The resource
  // comes from a handle, so it may be null by now.
  if (ActionEvent) ActionEvent(this, FWActionEventArgs{this, takeCount, resource.get()});
  CloseWindow();
}

void FurryWorkWindow::OnShown() {
  PlaySound(kOpenSound);
  eng::GameObject* go = gameObject();
  go->setLocalScale({1, 1, 1});
  eng::Tweens::ScaleTo(go, {1, 1, 1}, kFurryWorkPopInSeconds).from(eng::Vec3{0, 0, 0}).owner(this);
  Window::OnShown();
  AddToOpenWindows();
  if (Stock* stock = Stock::instance()) {
    // A second showing without a hiding between them would otherwise leave two subscriptions, with
    // only the last one removable.
    if (stockToken_) stock->StockAddEvent.Remove(stockToken_);
    stockToken_ = stock->StockAddEvent.Add([this](Stock* s, const StockAddEventArgs& e) { stockAddHandler(s, e); });
  }
}

void FurryWorkWindow::OnHidden() {
  // Hiding during the pop-in leaves a partial scale, which is put back to full size.
  if (gameObject()->localScale().x < 1) gameObject()->setLocalScale({1, 1, 1});
  RemoveFromOpenWindows();
  if (stockToken_)
    if (Stock* stock = Stock::instance()) stock->StockAddEvent.Remove(stockToken_);
  stockToken_ = 0;
}

}  // namespace sky
