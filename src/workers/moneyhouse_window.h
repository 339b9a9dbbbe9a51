#pragma once
// The money house's window: the income of a cycle, the time left and its bar, the upgrade button
// while a higher level exists and the speed-up for one gem, which sits beside the upgrade or,
// without it, in the middle. It closes through its cross, the speed-up, or a server time answer
// that finds the cycle over.
#include "workers/mining_window.h"

namespace sky {

class MoneyhouseWindow : public TimedBuildingWindow {
  SKY_COMPONENT(MoneyhouseWindow)
 public:
  // Where the speed-up button sits beside the upgrade button, and alone.
  static constexpr eng::Vec3 kSpeedUpBesideUpgrade{97.2f, -97.9f, 0}, kSpeedUpAlone{0, -95.4f, 0};

  eng::ui::Label* incomeCountLabel = nullptr;
  eng::ui::Label* incomeLabel = nullptr;
  eng::ui::Label* unitName = nullptr;
  eng::ui::Label* openRoomsLabel = nullptr;
  eng::ui::Label* speedUpLabel = nullptr;  // on the speed-up button ("ButtonAction")
  eng::GameObject* closeButton = nullptr;

  using Window::Initialization;
  // Fills the window from the picked money house; PRODUCTTIME is not used.
  void Initialization(int incomeCount, int productTime, bool needButonShine);
  void RefreshTime() override;
  // The speed-up ("ButtonAction").
  void Click() override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
  void StepDone() override { leftTime = static_cast<int>(itemBuildTime); }

 private:
  // The window goes and the camera comes back.
  void Leave();
};

}  // namespace sky
