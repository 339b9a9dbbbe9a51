/*
 * Drives decorative scene effects: drifting sun rays, effects played in randomly chosen areas,
 * sparks that hop between an island's resources, and textures that scroll. The timed effects run
 * as coroutines that wait between steps, and the plain motions advance in Update. An area effect
 * travels as a chain of events: the manager picks an area, the area starts its FX, and the FX's
 * Finished event comes back through the area to the manager, which then waits and picks again.
 * Handlers must therefore be attached before an effect is switched on.
 */
#include "periphery/scene_effects.h"

#include <cmath>
#include <random>

#include "core/random.h"
#include "engine/camera.h"
#include "engine/gfx/image.h"
#include "engine/gfx/textures.h"
#include "engine/material.h"
#include "engine/particles/particles.h"
#include "engine/time.h"
#include "engine/ui/frame.h"
#include "input/replace.h"
#include "periphery/particle_sort_order.h"
#include "ui/sprite_renderer.h"
#include "world/island.h"

namespace sky {
namespace {

// An empty or reversed range gives lo, because the standard distribution requires its lower bound
// not to exceed the upper one. With minimum and maximum both 2 the result is 2.
float randomRange(float lo, float hi) {
  if (!(hi > lo)) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(Rng());
}

// A random point of the unit circle (on it, not inside it).
eng::Vec2 randomDirection() {
  const float a = randomRange(0, 2 * 3.14159265358979f);
  return {std::cos(a), std::sin(a)};
}

// A random point inside the unit circle.
eng::Vec2 randomInsideCircle() {
  // The square root spreads the points evenly over the area. A draw of 0.25 becomes radius 0.5, so
  // a quarter of the points fall in the inner half-radius, which holds a quarter of the area.
  const eng::Vec2 d = randomDirection();
  const float r = std::sqrt(randomRange(0, 1));
  return {d.x * r, d.y * r};
}

// Floor rounds towards minus infinity, so negative input wraps upwards too: -0.25 gives 0.75.
float wrap01(float v) { return v - std::floor(v); }

}  // namespace

// ---- Sun rays ----

void FXSunRay::Initialize() {
  eng::ParticleEmitter* p = gameObject()->GetComponentInChildren<eng::ParticleEmitter>(true);
  if (!p) return;
  particle = p;
  p->emission = true;
  rend = p;
  // The ray tints a copy of its material, so two rays fade apart.
  const eng::Material* shared = eng::Material::Find(p->material);
  // The object's address makes the name unique to this ray, even when the emitter names no
  // material and "SunRay" stands in.
  material_ = (p->material.empty() ? std::string("SunRay") : p->material) + "#" +
              std::to_string(reinterpret_cast<std::uintptr_t>(this));
  eng::Material* own = eng::Material::Shared(material_);
  if (shared) *own = *shared;
  // Copying the shared material overwrote the name as well, so it is set back to the ray's own.
  own->name = material_;
  p->material = material_;
  color = own->color;
}

// Null until Initialize has found an emitter, which is why callers test the result.
eng::Material* FXSunRay::material() const { return material_.empty() ? nullptr : eng::Material::Find(material_); }

// Fades the ray out towards the bottom of the view: at y 0.1 half of the stored alpha is left, at
// 0.2 all of it. The colour is taken by value, so the result never feeds back into the stored one.
eng::Color FXSunRay::TintAt(eng::Color stored, float y) {
  if (y > 0.2f) return stored;
  stored.a *= y / 0.2f;
  return stored;
}

void FXSunRay::SwitchOn() {
  eng::ParticleEmitter* p = particle.get();
  if (!p) return;
  p->rendererEnabled = true;
  // Ends a run still in progress; otherwise two drifts would move the ray at once and two fades
  // would lower its alpha.
  StopAllCoroutines();
  color = kStartTint;
  if (eng::Material* m = material()) m->color = color;
  p->emission = true;
  // Must come before Fading starts, since that routine ends as soon as it finds the emitter not
  // playing.
  p->Play();
  StartCoroutine(DriftAndFade(), "DriftAndFade");
  StartCoroutine(Fading(), "Fading");
}

// Moves the ray at constant speed for its lifetime, then keeps it moving while its alpha falls. A
// distance of 2 over 4 seconds gives speed 0.5; the direction vector is at most 1 long, so the
// lifetime's drift stays within MoveRadius, give or take a frame.
eng::Routine FXSunRay::DriftAndFade() {
  float t = randomRange(minLifeTime, maxLifeTime);
  const eng::Vec2 d = randomInsideCircle();
  const float distance = randomRange(0, MoveRadius);
  const float speed = t > 0 ? distance / t : 0;
  auto step = [&] {
    const float dt = eng::Time::deltaTime();
    gameObject()->setPosition(gameObject()->position() + eng::Vec3{d.x * speed * dt, d.y * speed * dt, 0});
    return dt;
  };
  while (t > 0) {
    t -= step();
    co_await eng::NextFrame();
  }
  float alpha = color.a;
  float trail = 60;
  while (trail > 0) {
    const float dt = step();
    trail -= dt;
    // Half a unit of alpha goes per second, so a ray starting at 1 is gone after about two
    // seconds. The 60-second trail is only an upper limit.
    alpha -= 0.5f * dt;
    color.a = alpha;
    if (alpha <= 0) {
      // Fading is stopped before SwitchOff puts the start tint back, so it can't write another
      // tint afterwards.
      StopCoroutine("Fading");
      SwitchOff();
      co_return;
    }
    co_await eng::NextFrame();
  }
}

// Works out the material's tint each frame from the current colour and screen height. DriftAndFade
// lowers only the colour's alpha; this routine carries it to the material, so both must run
// together.
eng::Routine FXSunRay::Fading() {
  for (;;) {
    eng::ParticleEmitter* p = particle.get();
    if (!p || !p->isPlaying()) co_return;
    if (const eng::Camera* cam = eng::Camera::main())
      if (eng::Material* m = material()) m->color = TintAt(color, cam->WorldToViewportPoint(gameObject()->position()).y);
    co_await eng::NextFrame();
  }
}

void FXSunRay::SwitchOff() {
  FX::SwitchOff();
  eng::ParticleEmitter* p = particle.get();
  if (!p) return;
  p->Stop();
  color = kStartTint;
  if (eng::Material* m = material()) m->color = color;
  p->rendererEnabled = false;
}

void FXSunRay::VisitFields(eng::FieldVisitor& v) {
  v.Field("minLifeTime", minLifeTime);
  v.Field("maxLifeTime", maxLifeTime);
  v.Field("MoveRadius", MoveRadius);
}

// ---- Areas ----

void FXArea::Initialize() {
  if (FXObject) FXObject->Initialize();
}

// Listens for the end of one run. Any subscription left from an earlier call is dropped first, so
// a restart can't report twice; an id of 0 stands for none. The handler clears its own
// subscription before passing the event on.
void FXArea::CreateFX() {
  if (!FXObject) return;
  if (finished_) FXObject->Finished.Remove(finished_);
  finished_ = FXObject->Finished.Add(eng::HandlerKey{this, "FXArea"}, [this](FX*) {
    if (FXObject) FXObject->Finished.Remove(finished_);
    finished_ = 0;
    FXFinished.Invoke(this);
  });
}

void FXArea::VisitFields(eng::FieldVisitor& v) { v.Field("FXObject", FXObject); }

void CircleFXArea::CreateFX() {
  // The base call attaches the finish handler, so it has to precede SwitchOn.
  FXArea::CreateFX();
  if (!FXObject) return;
  FXObject->SwitchOn();
  const eng::Vec2 d = randomDirection();
  // Distance is drawn evenly without a square root, so effects gather towards the centre of the
  // circle.
  const float r = randomRange(0, Radius);
  const eng::Vec3 at = gameObject()->position();
  FXObject->gameObject()->setPosition({at.x + d.x * r, at.y + d.y * r, at.z});
}

void CircleFXArea::VisitFields(eng::FieldVisitor& v) {
  FXArea::VisitFields(v);
  v.Field("Radius", Radius);
}

void FXAreaManagerDemo::Start() {
  // WaitAndPlay indexes this list unchecked, so null entries go first. An empty list must stop
  // here, because size() - 1 would wrap round to a huge index.
  std::erase(fxArea, nullptr);
  if (fxArea.empty()) return;
  for (FXArea* a : fxArea) a->Initialize();
  StartCoroutine(WaitAndPlay(), "WaitAndPlay");
}

eng::Routine FXAreaManagerDemo::WaitAndPlay() {
  co_await eng::Wait(randomRange(minDelayTime, maxDelayTime));
  // Both bounds of the distribution are inclusive, hence size() - 1. The same area may be drawn
  // twice running.
  curArea = fxArea[std::uniform_int_distribution<std::size_t>(0, fxArea.size() - 1)(Rng())];
  finished_ = curArea->FXFinished.Add(eng::HandlerKey{this, "FXAreaManagerDemo"},
                                      [this](FXArea* area) { OnAreaFinished(area); });
  curArea->CreateFX();
}

// Drops the handler on the finished area before the next round, which may pick another area and
// reuse finished_ for it.
void FXAreaManagerDemo::OnAreaFinished(FXArea* area) {
  area->FXFinished.Remove(finished_);
  finished_ = 0;
  StartCoroutine(WaitAndPlay(), "WaitAndPlay");
}

void FXAreaManagerDemo::VisitFields(eng::FieldVisitor& v) {
  v.Field("fxArea", fxArea);
  v.Field("minDelayTime", minDelayTime);
  v.Field("maxDelayTime", maxDelayTime);
}

// ---- Emission ----

void DisableEmission::Start() {
  curParticle = GetComponent<eng::ParticleEmitter>();
  InvokeRepeating("Check", 0, 0.5, [this] {
    eng::ParticleEmitter* p = curParticle.get();
    if (!p || !(p->time() > 0)) return;
    // The delay counts from a poll that finds the emitter's clock above zero, not from Start, so
    // an emitter that begins late still gets its emitting time. The emitter is fetched again
    // inside, as it may be gone by then.
    Invoke("Off", timeEmissionOff, [this] {
      if (eng::ParticleEmitter* q = curParticle.get()) q->emission = false;
    });
  });
}

void DisableEmission::VisitFields(eng::FieldVisitor& v) { v.Field("timeEmissionOff", timeEmissionOff); }

// ---- Sparks ----

void ParticleManager::Start() {
  parentIsland = gameObject()->GetComponentInParent<Island>();
  thisParticle = GetComponent<eng::ParticleEmitter>();
  StartCoroutine(Cycle(), "Cycle");
}

void ParticleManager::SetEmission(bool on) {
  if (eng::ParticleEmitter* p = thisParticle.get()) p->emission = on;
  if (childParticle) childParticle->emission = on;
}

// Alternates pauses and bursts of 1.5 to 3 seconds. The move to another resource follows the
// pause, in the same step that turns emission back on. An island without resources ends the cycle
// with emission on; a resource that is gone only skips the move for this round.
eng::Routine ParticleManager::Cycle() {
  for (;;) {
    co_await eng::Wait(randomRange(1.5f, 3));
    SetEmission(false);
    co_await eng::Wait(randomRange(1.5f, 3));
    SetEmission(true);
    if (!parentIsland || parentIsland->createdResources.empty()) co_return;
    const auto& list = parentIsland->createdResources;
    const Replace* resource = list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(Rng())].get();
    if (!resource) continue;
    const eng::GameObject* at = resource->gameObject()->parent() ? resource->gameObject()->parent() : resource->gameObject();
    gameObject()->setLocalPosition(at->localPosition() - eng::Vec3{0, 0.5f, 0});
    const SpriteRenderer* sprite = resource->GetComponent<SpriteRenderer>();
    if (!sprite) sprite = resource->gameObject()->GetComponentInChildren<SpriteRenderer>(true);
    if (!sprite) continue;
    if (eng::ParticleEmitter* p = thisParticle.get()) {
      p->sortingLayer = sprite->sortingLayerName;
      // The two emitters enclose the sprite in drawing order: for a sprite at 100, this one gets
      // 105 and the child 95.
      p->sortingOrder = sprite->order + 5;
    }
    if (childParticle) {
      childParticle->sortingLayer = sprite->sortingLayerName;
      childParticle->sortingOrder = sprite->order - 5;
    }
  }
}

