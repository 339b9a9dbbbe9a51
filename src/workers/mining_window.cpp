/*
 * Runs the countdown that two building windows share, and the mining window built on it.
 * Initialization copies the picked building's values into the window and subscribes to server
 * time. From then on FixedUpdate counts the copy down, calling ShowTime each second and the
 * subclass's StepDone at zero. A server time answer calls RefreshTime, which replaces the copied
 * time with the building's own. Hiding or destroying the window ends the subscription.
 */
#include "workers/mining_window.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <string>

#include "core/time_converter.h"
#include "core/unix_time.h"
#include "engine/time.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "periphery/statistics_collector.h"
#include "production/production_ui.h"
#include "stock/item_ids.h"
#include "stock/stock.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "units/unit_window_look.h"
#include "workers/mining.h"

namespace sky {

using namespace window_services;
using production_ui::SetShown;
using production_ui::SetText;

// ---- TimedBuildingWindow ----

void TimedBuildingWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("leftTimeLabel", leftTimeLabel);
  v.Field("progressBar", progressBar);
  v.Field("leftTime", leftTime);
  v.Field("itemBuildTime", itemBuildTime);
  v.Field("time", time);
  v.Field("buttonUpgrade", buttonUpgrade);
  v.Field("upgradeButtonParticles", upgradeButtonParticles);
}

void TimedBuildingWindow::Awake() { production_ui::OnButton(buttonUpgrade, [this] { UpgradeClick(); }); }

void TimedBuildingWindow::OnDestroy() { StopListening(); }

