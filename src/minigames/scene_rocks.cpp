/*
 * Moves the scenery's stones and rocks. A stone's turning routine starts when it becomes visible
 * and stops when it leaves the view, and a path tween is resumed and paused along with it.
 * PlaceRocks scatters copies of its templates once, at Start. RockThrow follows the pointer by ray
 * casts during a drag, then turns the last stretch of the movement into a force that Update spends
 * little by little. Those casts use the layer that RegisterSceneRockComponents adds.
 */
#include "minigames/scene_rocks.h"

#include <cmath>
#include <random>

#include "core/app.h"
#include "core/random.h"
#include "engine/camera.h"
#include "engine/input/pointer.h"
#include "engine/physics/layers.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "minigames/stone_path.h"
#include "ui/sprite_renderer.h"
#include "world/island_ambience.h"

namespace sky {
namespace {

float stoneRange(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(Rng()); }

// The step is per frame, not per second: 0.25 degrees at 60 frames a second make 15 degrees a
// second. A stone without a parent does not turn.
void turnParent(const eng::Component& c, float degrees) {
  eng::GameObject* parent = c.gameObject()->parent();
  if (!parent) return;
  eng::Vec3 e = parent->localEulerAngles();
  e.y += degrees;
  parent->setLocalEulerAngles(e);
}

float sign(float v) { return v < 0 ? -1.0f : 1.0f; }

}  // namespace

// ---- Stones ----

void StonePath::OnBecameVisible() {
  ie = StartCoroutine(Rotate(), "Rotate");
  // A stone that was never sent along a path has no tween to resume.
  if (eng::Tweens::IsTweening(gameObject())) eng::Tweens::Pause(gameObject(), false);
}

void StonePath::OnBecameInvisible() {
  StopCoroutine(ie);
  eng::Tweens::Pause(gameObject(), true);
}

eng::Routine StonePath::Rotate() {
  for (;;) {
    co_await eng::EndOfFrame();
    turnParent(*this, rotate);
  }
}

void StonePath::move() {
  const NamedPath* path = NamedPath::Find(pathName);
  // A path needs two nodes to have a length; otherwise the stone stays where it is.
  if (!path || path->nodes.size() < 2) return;
  // Worked on as a copy, so that reversing it leaves the shared path unchanged for other stones.
  std::vector<eng::Vec3> nodes = path->nodes;
  if (reversed) std::reverse(nodes.begin(), nodes.end());
  gameObject()->setLocalPosition(nodes.front());
  // The end of a pass calls move again, which puts the stone back on the first node and reads the
  // path, time and direction afresh, so changed fields take effect from the next pass.
  eng::Tweens::MovePath(gameObject(), std::move(nodes), time, eng::Space::Local, eng::PathType::Linear)
      .ease(eng::Ease::Linear)
      .owner(this)
      .onComplete([this] { move(); });
  // A new tween would run even off screen, where no further invisible event is due to pause it.
  if (!isVisible()) eng::Tweens::Pause(gameObject(), true);
}

void StonePath::VisitFields(eng::FieldVisitor& v) {
  v.Field("time", time);
  v.Field("pathName", pathName);
  v.Field("rotate", rotate);
  v.Field("reversed", reversed);
}

void StoneRotator::OnBecameVisible() { ie_ = StartCoroutine(Rotate(), "Rotate"); }

void StoneRotator::OnBecameInvisible() { StopCoroutine(ie_); }

eng::Routine StoneRotator::Rotate() {
  speed = stoneRange(0.1f, 0.25f);
  for (;;) {
    co_await eng::EndOfFrame();
    turnParent(*this, speed);
  }
}

// ---- Rocks ----

void PlaceRocks::Start() {
  // Empty slots go first, so the random pick below cannot hit one. The test for an empty list must
  // also precede that pick, as size() - 1 would wrap around at 0.
  std::erase(rocks, nullptr);
  if (rocks.empty() || !first || !second) return;
  const eng::Vec3 a = first->position(), b = second->position();
  // The two corners may be given in either order: 5 and -2 draw from -2 to 5. Equal values are
  // returned as they are, which keeps a flat box flat.
  auto between = [](float x, float y) { return x == y ? x : stoneRange(std::min(x, y), std::max(x, y)); };
  for (int i = 0; i < rockCount; ++i) {
    eng::GameObject* original = rocks[std::uniform_int_distribution<std::size_t>(0, rocks.size() - 1)(Rng())];
    eng::GameObject* rock = eng::Instantiate(original, gameObject());
    if (!rock) continue;
    rock->SetActive(true);
    rock->setLocalEulerAngles({});
    rock->setPosition({between(a.x, b.x), between(a.y, b.y), between(a.z, b.z)});
    rock->setLocalEulerAngles({-30, 0, 0});
    if (auto* sprite = rock->GetComponent<SpriteRenderer>()) {
      sprite->sortingLayerName = sortingLayerName;
      // Depth becomes the drawing order, without sign or fraction: a z of -7.8 gives 7.
      sprite->order = int(std::trunc(std::abs(rock->position().z)));
    }
  }
}

void PlaceRocks::VisitFields(eng::FieldVisitor& v) {
  v.Field("rocks", rocks);
  v.Field("rockCount", rockCount);
  v.Field("first", first);
  v.Field("second", second);
  v.Field("sortingLayerName", sortingLayerName);
  v.Field("sortingOrderMin", sortingOrderMin);
  v.Field("sortingOrderMax", sortingOrderMax);
}

void RockThrow::Start() {
  thisTransform = gameObject();
  time = 0;
  throwRock = false;
}

bool RockThrow::Cast(eng::Vec2 screen) {
  const eng::Camera* cam = eng::Camera::main();
  if (!cam) return false;
  ray = cam->ScreenPointToRay(screen);
  const auto found = eng::Physics::Raycast(ray, eng::kInfinity, eng::LayerMask::GetMask({kArea}));
  // A miss leaves `hit` as it was, so callers go on with the last point found.
  if (!found) return false;
  hit = *found;
  return true;
}

void RockThrow::OnPointerDown(const eng::PointerEventData& e) {
  pointer_ = e.pointerId;
  if (App* app = App::instance()) app->EnableDisableCamera(true, false, false);
  if (eng::GameObject* manager = eng::FindObject(kManager)) manager->setPosition({0, 0, gameObject()->position().z});
  if (Cast(e.position)) start = hit.point;
}

void RockThrow::Update() {
  if (dragging()) {
    time += eng::Time::fixedDeltaTime();
    // Every 0.2 of counted time the start moves up to the latest point, so the throw reflects the
    // end of the drag and not its whole length.
    if (time > 0.2f) {
      time -= 0.2f;
      start = hit.point;
    }
    // The rock keeps its depth: the area may lie behind the island, so taps elsewhere reach the island.
    const eng::Pointer* p = eng::Input::pointer(pointer_);
    if (p && Cast(p->position)) gameObject()->setPosition({hit.point.x, hit.point.y, gameObject()->position().z});
  }
  if (!throwRock) return;
  // Each Update moves the rock by a twentieth of the force and then takes a twentieth off: a force
  // of 2 moves it 0.1 and leaves 1.9, so the glide slows down until a part falls to 0.01.
  if (force.x > 0.01f && force.y > 0.01f) {
    gameObject()->setPosition(gameObject()->position() +
                              eng::Vec3{force.x * direction.x, force.y * direction.y, 0} * (1.0f / 20));
    force = force - force * (1.0f / 20);
  } else {
    throwRock = false;
  }
}

void RockThrow::OnPointerUp(const eng::PointerEventData& e) {
  // Back to -1, the value dragging() reads as no pointer, so Update stops following the finger.
  pointer_ = -1;
  if (App* app = App::instance()) app->EnableDisableCamera(false, false, false);
  throwRock = true;
  if (Cast(e.position)) finish = hit.point;
  force = finish - start;
  if (eng::GameObject* manager = eng::FindObject(kManager)) manager->setPosition({0, 0, 0});
  // Sign and size are kept apart because Update compares the force with a positive limit: a
  // movement of (-3, 2) becomes direction (-1, 1) and force (3, 2).
  direction = {sign(force.x), sign(force.y), 0};
  force = {std::abs(force.x), std::abs(force.y), 0};
}

void RegisterSceneRockComponents() {
  eng::LayerMask::Add(RockThrow::kArea);
  eng::ComponentTypes::Register<StonePath>();
  eng::ComponentTypes::Register<StoneRotator>();
  eng::ComponentTypes::Register<PlaceRocks>();
  eng::ComponentTypes::Register<RockThrow>();
  eng::ComponentTypes::Register<RocksPath>();
  eng::ComponentTypes::Register<RotateRocks>();
}

}  // namespace sky