void ParticleManager::VisitFields(eng::FieldVisitor& v) { v.Field("childParticle", childParticle); }

// ---- Textures in motion ----

void SpriteTexture::Awake() {
  SpriteRenderer* r = GetComponent<SpriteRenderer>();
  if (!r || sprite.empty()) return;
  auto& textures = eng::ui::Frame::textures();
  const eng::gfx::SpriteRef ref = eng::ResolveSprite(textures, sprite);
  const eng::gfx::Image* image = ref.texture ? textures.image(ref.texture) : nullptr;
  if (!image || image->width() <= 0 || image->height() <= 0) return;
  if (r->material.empty()) r->material = "SpriteTexture/" + sprite;
  eng::Material* m = r->sharedMaterial();
  const float w = float(image->width()), h = float(image->height());
  m->mainTexture = sprite;
  // Scale and offset cut the sprite's rectangle out of its atlas as fractions. For a 128x128
  // sprite at (64, 32) in a 512x512 image, the scale is 0.25 each way and the offset is 0.125
  // across and (512 - 160) / 512 = 0.6875 up.
  m->mainTextureScale = {float(ref.src.w) / w, float(ref.src.h) / h};
  // Texture rows run down; v runs up from the texture's bottom edge.
  m->mainTextureOffset = {float(ref.src.x) / w, (h - float(ref.src.y + ref.src.h)) / h};
}

