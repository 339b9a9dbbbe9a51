/*
 * Turns the first pointer's press and release into a press and release on a unit. Update filters
 * the input, CastRay stores the hit unit sprite with the highest order in clickObject, and Press
 * hands that object on together with canEnter. The object found at the press is kept until the
 * next press, so a release goes to the unit that was pressed and not to whatever is under the
 * finger by then.
 */
#include "tutorial/tutorial_raycast_to_unit.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/device.h"
#include "engine/input/pointer.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/scene.h"
#include "input/camera_control.h"
#include "input/filled_circle.h"
#include "input/hand.h"
#include "input/raycast_to_unit.h"
#include "minigames/fireworks.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"

namespace sky {

namespace {

bool anyWindowOpen(const WindowManager* wm) { return wm && !wm->openWindows.empty(); }

}  // namespace

void TutorialRaycastToUnit::Start() {
  windowManager = WindowManager::instance();
  if (eng::Camera* cam = eng::Camera::main()) cameraTransform = cam->gameObject();
  isBlocked = false;
  canClick = true;
  canEnter = false;
  // A whole number of pixels: a screen 1080 wide gives 54.
  coef = eng::Device::ScreenWidth() / 20;
  hand = eng::FindObject(Hand::kName);
}

void TutorialRaycastToUnit::Update() {
  const auto& pointers = eng::Input::pointers();
  const eng::GameObject* camGo = cameraTransform.get();
  // Depth is negative, so a camera at z -16 is beyond the limit of -15 and its input is ignored.
  // The same return drops the whole frame when a second finger is down, releases included.
  if (pointers.size() > 1 || (camGo && camGo->localPosition().z < kFarthestDepth) || !canClick || isBlocked) return;
  if (pointers.empty()) return;
  const eng::Pointer& p = pointers.front();
  if (!windowManager) windowManager = WindowManager::instance();
  const WindowManager* wm = windowManager.get();
  if (p.pressedThisFrame && !anyWindowOpen(wm)) {
    canEnter = true;
    clickPosition = {p.position.x, p.position.y, 0};
    CastRay(p.position);
    // Has to follow CastRay, because it compares the new clickObject with the hand: a press on the
    // hand itself leaves it where it is.
    if (Hand* h = hand ? hand->GetComponent<Hand>() : nullptr; h && clickObject.get() != hand.get()) {
      hand->SetParent(nullptr, true);
      hand->setPosition(kHandParked);
      if (h->_switch) {
        if (eng::GameObject* called = h->calledUnit.get())
          if (auto* fireworks = called->GetComponentInChildren<Fireworks>()) fireworks->HideTargets();
        h->_switch = false;
      }
    }
    Press(true);
  }
  if (p.releasedThisFrame && !anyWindowOpen(wm)) {
    CameraControl* control = CameraControl::instance();
    if (!control || !control->CameraColliderEnabled()) Press(false);
  }
  // Each axis is tested on its own. With coef 54 a move of 50 by 50 pixels still counts as a tap.
  if (std::fabs(p.position.x - clickPosition.x) > coef || std::fabs(p.position.y - clickPosition.y) > coef) {
    canEnter = false;
    if (FilledCircle* ring = FilledCircle::instance(); ring && ring->isFilled) ring->FinishFilled();
  }
}

void TutorialRaycastToUnit::CastRay(eng::Vec2 screen) {
  // Cleared before the early returns, so a press that hits nothing does not leave the previous
  // unit to be pressed again.
  clickObject = {};
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  ray = cam->ScreenPointToRay(screen);
  auto hits = eng::Physics::RaycastAll(ray, kRayLength, eng::LayerMask::GetMask({"Unit"}));
  if (hits.empty()) return;
  // A hit tagged MainCamera cancels the cast wherever it stands in the list, hence a pass of its
  // own before anything is chosen.
  for (const auto& h : hits)
    if (h.gameObject && h.gameObject->CompareTag("MainCamera")) return;
  int best = -99999;
  for (const auto& h : hits) {
    eng::GameObject* go = h.gameObject;
    if (!go) continue;
    // Ends the scan but keeps the best sprite found so far. On equal orders the earlier hit stays,
    // since the comparison below is strict.
    if (go->name() == "Break") break;
    const auto* sprite = go->GetComponent<SpriteRenderer>();
    if (!sprite) continue;
    if (sprite->order > best) {
      best = sprite->order;
      clickObject = go;
      hit = h;
      point = h.point;
    }
  }
}

void TutorialRaycastToUnit::Press(bool isDown) { RaycastToUnit::PressOrRelease(clickObject.get(), isDown, canEnter); }

}  // namespace sky