// Dropping the old subscription first keeps it to one: Initialization can run again on a window
// that is already listening, and a second callback would refresh it twice.
void TimedBuildingWindow::ListenToServerTime() {
  StopListening();
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

// Called before each new subscription, on hiding and on destruction. The callback holds a bare
// this, so it must not outlive the window.
void TimedBuildingWindow::StopListening() {
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = 0;
}

void TimedBuildingWindow::ShowTime() {
  SetText(leftTimeLabel, TimeConverter::timeToString(leftTime));
  // With 15 of 60 seconds left the bar is 1 - 15/60 = 0.75 full. A step length of 0 shows a full
  // bar instead of dividing by zero.
  if (progressBar)
    progressBar->setFillAmount(itemBuildTime > 0 ? 1.f - static_cast<float>(leftTime) / itemBuildTime : 1.f);
}

void TimedBuildingWindow::Shine(bool on) {
  SetShown(upgradeButtonParticles, on);
  if (auto* pulse = buttonUpgrade ? buttonUpgrade->GetComponent<eng::ui::TweenScale>() : nullptr) {
    pulse->SetEnabled(on);
    // Switching the tween off leaves the button at whatever size the pulse had reached, so the
    // scale is put back by hand.
    if (!on) buttonUpgrade->setLocalScale({1, 1, 1});
  }
}

void TimedBuildingWindow::FixedUpdate() {
  time += eng::Time::fixedDeltaTime();
  if (time <= 1) return;
  // Takes off one second instead of clearing, so the fraction carries over: 1.02 leaves 0.02 and
  // the count does not drift behind the physics clock.
  time -= 1;
  --leftTime;
  ShowTime();
  if (leftTime == 0) StepDone();
}

void TimedBuildingWindow::UpgradeClick() {
  Shine(false);
  Unit* unit = Unit::Picked();
  WindowManager* wm = WindowManager::instance();
  Window* construct = wm && unit ? wm->GetWindow("ConstructWindow") : nullptr;
  if (!construct) return;
  construct->gameObject()->SetActive(true);
  if (const boost::json::value* devel = unit->Devel()) construct->Initialization(*devel);
}

// Every refusal comes before the first change: without a unit, a stock or enough gems the window
// stays as it is and the cycle runs on. The result is true once the gem is taken, whether or not
// there is a collector for the statistics.
bool TimedBuildingWindow::SpeedUp(Unit* unit) {
  Stock* stock = Stock::instance();
  if (!unit || !stock) return false;
  if (stock->GetMaterialCount(items::kGems) < kSpeedUpGems) {
    OpenBankSpecial("Gems");
    return false;
  }
  Disable();
  SwitchCamera(false);
  unit->EndCycle();
  stock->Take(items::kGems, kSpeedUpGems);
  if (StatisticsCollector* stats = StatisticsCollector::instance())
    stats->AddToStat(StatisticType::Action, kSpeedUpGems, {unit->type, "speedUp", "5"}, 1, true);
  return true;
}

// ---- MiningWindow ----

void MiningWindow::VisitFields(eng::FieldVisitor& v) {
  TimedBuildingWindow::VisitFields(v);
  v.Field("unitName", unitName);
  v.Field("unitLevelLabel", unitLevelLabel);
  v.Field("minedItemsLabel", minedItemsLabel);
  v.Field("upgradeButtonLabel", upgradeButtonLabel);
  v.Field("unitSprite", unitSprite);
  v.Field("capacity", capacity);
  v.Field("minedItems", minedItems);
  v.Field("itemsPerTime", itemsPerTime);
  v.Field("delta", delta);
}

void MiningWindow::Start() {
  // The speed-up's caption is the template's, in the player's language.
  if (eng::GameObject* caption = gameObject()->Find("ButtonAction/Label"))
    SetText(caption->GetComponent<eng::ui::Label>(), Text("flash:1382952380104"));
  // The conversion overwrites delta in place, so a second pass would scale pixels as if they were
  // fractions. The flag lets it happen once.
  if (deltaInPixels_) return;
  deltaInPixels_ = true;
  delta = production_ui::DeltaInPixels(delta);
}

// Needs the mining building to be the picked unit. Without one it returns before any label is
// filled and before the window listens to server time.
void MiningWindow::Initialization(bool needButonShine) {
  time = 0;
  Mining* unit = PickedOf<Mining>();
  if (!unit) return;
  if (eng::ui::Sprite* s = unitSprite)
    if (const SpriteRenderer* look = unit->sprite()) {
      s->setAtlas("");
      s->setSpriteName(look->sprite);
      s->setType(eng::ui::SpriteType::Simple);
      s->MakePixelPerfect();
    }
  // Levels are shown counted from the first producing one: with openProductLevel 3, a building at
  // unitLevel 5 reads as level 3.
  SetText(unitLevelLabel,
          Text("flash:1382952380233") + " " + std::to_string(unit->unitLevel - unit->openProductLevel + 1));
  SetText(upgradeButtonLabel, Text("flash:1393580216438"));
  capacity = unit->capacity;
  minedItems = unit->minedItems;
  itemsPerTime = unit->itemsPerTime;
  itemBuildTime = static_cast<float>(unit->itemBuildTime);
  // A negative productTime stands for no running count, so the window shows a whole step: -1 with
  // a 60 second step gives 60.
  leftTime = unit->productTime < 0 ? unit->itemBuildTime : unit->productTime;
  ShowHeap();
  ShowTime();
  SetText(unitName, unit->unitName);
  SetShown(buttonUpgrade, unit->unitLevel < unit->maxLevel);
  Shine(needButonShine);
  ListenToServerTime();
}

void MiningWindow::ShowHeap() { SetText(minedItemsLabel, std::to_string(minedItems) + "/" + std::to_string(capacity)); }

// Restarts the count and adds one step's yield, held at the capacity: 45 of 50 with 10 per step
// becomes 50, not 55. The count restarts on a full heap too.
void MiningWindow::StepDone() {
  leftTime = static_cast<int>(itemBuildTime);
  // The window counts its own heap on: the building's is not read again while it is open.
  minedItems = std::min(capacity, minedItems + itemsPerTime);
  ShowHeap();
}

// Corrects the time and the step length alone; the heap label keeps the window's own count.
// Clearing time drops the part of a second gathered before the answer.
void MiningWindow::RefreshTime() {
  time = 0;
  const Mining* unit = PickedOf<Mining>();
  if (!unit) return;
  itemBuildTime = static_cast<float>(unit->itemBuildTime);
  leftTime = unit->productTime;
  ShowTime();
}

void MiningWindow::Click() { SpeedUp(PickedOf<Mining>()); }

void MiningWindow::OnClick() { CloseWindow(); }

// Compares against delta in pixels, so it relies on Start having converted it.
void MiningWindow::OnDrag(eng::Vec2 d) {
  if (drag_.Moved(d, delta)) CloseWindow();
}

void MiningWindow::OnShown() {
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(false);
  PlaySound(kOpenSound);
  // A window left scaled down would open too small; anything below full width is reset.
  if (eng::GameObject* go = gameObject(); go->localScale().x < 1) go->setLocalScale({1, 1, 1});
  AddToOpenWindows();
}

// Undoes OnShown: the window leaves the list of open ones and the interface comes back. It also
// stops listening, so a hidden window is not refreshed; the next Initialization subscribes again.
void MiningWindow::OnHidden() {
  Window::OnHidden();
  RemoveFromOpenWindows();
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchInterface(true);
  StopListening();
}

}  // namespace sky