void SpriteTexture::VisitFields(eng::FieldVisitor& v) { v.Field("sprite", sprite); }

void ScrollUV::Start() {
  SpriteRenderer* r = GetComponent<SpriteRenderer>();
  // Order 0 is taken as not set; a renderer with any other order keeps its layer and order.
  if (r && r->order == 0) {
    r->sortingLayerName = "LevelTop";
    r->order = sortingOrder;
  }
}

void ScrollUV::Update() {
  SpriteRenderer* r = GetComponent<SpriteRenderer>();
  eng::Material* m = r ? r->sharedMaterial() : nullptr;
  if (!m) return;
  // The texture repeats every whole step, so the offset is kept small: a long session keeps its precision.
  const double t = eng::Time::time();
  // The offset comes from total time, not from a running sum, so frame steps add no error. For
  // negative speeds fmod returns a negative remainder, and wrap01 turns -0.3 into 0.7.
  offset = {wrap01(float(std::fmod(t * scrollSpeed_X, 1.0))), wrap01(float(std::fmod(t * scrollSpeed_Y, 1.0)))};
  m->mainTextureOffset = offset;
}

void ScrollUV::VisitFields(eng::FieldVisitor& v) {
  v.Field("scrollSpeed_X", scrollSpeed_X);
  v.Field("scrollSpeed_Y", scrollSpeed_Y);
  v.Field("sortingOrder", sortingOrder);
}

