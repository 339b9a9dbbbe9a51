#pragma once
// The powder barrels' HUD button of a treasure island: it shows "x" and how many barrels (786, 787,
// 788) the stock holds; a press shows the drag arrow, and dragging out of the button puts the best
// barrel held under the finger to be placed like a bought unit. With none held a tap opens the
// barrels' purchase window. Elsewhere the button is hidden.
#include <string>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "engine/ui/events.h"

namespace eng::ui {
class Label;
class Sprite;
class TweenScale;
}  // namespace eng::ui

namespace sky {

class PowderController : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(PowderController)
 public:
  // In the order a drag picks them.
  static constexpr int kBarrelItems[] = {788, 787, 786};
  static constexpr double kPunchDelay = 1.5;
  static constexpr float kPunchSeconds = 1.5f;
  static constexpr const char* kPurchaseView = "powder_big";
  static constexpr const char* kPurchaseTitle = "storage:1427:title";
  static constexpr const char* kBuySound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";

  eng::Handle<eng::ui::TweenScale> tweenScale;
  eng::Handle<eng::GameObject> arrowSprite;
  eng::Handle<eng::ui::Label> countLabel;
  bool isPressed = false;
  bool available = false;

  // The scene's controller, found on first use (null when the scene has none).
  static PowderController* instance();
  // "x" and the summed stock counts of the barrel items into the label; available when above 0.
  void CheckAvailability();

  void OnPress(bool pressed) override;
  void OnClick() override;
  void OnDrag(eng::Vec2 delta) override;
  // The finger left the button while pressed.
  void OnDragOut();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine StartRoutine();
  eng::EventToken stockToken_ = 0;
};

// Puts the best barrel held under the finger, placed as a unit bought for one barrel.
class PowderDragger {
 public:
  static PowderDragger& Instance();
  std::string pickedPowderSID = "0";

  // 788, then 787, then 786, the first the stock holds; 0 when none.
  static int choosePowder();
  void PutAndDragPowder();
  void CreatePowderUnit(const std::string& sid);
};

}  // namespace sky
