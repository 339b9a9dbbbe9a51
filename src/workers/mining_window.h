#pragma once
// The windows of the buildings that pay on a timer: the mining window (the heap "m/c" of a
// producing mining building, the time to its next step) and, in moneyhouse_window.h, the money
// house's. Both count down on their own copy of the building's values each physics step, are set
// again from the building at every server time answer, offer the upgrade while a higher level
// exists (shining when the quest help asked for the building) and speed the running step up for
// one gem; short of the gem the bank opens on its gems page.
#include "engine/math.h"
#include "engine/ui/events.h"
#include "production/production_ui.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class Unit;

// What the two windows share: the countdown, its bar and label, the upgrade button with its shine,
// and the paid speed-up.
class TimedBuildingWindow : public Window {
 public:
  static constexpr int kSpeedUpGems = 1;

  eng::ui::Label* leftTimeLabel = nullptr;
  eng::ui::Sprite* progressBar = nullptr;  // fill = 1 - leftTime / itemBuildTime
  int leftTime = 0;                        // seconds to the next step, counted down by the window
  float itemBuildTime = 0;                 // seconds per step
  float time = 0;                          // seconds gathered since the last whole second
  eng::GameObject* buttonUpgrade = nullptr;           // with a scale tween for its pulsing
  eng::GameObject* upgradeButtonParticles = nullptr;  // its shine

  // The upgrade button: the shine off, the construction window over this one for the picked unit.
  void UpgradeClick();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 protected:
  // The label and the bar from leftTime.
  void ShowTime();
  // The shine of the upgrade button and its pulsing, on or off.
  void Shine(bool on);
  // The countdown reached 0 at a physics step.
  virtual void StepDone() = 0;
  // The speed-up of the picked unit's running step for a gem: short of it the bank's gem page;
  // else the window goes, the camera comes back, the unit ends its cycle, the gem is taken and the
  // statistics hear of it. Returns whether it was paid.
  bool SpeedUp(Unit* unit);
  void ListenToServerTime();
  void StopListening();

 private:
  eng::EventToken syncToken_ = 0;
};

class MiningWindow : public TimedBuildingWindow, public eng::ui::PointerHandler {
  SKY_COMPONENT(MiningWindow)
 public:
  eng::ui::Label* unitName = nullptr;
  eng::ui::Label* unitLevelLabel = nullptr;
  eng::ui::Label* minedItemsLabel = nullptr;
  eng::ui::Label* upgradeButtonLabel = nullptr;
  eng::ui::Sprite* unitSprite = nullptr;
  int capacity = 0, minedItems = 0, itemsPerTime = 0;
  // The drag that closes the window: fractions of the screen on the template, pixels from the
  // first frame.
  eng::Vec2 delta{0.1f, 0.1f};

  using Window::Initialization;
  // Fills the window from the picked mining building; NEEDBUTONSHINE makes the upgrade shine.
  void Initialization(bool needButonShine);
  void RefreshTime() override;
  // The speed-up ("ButtonAction").
  void Click() override;

  // A tap on the window closes it, and so does a drag of delta.
  void OnClick() override;
  void OnDragStart() override { drag_.Start(); }
  void OnDrag(eng::Vec2 d) override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
  void StepDone() override;

 private:
  void ShowHeap();
  production_ui::DragCloser drag_;
  bool deltaInPixels_ = false;
};

}  // namespace sky
