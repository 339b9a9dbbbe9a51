#pragma once
// The window of a complete changeable unit: one row per listed form (open forms switch the look,
// locked ones open the materials window that opens them), and with a product bonus the running
// product's timer with a one-gem finish button.
#include <boost/json/fwd.hpp>

#include <string>
#include <vector>

#include "engine/math.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class Changeable;

class ChangeableItem : public eng::Component {
  SKY_COMPONENT(ChangeableItem)
 public:
  eng::Handle<eng::ui::Sprite> sprite;
  eng::Handle<eng::ui::Label> titleLabel;
  eng::Handle<eng::GameObject> _lock;
  std::string sid;
  int level = 0;
  bool isLocked = true;

  void Initialization(const std::string& sid, int level, bool isLocked, const std::string& prewiev);
  // The row's button: an open form is shown, a locked one goes to ChangeStage.
  void ChangeSprite();
  // The materials window that opens form LEVEL.
  void ChangeStage();
  static ChangeableItem* Create(eng::GameObject* parent);

  void VisitFields(eng::FieldVisitor& v) override;
};

class ChangeableWindow : public Window {
  SKY_COMPONENT(ChangeableWindow)
 public:
  std::vector<eng::Handle<eng::GameObject>> switchObjects;  // shown only with a product bonus
  eng::Handle<eng::ui::Label> titleLabel, leftTimeLabel, timeLeftLabel, speedPriceLabel;
  eng::Handle<eng::ui::Sprite> progressBar;
  eng::Handle<eng::GameObject> clickButton;
  int startTime = 0;
  int finishTime = 0;
  int leftTime = 0;
  float time = 0;
  bool productBonus = false;
  float allTime = 0;
  eng::Vec2 delta{0.15f, 0.1f};  // the drag that closes the window, as fractions of the screen
  std::vector<ChangeableItem*> rows;

  using Window::Initialization;
  void Initialization(std::int64_t startTime, std::int64_t finishTime) override;
  void RefreshTime() override;
  // The finish button: the product ends at once for one gem.
  void Click() override;
  static Changeable* PickedChangeable();

  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void BuildLook();
  void ShowTime();
  eng::Routine UpdateWindTimer();
  eng::EventToken syncToken_ = 0;
};

}  // namespace sky
