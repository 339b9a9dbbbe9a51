#pragma once
// The speed-up windows: a unit whose timer runs (a construction, a growing field, an animal, a
// payout timer) shows the time left and a button that finishes the timer at once for gems. One base
// and three variants, each a window of its own: the simple one ("SpeedWindow"), the extended one
// with the product preview ("SpeedWindowAnimTree") and the borderless one of the barter task
// ("SpeedWindowWithoutBorder"). They always work on App's picked unit.
#include <string>

#include "engine/event.h"
#include "engine/ui/events.h"
#include "production/production_ui.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class Unit;

// The gem price of finishing a timer of DURATION seconds (the whole timer, not the time left).
enum class SpeedPriceRule { Simple, MegaField, Extended };
int SpeedUpPrice(SpeedPriceRule rule, int duration);

class SpeedWindow : public Window, public eng::ui::PointerHandler {
  SKY_COMPONENT(SpeedWindow)
 public:
  using speedWindowClose = std::function<void()>;

  eng::GameObject* speedButton = nullptr;
  eng::GameObject* speedBttnPart = nullptr;
  eng::ui::Label* speedUnitName = nullptr;
  eng::ui::Label* leftTimeLabel = nullptr;
  eng::ui::Label* speedLabel = nullptr;
  eng::ui::Sprite* objectSprite = nullptr;
  eng::ui::Sprite* progressBar = nullptr;
  eng::ui::Label* vremeniOstalos = nullptr;
  eng::ui::Sprite* speedIcon = nullptr;
  eng::ui::Label* speedPrice = nullptr;
  int speedPriceCount = 1;
  eng::GameObject* clickButton = nullptr;
  eng::Vec2 delta{0.1f, 0.1f};  // fractions of the screen in the template, pixels after the first frame
  int startTime = 0;
  int finishTime = 0;
  int leftTime = 0;
  std::string productSid;
  float allTime = 0;
  eng::Event<> OnSpeedWindowClose;

  using Window::Initialization;
  // Called by the unit right after it showed the window.
  virtual void Initialization(int startTime, int finishTime, bool needButtonShine);
  // The base's two-time form: a unit that knows no shine flag.
  void Initialization(std::int64_t start, std::int64_t finish) override {
    Initialization(static_cast<int>(start), static_cast<int>(finish), false);
  }
  void RefreshTime() override;
  // The speed-up button.
  void Click() override;

  // The window's own area: a tap closes it, a drag beyond delta too.
  void OnClick() override;
  void OnDragStart() override { drag_.Start(); }
  void OnDrag(eng::Vec2 d) override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
  // The picked unit with its timer stored and the button shown; null (and the window closed)
  // when the unit reports no window.
  Unit* BeginShowing(int start, int finish, bool needButtonShine);
  // Sets the price from the timer and shows it.
  void SetPrice(SpeedPriceRule rule);
  // The picked unit, or null.
  static Unit* Picked();
  // Whether the unit's cycle still runs now: its timer has a second left and the unit is busy.
  bool CycleRunning(const Unit* unit) const;
  void ShowTime();
  eng::Routine Tick();

 private:
  eng::EventToken syncToken_ = 0;
  production_ui::DragCloser drag_;
  bool deltaInPixels_ = false;
};

class SpeedWindowSimple : public SpeedWindow {
  SKY_COMPONENT(SpeedWindowSimple)
 public:
  using SpeedWindow::Initialization;
  void Initialization(int startTime, int finishTime, bool needButtonShine) override;
  void SetButtonView(bool manure);
};

class SpeedWindowWithoutBorder : public SpeedWindow {
  SKY_COMPONENT(SpeedWindowWithoutBorder)
 public:
  using SpeedWindow::Initialization;
  void Initialization(int startTime, int finishTime, bool needButtonShine) override;
  void SetLocales();
};

class SpeedWindowExtended : public SpeedWindow {
  SKY_COMPONENT(SpeedWindowExtended)
 public:
  eng::ui::Label* disappearTimeTitleLabel = nullptr;
  eng::ui::Label* disappearTimeLabel = nullptr;
  eng::ui::Sprite* backSprite = nullptr;
  eng::ui::Sprite* fromIcon = nullptr;
  eng::ui::Sprite* toIcon = nullptr;
  eng::ui::Sprite* arrow = nullptr;
  eng::GameObject* upgradeButtonGO = nullptr;
  eng::GameObject* upgradeButtonPartGO = nullptr;
  eng::ui::Label* upgradeButtonLabel = nullptr;
  eng::GameObject* helpButton = nullptr;

  using SpeedWindow::Initialization;
  void Initialization(int startTime, int finishTime, bool needButtonShine) override;
  void RegrowthWindow(int backSpriteHeigth, float backSpriteParentPosY, float backSpritePosY, float clickButtonPosY,
                      bool isDesapear);
  void UpgradeButtonPress();
  void HelpButtonPress();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

// Registers the production windows' components for templates. Harmless twice.
void RegisterProductionComponents();

}  // namespace sky
