/*
 * Shows the running cycle of the picked money house and sells its early end. Initialization copies
 * the times and starts listening; the inherited countdown then runs on the copy and starts over at
 * zero by itself. The next server time answer finds the real cycle over and closes the window
 * through Leave.
 */
#include "workers/moneyhouse_window.h"

#include <string>

#include "core/time_converter.h"
#include "engine/log.h"
#include "engine/ui/label.h"
#include "production/production_ui.h"
#include "units/unit_window_look.h"
#include "workers/moneyhouse.h"

namespace sky {

using namespace window_services;
using production_ui::SetShown;
using production_ui::SetText;

void MoneyhouseWindow::VisitFields(eng::FieldVisitor& v) {
  TimedBuildingWindow::VisitFields(v);
  v.Field("incomeCountLabel", incomeCountLabel);
  v.Field("incomeLabel", incomeLabel);
  v.Field("unitName", unitName);
  v.Field("openRoomsLabel", openRoomsLabel);
  v.Field("speedUpLabel", speedUpLabel);
  v.Field("closeButton", closeButton);
}

void MoneyhouseWindow::Awake() {
  // The base connects the upgrade button; without this call it would do nothing.
  TimedBuildingWindow::Awake();
  production_ui::OnButton(closeButton, [this] { CloseWindow(); });
}

void MoneyhouseWindow::Start() {
  SetText(openRoomsLabel, Text("flash:1396963489306"));
  SetText(speedUpLabel, Text("flash:1382952380104"));
  SetText(incomeLabel, Text("flash:1393581333469"));
}

// The income comes from the caller and is shown even when no money house is picked. The rest is
// read from the unit, so without one the window does not listen to server time.
void MoneyhouseWindow::Initialization(int incomeCount, int, bool needButonShine) {
  SetText(incomeCountLabel, std::to_string(incomeCount));
  time = 0;
  const Moneyhouse* unit = PickedOf<Moneyhouse>();
  if (!unit) return;
  itemBuildTime = static_cast<float>(unit->itemBuildTime);
  leftTime = unit->productTime;
  ShowTime();
  SetText(unitName, unit->unitName);
  const bool upgradable = unit->unitLevel < unit->maxLevel;
  SetShown(buttonUpgrade, upgradable);
  // The label's parent is the button itself. It moves to the middle when the top level leaves no
  // upgrade button beside it.
  if (eng::GameObject* speedUp = speedUpLabel ? speedUpLabel->gameObject()->parent() : nullptr)
    speedUp->setLocalPosition(upgradable ? kSpeedUpBesideUpgrade : kSpeedUpAlone);
  Shine(needButonShine);
  ListenToServerTime();
}

void MoneyhouseWindow::Leave() {
  Disable();
  SwitchCamera(false);
}

void MoneyhouseWindow::RefreshTime() {
  time = 0;
  const Moneyhouse* unit = PickedOf<Moneyhouse>();
  if (!unit) return;
  itemBuildTime = static_cast<float>(unit->itemBuildTime);
  leftTime = unit->productTime;
  // The unit's time has no lower bound, so 0 or -3 both mean the cycle is over and there is
  // nothing left to speed up.
  if (leftTime < 1) {
    Leave();
    return;
  }
  ShowTime();
  SetText(unitName, unit->unitName);
}

void MoneyhouseWindow::Click() {
  PlaySound(kCloseSound);
  Moneyhouse* unit = PickedOf<Moneyhouse>();
  if (unit && unit->needCollect) {
    // The cycle ended while the window stayed open: its coins wait, a gem would buy nothing.
    eng::log::info("MoneyhouseWindow: the coins of " + unit->sid + " already wait; no gem taken");
    Leave();
    return;
  }
  // A null unit is fine here: SpeedUp turns it down before anything changes.
  SpeedUp(unit);
}

void MoneyhouseWindow::OnShown() {
  PlaySound(kOpenSound);
  Window::OnShown();
  AddToOpenWindows();
  // Brings a window left scaled down back to full size.
  if (eng::GameObject* go = gameObject(); go->localScale().x < 1) go->setLocalScale({1, 1, 1});
}

void MoneyhouseWindow::OnHidden() {
  Window::OnHidden();
  RemoveFromOpenWindows();
  // Without this a server time answer could still reach the hidden window and make it call Leave.
  StopListening();
}

}  // namespace sky