void WaterFallTest::Update() {
  val += speed * eng::Time::deltaTime();
  // The material is found by name and shared, so everything drawn with it scrolls. An empty
  // texName selects the main texture.
  if (eng::Material* m = eng::Material::Shared(waterMat))
    m->SetTextureOffset(texName.empty() ? eng::Material::kMainTexture : std::string_view(texName), {0, wrap01(val)});
}

void WaterFallTest::VisitFields(eng::FieldVisitor& v) {
  v.Field("waterMat", waterMat);
  v.Field("speed", speed);
  v.Field("texName", texName);
}

void MyWater::Update() {
  move += speed * eng::Time::deltaTime();
  if (eng::Material* m = eng::Material::Shared(material)) m->mainTextureOffset = {move, 0};
}

void MyWater::VisitFields(eng::FieldVisitor& v) {
  v.Field("material", material);
  v.Field("speed", speed);
}

// The angles are read once and written back whole every frame, so a rotation set elsewhere after
// Start is overwritten.
void Rotate::Start() { angle = gameObject()->localEulerAngles(); }

void Rotate::Update() {
  // Scaling by frame time keeps the speed independent of the frame rate: at 60 frames a second
  // each step adds about 1.67.
  angle.y += 100 * eng::Time::deltaTime();
  gameObject()->setLocalEulerAngles(angle);
}

void TestDepthSet::Start() {
  if (SpriteRenderer* r = GetComponent<SpriteRenderer>()) {
    r->sortingLayerName = "LevelTop";
    r->order = -29999;
  }
}

// ParticleSortOrder has its own header but is registered along with the components defined here.
void RegisterSceneEffectComponents() {
  eng::ComponentTypes::Register<FX>();
  eng::ComponentTypes::Register<FXSunRay>();
  eng::ComponentTypes::Register<FXArea>();
  eng::ComponentTypes::Register<CircleFXArea>();
  eng::ComponentTypes::Register<FXAreaManagerDemo>();
  eng::ComponentTypes::Register<DisableEmission>();
  eng::ComponentTypes::Register<ParticleManager>();
  eng::ComponentTypes::Register<ParticleSortOrder>();
  eng::ComponentTypes::Register<SpriteTexture>();
  eng::ComponentTypes::Register<ScrollUV>();
  eng::ComponentTypes::Register<WaterFallTest>();
  eng::ComponentTypes::Register<MyWater>();
  eng::ComponentTypes::Register<Rotate>();
  eng::ComponentTypes::Register<TestDepthSet>();
}

}  // namespace sky
