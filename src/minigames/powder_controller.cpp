/*
 * Ties one button to the stock: each stock update recounts the barrels and sets `available`, and
 * that flag splits the input, since a press animates the button only when it is true and a click
 * opens the purchase window only when it is false. OnPress records the press, OnDrag tests what
 * lies under the finger, and OnDragOut hands over to PowderDragger. The dragger picks an item id,
 * asks for its unit template and starts the placing from the load callback.
 */
#include "minigames/powder_controller.h"

#include "core/app.h"
#include "core/sound_manager.h"
#include "core/templates_manager.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/tween/tween.h"
#include "engine/tween/widget_tween.h"
#include "engine/ui/label.h"
#include "input/put_an_drag.h"
#include "offers/purchase_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/interface_manager.h"
#include "ui/window.h"

namespace sky {

PowderController* PowderController::instance() { return eng::SceneInstance<PowderController>::Get(); }

void PowderController::VisitFields(eng::FieldVisitor& v) {
  v.Field("countLabel", countLabel);
  v.Field("arrowSprite", arrowSprite);
  v.Field("tweenScale", tweenScale);
}

void PowderController::Start() { StartCoroutine(StartRoutine(), "Start"); }

eng::Routine PowderController::StartRoutine() {
  // The token test keeps a second run from subscribing twice. The callback holds a handle instead
  // of `this`, so an update that comes after the component is gone finds null and does nothing.
  if (!stockToken_) {
    eng::Handle<PowderController> self(this);
    stockToken_ = Stock::OnUpdate().Add([self] {
      if (PowderController* p = self.get()) p->CheckAvailability();
    });
  }
  if (!UserController::OnTreasureIsland()) gameObject()->SetActive(false);
  if (eng::GameObject* arrow = arrowSprite.get()) arrow->SetActive(false);
  CheckAvailability();
  co_await eng::Wait(kPunchDelay);
  eng::Tweens::PunchScale(gameObject(), {1.3f, 1.3f, 1.3f}, kPunchSeconds).owner(this);
}

void PowderController::OnDestroy() {
  Stock::OnUpdate().Remove(stockToken_);
  stockToken_ = 0;
}

void PowderController::CheckAvailability() {
  const Stock* stock = Stock::instance();
  // Counts of 2, 0 and 3 show "x5"; without a stock the label reads "x0" and the button counts as
  // empty.
  int sum = 0;
  bool any = false;
  if (stock)
    for (int sid : kBarrelItems) {
      const int n = stock->GetMaterialCount(sid);
      sum += n;
      any = any || n >= 1;
    }
  if (countLabel) countLabel->setText("x" + std::to_string(sum));
  available = any;
}

void PowderController::OnPress(bool pressed) {
  // Recorded before the availability test, so a release clears it even when the last barrel went
  // during the press.
  isPressed = pressed;
  if (!available) return;
  if (eng::ui::TweenScale* t = tweenScale.get()) t->Play(pressed);
  if (eng::GameObject* arrow = arrowSprite.get()) arrow->SetActive(pressed);
}

void PowderController::OnClick() {
  if (available) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySingle(kBuySound);
  if (App* app = App::instance()) app->EnableDisableCamera(true);
  PurchaseWindow::instance()->Initialization(kPurchaseView, window_services::Text(kPurchaseTitle), "");
}

void PowderController::OnDrag(eng::Vec2 /*delta*/) {
  if (!isPressed) return;
  const eng::ui::Touch* touch = eng::ui::Events::currentTouch();
  eng::GameObject* over = touch ? eng::ui::Events::PickObject(touch->position) : nullptr;
  // A finger over a child of the button is still inside. No touch, or nothing under the finger,
  // counts as outside.
  if (over == gameObject() || (over && over->IsChildOf(gameObject()))) return;
  OnDragOut();
}

void PowderController::OnDragOut() {
  if (!isPressed) return;
  PowderDragger::Instance().PutAndDragPowder();
  if (eng::ui::TweenScale* t = tweenScale.get()) t->Play(false);
  if (eng::GameObject* arrow = arrowSprite.get()) arrow->SetActive(false);
  // Ends the press, so later OnDrag calls return at their first test and one press starts one
  // placement.
  isPressed = false;
}

// ---- PowderDragger ----

PowderDragger& PowderDragger::Instance() { return eng::Lazy<PowderDragger>::Get(); }

int PowderDragger::choosePowder() {
  const Stock* stock = Stock::instance();
  if (!stock) return 0;
  for (int sid : PowderController::kBarrelItems)
    if (stock->GetMaterialCount(sid) >= 1) return sid;
  return 0;
}

void PowderDragger::PutAndDragPowder() {
  // The stock is asked again here, because a press is recorded even with no barrel held; 0 then
  // stops the drag before the camera and interface are changed.
  const int sid = choosePowder();
  if (sid == 0) {
    eng::log::debug("PowderDragger: no barrel in the stock");
    return;
  }
  if (App* app = App::instance()) app->EnableDisableCamera(false, true, false);
  if (InterfaceManager* im = InterfaceManager::instance()) im->SwitchOffInterface();
  TemplatesManager* templates = TemplatesManager::instance();
  if (!templates) return;
  templates->TryLoadUnit(std::to_string(sid), [](const std::string& s) { Instance().CreatePowderUnit(s); });
}

void PowderDragger::CreatePowderUnit(const std::string& sid) {
  pickedPowderSID = sid;
  PutAnDrag::Instance().PutThenDrag(sid);
}

}  // namespace sky
