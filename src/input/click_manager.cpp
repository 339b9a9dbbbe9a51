/*
 * Passes pointer presses on to world objects in two independent ways: by the tag of a released
 * object, or by polling the first pointer each frame and casting a ray at the "Unit" layer. The
 * object hit at the press is kept in a handle, so the release reaches the same unit even when the
 * finger has left it, and reaches nothing once the object is gone.
 */
#include "input/click_manager.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "engine/camera.h"
#include "engine/device.h"
#include "engine/input/pointer.h"
#include "engine/physics/physics.h"
#include "input/camera_control.h"
#include "input/confirm_replace.h"
#include "input/replace.h"
#include "production/material_sample.h"
#include "shop/construct_confirm.h"
#include "stock/bonus_item.h"
#include "stock/bonus_item_resource.h"

namespace sky {
namespace {

template <class T>
void ReleaseOn(eng::GameObject* go) {
  // An object that lacks the component its tag promises is passed over.
  if (T* bubble = go->GetComponent<T>()) bubble->MouseUp();
}

}  // namespace

void ClickManager::MouseUp(eng::GameObject* unit) {
  if (!unit) return;
  const std::string_view tag = unit->tag();
  if (tag == "ConfirmReplaceBar")
    ReleaseOn<ConfirmReplace>(unit);
  else if (tag == "Cloud")
    ReleaseOn<MaterialSample>(unit);
  else if (tag == "ConstructConfirm")
    ReleaseOn<ConstructConfirm>(unit);
  else if (tag == "BonusItemResource")
    ReleaseOn<BonusItemResource>(unit);
  else if (tag == "BonusItem")
    ReleaseOn<BonusItem>(unit);
}

void CkickController::Start() {
  canInteract = false;
  // A twentieth of the width: 54 pixels on a screen 1080 wide.
  threshold = static_cast<float>(eng::Device::ScreenWidth()) / 20;
}

eng::GameObject* CkickController::Cast(eng::Vec2 screen) const {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return nullptr;
  const auto hits = eng::Physics::RaycastAll(*cam, screen, kRayLength, eng::LayerMask::GetMask({"Unit"}));
  eng::GameObject* best = nullptr;
  std::int64_t bestOrder = -99999;
  for (const eng::RaycastHit& h : hits) {
    if (!h.gameObject) continue;
    // A "ClickBreak" object ends the search at its place in the hit list; the best hit found
    // before it still stands.
    if (h.gameObject->CompareTag("ClickBreak")) break;
    const std::int64_t order = h.sortingKey();
    // Strictly greater, so of equal keys the first hit wins.
    if (order > bestOrder) {
      bestOrder = order;
      best = h.gameObject;
    }
  }
  return best;
}

void CkickController::Update() {
  const auto& ps = eng::Input::pointers();
  const eng::Pointer* p = ps.empty() ? nullptr : &ps.front();
  if (p && (std::fabs(p->position.x - pressPosition.x) > threshold ||
            std::fabs(p->position.y - pressPosition.y) > threshold))
    canInteract = false;
  if (eng::Input::touchCount() == 2) canInteract = false;
  eng::Camera* cam = eng::Camera::main();
  // Behind an open window or beyond depth -15 neither presses nor releases are passed on, though
  // the drag check above still runs.
  if (CameraControl::WindowOpen() || (cam && cam->gameObject()->localPosition().z < CameraControl::maxMin)) return;
  if (!p) return;
  if (p->pressedThisFrame) {
    pressPosition = p->position;
    target = Cast(p->position);
    if (eng::GameObject* go = target.get()) {
      canInteract = true;
      if (go->CompareTag("Unit"))
        if (Replace* rep = go->GetComponentInChildren<Replace>()) rep->MouseDown();
    }
  }
  if (p->releasedThisFrame)
    if (eng::GameObject* go = target.get(); go && go->CompareTag("Unit"))
      if (Replace* rep = go->GetComponentInChildren<Replace>()) rep->MouseUp();
}

void RegisterClickManagerComponents() { eng::ComponentTypes::Register<CkickController>(); }

}  // namespace sky
