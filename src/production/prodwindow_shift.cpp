/*
 * Follows a unit's click with a camera glide and opens the building's window once the glide has
 * ended. Start subscribes to the click, Glide computes a target and starts the tween, and the
 * tween's completion runs EndStep. The target comes from two ray hits on the ground, so the camera
 * is shifted by a ground distance rather than a screen distance.
 */
#include "production/prodwindow_shift.h"

#include <limits>

#include "engine/camera.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "input/camera_control.h"
#include "production/instantaneous.h"
#include "units/unit.h"

namespace sky {

namespace {
std::optional<eng::Vec3> worldHit(const eng::Camera& cam, eng::Vec2 viewport) {
  const eng::Ray ray = cam.ScreenPointToRay(cam.ViewportToScreenPoint(viewport));
  // The ground colliders under the islands are on the game's layer "World".
  const int world = eng::LayerMask::Add("World");
  // A negative index means no such layer; shifting 1 by it would be undefined, so it counts as a
  // miss.
  if (world < 0) return std::nullopt;
  auto hit = eng::Physics::Raycast(ray, std::numeric_limits<float>::max(), 1 << world);
  if (!hit) return std::nullopt;
  return hit->point;
}
}  // namespace

void ProdwindowShift::Start() {
  build = GetComponent<Unit>();
  // Must run before the subscription, which otherwise would have no unit to follow when the field
  // was left empty.
  if (!unit) unit = build;
  if (Unit* u = unit.get()) token_ = u->ClickEvent.Add([this](Unit*) { Glide(); });
}

void ProdwindowShift::OnDestroy() {
  // The callback captures this, so it must not outlive the component. The handle may already be
  // empty if the unit went first.
  if (Unit* u = unit.get()) u->ClickEvent.Remove(token_);
}

std::optional<eng::Vec3> ProdwindowShift::GlideTarget(const eng::GameObject* unitObject) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam || !unitObject) return std::nullopt;
  auto first = worldHit(*cam, kViewportPoint);
  if (!first) return std::nullopt;
  const eng::Vec3 v = cam->WorldToViewportPoint(unitObject->position());
  auto second = worldHit(*cam, {v.x, v.y});
  if (!second) return std::nullopt;
  // The camera moves by the gap between the two ground points: hits at (2, 1, 0) and (5, 3, 0)
  // move it by (3, 2, 0).
  const eng::Vec3 shift{second->x - first->x, second->y - first->y, second->z - first->z};
  const eng::Vec3 p = cam->gameObject()->position();
  return eng::Vec3{p.x + shift.x, p.y + shift.y, p.z + shift.z};
}

void ProdwindowShift::Glide() {
  Unit* u = unit.get();
  auto target = GlideTarget(u ? u->gameObject() : nullptr);
  // Without a target there is no tween, hence no EndStep and no window. This also holds for
  // instant producers, although their target is replaced below.
  if (!target) return;
  // The camera comes close to an instant producer, whatever the zoom.
  if (GetComponent<InstantaneousUnit>()) {
    const eng::Vec3 p = gameObject()->position();
    target = eng::Vec3{p.x - 0.1f, p.y - 0.9f, -6};
  }
  eng::Tweens::MoveTo(eng::Camera::main()->gameObject(), *target, kGlideSeconds).owner(this).onComplete([this] {
    EndStep();
  });
}

void ProdwindowShift::EndStep() {
  if (Unit* b = build.get()) b->OpenWindow();
  if (GetComponent<InstantaneousUnit>())
    if (CameraControl* control = CameraControl::instance()) control->CloudScale();
}

}  // namespace sky
