/*
 * Runs a map icon from its pop to its removal. Create builds and places the object, and
 * OnFirstFrame gives it a picture and then starts two things side by side: the chain of bounces,
 * where the end of one path starts the next, and the timer that waits for a tap. A tap or the
 * timer leads to StartTween, which picks the target, flies the icon and destroys it. move_ holds
 * the current path, and isClick, once set, stops further bounces and further take-offs.
 */
#include "stock/bonus_item_resource.h"

#include <cmath>
#include <random>

#include "core/material_sprite_manager.h"
#include "core/sound_manager.h"
#include "core/templates_manager.h"
#include "engine/camera.h"
#include "engine/particles/particles.h"
#include "engine/physics/layers.h"
#include "engine/tween/tween.h"
#include "save/user_controller.h"
#include "stock/stock_widgets.h"
#include "ui/interface_manager.h"
#include "ui/sprite_renderer.h"
#include "ui/top_panel.h"

namespace sky {

namespace {

constexpr eng::Vec3 kCameraTilt{-20, 0, 0};  // the camera's own tilt

}  // namespace

void BonusItemResource::Seed(unsigned seed) { SeedIconRandom(seed); }

// Works with or without a template: each component is looked up first and added only if it is
// lacking. sid has to be set before the first frame, which picks the picture by it.
BonusItemResource* BonusItemResource::Create(int sid, eng::Vec3 position) {
  eng::GameObject* go = nullptr;
  if (TemplatesManager* tm = TemplatesManager::instance(); tm && !tm->bonusItemResource.empty())
    go = TemplatesManager::Create(tm->bonusItemResource);
  if (!go) go = eng::GameObject::Create("BonusItemResource");
  go->setPosition(position);
  go->setLocalEulerAngles(kCameraTilt);
  auto* icon = go->GetComponent<BonusItemResource>();
  if (!icon) icon = go->AddComponent<BonusItemResource>();
  icon->sid = sid;
  auto* r = go->GetComponent<SpriteRenderer>();
  if (!r) r = go->AddComponent<SpriteRenderer>();
  r->sortingLayerName = kLayer;
  r->order = kSortingOrder;
  r->bounds = {-0.3f, -0.3f, 0.6f, 0.6f};
  return icon;
}

void BonusItemResource::OnFirstFrame() {
  if (eng::Camera* c = eng::Camera::main()) cam = c->gameObject();
  if (auto* r = gameObject()->GetComponent<SpriteRenderer>()) {
    if (auto* m = MaterialSpriteManager::instance()) {
      if (!m->defaultSpriteMaterial.empty()) r->material = m->defaultSpriteMaterial;
      if (const auto* s = m->GetSprite(sid)) r->sprite = s->WorldName();
    }
    // An item without a picture still shows, as the placeholder named after it.
    if (r->sprite.empty()) r->sprite = "storage_" + std::to_string(sid);
  }
  // Must be set before the two calls below: Bounce uses it as the length of a hop, and
  // WaitForClick waits four times as long, 4 * 0.45 = 1.8 s. The two hops take 0.9 s of that.
  timer1 = kStageTime;
  Bounce(0);
  if (!isClick) StartCoroutine(WaitForClick(), "WaitForClick");
}

void BonusItemResource::Bounce(int stage) {
  eng::GameObject* go = gameObject();
  const eng::Vec3 p = go->localPosition();
  if (stage == 0) {
    posXAdd = IconUniform(0, 1) < 0.5f ? -1 : 1;
    // With s = 1, a = 0.5 and b = 1.5 the icon rises to (0.5, 1.5) from its start and lands at (1,
    // 0), so the peak lies halfway along.
    const float a = IconUniform(0.25f, 0.75f), b = IconUniform(1, 2), s = float(posXAdd);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySingle("10_SoundsFX_Reward_1_SoundsFX_Reward_1");
    move_ = eng::Tweens::MovePath(go, {p, p + eng::Vec3{s * a, b, 0}, p + eng::Vec3{2 * s * a, 0, 0}}, timer1, eng::Space::Local,
                          eng::PathType::Linear)
        .ease(eng::Ease::Linear)
        .owner(this)
        .onComplete([this] { Bounce(1); });
  } else if (stage == 1) {
    // A tap during the first hop has already begun the flight; a second hop here would take over
    // move_.
    if (isClick) return;
    const float c = IconUniform(0.25f, 0.75f), d = IconUniform(0, 0.3f), e = IconUniform(-0.8f, -0.1f), s = float(posXAdd);
    eng::Tweens::PunchScale(go, {0, 0.2f, 0}, 1.f).owner(this);
    // The second hop is flatter and ends below its start. With s = 1, c = 0.5, d = 0.2 and e =
    // -0.4 it passes (0.5, 0.2) and ends at about (0.67, -0.4).
    move_ = eng::Tweens::MovePath(go, {p, p + eng::Vec3{s * c, d, 0}, p + eng::Vec3{1.333f * s * c, e, 0}}, timer1,
                          eng::Space::Local, eng::PathType::Linear)
        .ease(eng::Ease::Linear)
        .owner(this)
        .onComplete([this] { Bounce(2); });
  } else if (!isClick) {
    eng::Tweens::PunchScale(go, {0, -0.2f, 0}, 0.8f).owner(this);
    eng::Tweens::PunchPosition(go, {0, -0.1f, 0}, 0.8f, eng::Space::Local).owner(this);
  }
}

eng::Routine BonusItemResource::WaitForClick() {
  co_await eng::Wait(4 * timer1);
  if (!isClick) StartCoroutine(StartTween(), "StartTween");
}

void BonusItemResource::MouseUp() {
  if (!isClick) StartCoroutine(StartTween(), "StartTween");
}

// Needs the icon's local position and point to be in the same space, so StartTween changes the
// parent first. The middle point is random, which bends each flight differently: from (0, 0) to
// (5, 9) it has x between 0 and 4 and y between 0 and 8.
void BonusItemResource::BuildPath() {
  const eng::Vec3 p = gameObject()->localPosition();
  path = {p, eng::Vec3{IconUniform(p.x, point.x - 1), IconUniform(p.y, point.y - 1), p.z}, point};
}

void BonusItemResource::TakeOffPuff() {
  TemplatesManager* tm = TemplatesManager::instance();
  if (!tm || tm->particlesTemplates.size() <= kTakeOffPuff || tm->particlesTemplates[kTakeOffPuff].empty()) return;
  eng::GameObject* puff = TemplatesManager::Create(tm->particlesTemplates[kTakeOffPuff], gameObject());
  if (!puff) return;
  puff->setLocalPosition({0, 0, 0});
  const auto* r = gameObject()->GetComponent<SpriteRenderer>();
  for (eng::ParticleEmitter* p : puff->GetComponentsInChildren<eng::ParticleEmitter>(true)) {
    p->sortingLayer = r ? r->sortingLayerName : std::string(kLayer);
    // Five below the icon, 31995 against 32000, so the puff is drawn behind it.
    p->sortingOrder = (r ? r->order : kSortingOrder) - 5;
  }
}

eng::Routine BonusItemResource::StartTween() {
  SubscribeOnInterface();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySingle("9_SoundsFX_Map_Sound_4_SoundsFX_Map_Sound_4");
  TakeOffPuff();
  isClick = true;
  // Any bounce still under way gives way to the flight.
  move_.Kill();
  eng::GameObject* camera = cam.get();
  const TopPanel* top = TopPanel::instance();
  if (camera && top) {
    if (const auto* c = camera->GetComponent<eng::Camera>()) {
      // The counter is known in screen pixels, so a ray through that pixel finds the matching
      // point on the World layer. On a miss point keeps its earlier value.
      const eng::Vec3 pixel = top->GetPixelPosition(sid);
      if (auto hit = eng::Physics::Raycast(*c, {pixel.x, pixel.y}, eng::kInfinity, eng::LayerMask::GetMask({"World"})))
        point = hit->point;
    }
    // From here on the icon moves with the camera.
    eng::GameObject* marker = eng::GameObject::Create("BonusTarget");
    // The marker turns the world point into the camera's local space: it is placed, moved under
    // the camera without shifting, and read back. The icon gets the same parent, so both ends of
    // the path agree.
    marker->setPosition(point);
    marker->SetParent(camera, true);
    gameObject()->SetParent(camera, true);
    point = marker->localPosition();
    eng::DestroyImmediate(marker);
    const float depth = std::abs(camera->localPosition().z);
    // The nearer the camera, the smaller the icon ends: depth 6 gives 0.5, 8 gives 0.65, and 9 or
    // more gives 0.95.
    const float k = depth < 7 ? 0.5f : depth < 9 ? 0.65f : 0.95f;
    itemScale = {k, k, k};
  }
  BuildPath();
  const InterfaceManager* hud = InterfaceManager::instance();
  if (hud && hud->isHide) {
    FlyAway();
  } else {
    move_ = eng::Tweens::MovePath(gameObject(), {path.begin(), path.end()}, kFlightTime, eng::Space::Local).owner(this);
    eng::Tweens::ScaleTo(gameObject(), itemScale, kFlightTime).owner(this);
  }
  // Removal goes by time and not by the path's end: 3 s after take-off, while the 4 s path is
  // still running. It also covers the flight started by FlyAway.
  co_await eng::Wait(kRemoveAfter);
  eng::Destroy(gameObject());
}

void BonusItemResource::FlyAway() {
  // Pushes the target outwards from the camera's middle: 2 becomes 5, and 0 counts as left and
  // becomes -3.
  point.x += point.x > 0 ? 3.f : -3.f;
  BuildPath();
  move_.Kill();
  move_ = eng::Tweens::MovePath(gameObject(), {path.begin(), path.end()}, kFlightTime, eng::Space::Local).owner(this);
}

}  // namespace sky
