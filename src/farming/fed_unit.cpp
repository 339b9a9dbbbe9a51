/*
 * Turns a tap on a feeding unit into a raised hand, a single feeding or collecting, or the
 * speed-up window. A first tap starts a short timer that holds waitDoubleClick up; OpenWindow
 * hands that flag to ClassifyTap with the next tap and follows its answer. Help goes through the
 * same Clicked path, and a clock subscription calls RefreshTime until the unit is destroyed.
 */
#include "farming/fed_unit.h"

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/routine.h"
#include "farming/farm_rules.h"
#include "input/camera_control.h"
#include "ui/window_manager.h"
#include "production/speed_window.h"

namespace sky {

void FedUnit::OpenWindow() {
  App* app = App::instance();
  eng::GameObject* picked = app ? app->pickedUnit.get() : nullptr;
  // With nothing picked, the tap counts as being on this kind.
  switch (farm::ClassifyTap(*this, !picked || IsOfKind(picked), waitDoubleClick)) {
    case farm::FedTap::Ignored:
      return;
    case farm::FedTap::SpeedUp:
      farm::OpenSpeedWindowAnimalTree(*this, startTime, finishTime);
      fromHelp = false;
      return;
    case farm::FedTap::Second:
      if (needCollect)
        Action("Gather");
      else
        FeedByDoubleClick();
      return;
    case farm::FedTap::First:
      // Dropping the old timer first keeps it from lowering the flag early for this tap.
      StopCoroutine("WaitToClick");
      StartCoroutine(WaitToClick(), "WaitToClick");
      RaiseHand();
      return;
  }
}

eng::Routine FedUnit::WaitToClick() {
  waitDoubleClick = true;
  co_await eng::Wait(0.2);
  waitDoubleClick = false;
}

Window* FedUnit::GetWindow() {
  WindowManager* wm = WindowManager::instance();
  return wm && cantClick ? wm->speedWindowAnimalTree() : nullptr;
}

void FedUnit::OnHelp(const OnHelpParameter*) {
  FrameForHelp(gameObject());
  fromHelp = true;
  Clicked();
}

void FedUnit::ListenForTimeSync() {
  // Removing the old token first leaves one subscription however often this runs.
  UnixTime::OnServerTimeSync().Remove(syncToken_);
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { RefreshTime(); });
}

void FedUnit::OnDestroy() {
  Unit::OnDestroy();
  UnixTime::OnServerTimeSync().Remove(syncToken_);
}

}  // namespace sky
