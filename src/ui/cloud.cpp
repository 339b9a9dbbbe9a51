/*
 * Runs a bubble above a unit: it follows the camera's distance in size and the interface's state
 * in visibility, and flies away when the interface is switched off. The static helpers compute
 * where a bubble sits above a unit's sprites or collider. Camera and visibility subscriptions last
 * from enable to disable, while the switch-off one is held until it fires or the cloud is
 * destroyed.
 */
#include "ui/cloud.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "core/app.h"
#include "core/random.h"
#include "input/camera_control.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particles/particles.h"
#include "engine/physics/colliders.h"
#include "engine/tween/tween.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"

namespace sky {

namespace {
// Bubbles and the confirm bar hang on the unit themselves; counting their sprites would push the
// anchor up by their own height.
bool skippedForAnchor(const eng::GameObject& go) {
  return go.CompareTag("Cloud") || go.CompareTag("AnimalCloud") || go.CompareTag("ConfirmReplaceBar");
}
}  // namespace

void Cloud::VisitFields(eng::FieldVisitor& v) {
  v.Field("partycles", partycles);
  v.Field("isLocked", isLocked);
}

void Cloud::OnEnable() {
  // The handlers capture this, so both tokens must be given back in OnDisable before the cloud can
  // go away.
  cameraToken_ = CameraControl::OnCamera().Add([this](float s) { Resize(s); });
  switchToken_ = InterfaceManager::OnInterfaceSwitch().Add([this](bool v) { SetVisible(v); });
}

// Stops only the camera's resizing; visibility changes still arrive, and the next OnEnable
// subscribes to the camera again.
void Cloud::StopResizing() {
  CameraControl::OnCamera().Remove(cameraToken_);
  cameraToken_ = 0;
}

void Cloud::OnDisable() {
  CameraControl::OnCamera().Remove(cameraToken_);
  InterfaceManager::OnInterfaceSwitch().Remove(switchToken_);
  cameraToken_ = switchToken_ = 0;
}

void Cloud::OnDestroy() {
  // The HUD may be gone before the cloud, so it is reached through the handle and not through a
  // stored raw pointer.
  if (auto* im = switchOffSource_.get(); im && switchOffToken_) im->switchOffEvent.Remove(switchOffToken_);
  switchOffToken_ = 0;
}

void Cloud::OnFirstFrame() {
  if (auto* cam = eng::Camera::main()) SelfScale(std::fabs(cam->gameObject()->localPosition().z));
  ChangeSortingOrder();
}

// A distance of 7.5 gives 1.1. Below 5 the result is 0, which SelfScale takes as "keep the present
// size", not as a scale.
float Cloud::ScaleForDistance(float d) {
  if (d >= 9) return 1.3f;
  if (d >= 8) return 1.2f;
  if (d >= 7) return 1.1f;
  if (d >= 6) return 1.0f;
  if (d >= 5) return 0.9f;
  return 0;
}

// A scale of 1.0 becomes about 0.574, or about 0.746 when elements are enlarged.
float Cloud::ResizeFactor(float scale, bool needScaleElements) {
  const float k = needScaleElements ? 1.3f : 1.0f;
  return scale * k * 0.75f * 0.9f * 0.85f;
}

void Cloud::SelfScale(float cameraZPos) {
  const float f = ScaleForDistance(cameraZPos);
  if (f > 0) Resize(f);
}

void Cloud::Resize(float scale) {
  const float f = ResizeFactor(scale, App::isNeedScaleElements());
  auto* go = gameObject();
  // A mirrored cloud has a negative x scale; keeping the sign stops the resize from flipping it
  // back.
  const float s = go->localScale().x < 0 ? -1.f : 1.f;
  eng::Tweens::ScaleTo(go, {s * f, f, f}, 0.5f).owner(this);
  if (auto* p = partycles.get()) p->startSize = f * 2.8f;
}

void Cloud::SetVisible(bool isVisible) {
  // A locked cloud ignores both hiding and showing and stays as it is.
  if (isLocked) return;
  if (auto* p = partycles.get()) p->emission = isVisible;
  for (auto* r : gameObject()->GetComponentsInChildren<SpriteRenderer>(false)) r->SetEnabled(isVisible);
}

eng::Routine Cloud::PuchPosition() {
  std::uniform_real_distribution<float> wait(10.f, 20.f);
  co_await eng::Wait(wait(Rng()));
  eng::Tweens::PunchPosition(gameObject(), {0, 0.5f, 0}, 2.f).owner(this);
  // Starts a fresh run and ends this one, so each bounce gets its own random pause of 10 to 20
  // seconds.
  StartCoroutine(PuchPosition());
}

void Cloud::ChangeSortingOrder() {
  // Adds to the present order, so calling this twice on one cloud raises it twice.
  for (auto* r : gameObject()->GetComponentsInChildren<SpriteRenderer>(false)) r->order += ADDITIONAL_ORDER;
  ADDITIONAL_ORDER += STEP;
}

void Cloud::SubscribeOnInterface() {
  if (isSubscribed) return;
  auto* im = InterfaceManager::instance();
  if (!im) return;  // no HUD in this scene: nothing will switch it off
  switchOffSource_ = im;
  switchOffToken_ = im->switchOffEvent.Add([this](InterfaceManager*) { switchOffHandler(); });
  isSubscribed = true;
}

void Cloud::switchOffHandler() {
  // Unsubscribes before FlyAway so that a further switch-off event does not start the flight
  // again.
  if (auto* im = switchOffSource_.get()) im->switchOffEvent.Remove(switchOffToken_);
  switchOffToken_ = 0;
  FlyAway();
}

bool Cloud::CheckCloud(const SpriteRenderer* renderer) {
  if (!renderer || !renderer->gameObject()) return false;
  const auto* go = renderer->gameObject();
  return go->CompareTag("Cloud") || go->CompareTag("AnimalCloud");
}

// Finds the highest sprite top on the unit and adds the cloud's own offset. A top of 1.2 on a
// child at local y 0.5 counts as 1.7; the unit's own sprite and those of nested units count
// without the addition. The height starts at 0, so sprites lying wholly below the origin do not
// pull the anchor down.
eng::Vec3 Cloud::getTopOfSprite(eng::GameObject* unit, eng::GameObject* cloud, CloudPos pos) {
  if (!unit) return getCloudPos(cloud, pos);
  float x = 0;
  if (auto* capsule = unit->GetComponent<eng::CapsuleCollider>()) x = capsule->center.x;
  float y = 0;
  for (auto* r : unit->GetComponentsInChildren<SpriteRenderer>(false)) {
    auto* go = r->gameObject();
    if (skippedForAnchor(*go) || !r->hasSprite()) continue;
    float top = r->top();
    if (go != unit && !go->GetComponent<IUnit>()) top += go->localPosition().y;
    y = std::max(y, top);
  }
  if (pos == CloudPos::BOTTOMCENTER && y < 0.5f) y = 0.5f;
  return eng::Vec3{x, y, 0} + getCloudPos(cloud, pos);
}

// Gives the shift that puts the cloud's chosen edge on the anchor. For BOTTOMRIGHT, a bottom of
// -0.6 and a right edge of 0.8 give {-0.8, 0.6}. Other positions lift by a quarter of the tallest
// sprite, so a height of 2 gives 0.5.
eng::Vec3 Cloud::getCloudPos(eng::GameObject* cloud, CloudPos pos) {
  if (!cloud || pos == CloudPos::NULL_ || !cloud->GetComponent<Cloud>()) return {};
  float b = 0, a = 0;
  for (auto* r : cloud->GetComponentsInChildren<SpriteRenderer>(false)) {
    if (!r->hasSprite()) continue;
    if (pos == CloudPos::BOTTOMRIGHT)
      b = std::min(b, r->bottom());
    else
      b = std::min(b, -0.25f * r->bounds.height);
    a = std::max(a, r->right());
  }
  return {pos == CloudPos::BOTTOMRIGHT ? -a : 0.f, -b, 0};
}

namespace {
// World-space top centre of a collider, axis-aligned (units stand upright).
bool colliderTop(eng::Collider* c, eng::Vec3& out) {
  const eng::Vec3 centre = c->worldCenter();
  const eng::Vec3 s = c->gameObject()->lossyScale();
  float half = 0;
  // Sizes are local, so they are scaled by the absolute world scale: a box 2 high at scale 1.5 has
  // a half height of 1.5. A capsule uses its height only when it stands along y, otherwise its
  // radius.
  if (auto* box = dynamic_cast<eng::BoxCollider*>(c))
    half = box->size.y * std::fabs(s.y) * 0.5f;
  else if (auto* cap = dynamic_cast<eng::CapsuleCollider*>(c))
    half = (cap->direction == 1 ? cap->height * 0.5f : cap->radius) * std::fabs(s.y);
  else if (auto* sph = dynamic_cast<eng::SphereCollider*>(c))
    half = sph->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  else
    return false;
  out = {centre.x, centre.y + half, 0};
  return true;
}
}  // namespace

eng::Vec3 Cloud::BuildingCloudPos(IUnit* unit) {
  if (!unit) return {};
  auto* c = unit->gameObject()->GetComponent<eng::Collider>();
  if (!c) return {};
  // The collider is enabled just for the measurement and then returned to its former state. A
  // collider type that colliderTop does not handle leaves the result at zero.
  const bool was = c->enabled();
  c->SetEnabled(true);
  eng::Vec3 out{};
  colliderTop(c, out);
  c->SetEnabled(was);
  return out;
}

}  // namespace sky
