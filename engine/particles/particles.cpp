/*
 * Runs particle emitters from emission to drawing. Each frame Update steps an emitter through
 * Simulate, which ages and moves the live particles, then turns rate and time into new ones
 * through Spawn. Enabled emitters list themselves in a shared registry, and a single frame drawer
 * goes through that list for each non-UI camera. Play and Stop just set state and send the burst;
 * the steady stream comes from Simulate.
 */
#include "engine/particles/particles.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/gfx/draw_list.h"
#include "engine/material.h"
#include "engine/physics/layers.h"
#include "engine/time.h"
#include "engine/ui/frame.h"

namespace eng {
namespace {

// Frame times add up in floats; what is due at a frame's time happens in that frame.
constexpr float kEmitSlack = 1e-4f;

// The frame's drawer, in with the world drawers, below the UI.
constexpr int kDrawOrder = 200;

struct Registry {
  std::vector<ParticleEmitter*> emitters;
  bool resetRegistered = false;
  bool drawing = false;
};

// The reset hook is registered once, on first use; its flag survives the reset, so later calls
// don't add a second hook.
Registry& registry() {
  static Registry r;
  if (!r.resetRegistered) {
    r.resetRegistered = true;
    Engine::RegisterStaticReset([] {
      registry().emitters.clear();
      registry().drawing = false;  // the frame drops its drawers with the engine
    });
  }
  return r;
}

std::vector<ParticleEmitter*>& emitters() { return registry().emitters; }

void ensureDrawer() {
  auto& r = registry();
  // One drawer serves all emitters; the static reset clears the flag, so the next emitter enabled
  // adds it again.
  if (r.drawing) return;
  r.drawing = true;
  ui::Frame::AddDrawer(kDrawOrder, [](gfx::DrawList& list, int, int) {
    if (registry().emitters.empty()) return;
    for (Camera* cam : Camera::allCameras())
      if (!cam->isUI) DrawParticles(list, *cam);
  });
}

// Particles take a material's tint as particle shaders do: 0.5 leaves them as they are, 1 doubles them.
Color particleTint(Color t) {
  auto twice = [](float v) { return std::min(1.0f, 2 * v); };
  return {twice(t.r), twice(t.g), twice(t.b), twice(t.a)};
}

}  // namespace

float ParticleEmitter::Random01() {
  if (!seeded_) {
    seeded_ = true;
    rng_ = seed != 0 ? static_cast<std::uint32_t>(seed) : std::random_device{}();
    // Xorshift maps zero to zero, so a zero state would make every number 0.
    if (rng_ == 0) rng_ = 0x9E3779B9u;  // xorshift never leaves zero
  }
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits over 2^24 fit a float exactly, giving 0 up to but not including 1.
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleEmitter::Play() {
  playCalled_ = true;
  // Playing again during a play restarts nothing and sends no second burst.
  if (playing_) return;
  playing_ = true;
  played_ = true;
  playTime_ = 0;
  pending_ = 0;
  // The burst goes out even with emission off, which holds back the rate alone.
  if (burst > 0) Emit(burst);
}

void ParticleEmitter::Stop(bool clear) {
  // Counts as a choice by code, so a Stop before the first frame keeps Start from playing.
  playCalled_ = true;
  playing_ = false;
  pending_ = 0;
  if (clear) Clear();
}

void ParticleEmitter::Clear() { particles_.clear(); }

bool ParticleEmitter::isEmitting() const { return playing_ && emission && rate > 0; }

void ParticleEmitter::Emit(int count) {
  // Stops at maxParticles: with 195 of 200 out, a count of 10 sends 5. A zero or negative count
  // sends none.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
}

void ParticleEmitter::Spawn() {
  Vec3 d = direction;
  float len = d.length();
  // A zero direction can't be normalised, so it falls back to straight up.
  d = len > 0 ? d * (1.0f / len) : Vec3{0, 1, 0};
  // Maps 0..1 to -spread..spread: with spread 30, a draw of 0.75 turns the direction by 15
  // degrees. Without spread no random number is drawn.
  float a = spread > 0 ? (Random01() * 2 - 1) * spread * kDegToRad : 0.0f;
  float c = std::cos(a), s = std::sin(a);
  d = {d.x * c - d.y * s, d.x * s + d.y * c, d.z};
  Particle p;
  p.position = worldSpace && gameObject() ? gameObject()->position() : Vec3{};
  p.velocity = d * startSpeed;
  p.lifetime = std::max(0.0f, startLifetime);
  p.size = startSize;
  p.color = startColor;
  particles_.push_back(p);
}

Vec3 ParticleEmitter::WorldPosition(const Particle& p) const {
  // The object's position is added but not its rotation or scale, so turning the emitter leaves
  // local particles as they are.
  if (worldSpace || !gameObject()) return p.position;
  return gameObject()->position() + p.position;
}

void ParticleEmitter::Simulate(float dt) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0)) return;
  const float fade = endAlpha - startColor.a;
  std::erase_if(particles_, [&](Particle& p) {
    p.age += dt;
    // Tested before the fade below divides by lifetime: a particle with lifetime 0 is removed
    // here.
    if (p.age >= p.lifetime) return true;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    // Worked out afresh from the start alpha, not accumulated: from 1 to 0, a quarter of the way
    // through life gives 0.75.
    p.color.a = startColor.a + fade * (p.age / p.lifetime);
    return false;
  });
  if (!playing_) return;
  float emitFor = dt;
  playTime_ += dt;
  if (!looping && playTime_ >= duration - kEmitSlack) {
    // Only the part of the step inside the duration emits: with duration 5, a step of 0.05 that
    // ends at 5.02 emits for 0.03 seconds.
    emitFor = std::max(0.0f, dt - std::max(0.0f, playTime_ - duration));
    playing_ = false;
  }
  if (!emission || rate <= 0) return;
  pending_ += rate * emitFor;
  pending_ = std::min(pending_, static_cast<float>(std::max(maxParticles, 1)));  // a long hitch sends no flood
  // Whole particles are sent and the fraction carries over: rate 10 over 0.25 seconds owes 2.5,
  // sends 2 and keeps 0.5. New particles come after the ageing pass, so they begin at age 0.
  while (pending_ >= 1 - kEmitSlack) {
    pending_ -= 1;
    // When full, the debt is still paid off, so room freed later brings no burst of overdue
    // particles.
    if (static_cast<int>(particles_.size()) >= maxParticles) continue;
    Spawn();
  }
}

void ParticleEmitter::Draw(gfx::DrawList& list, const Camera& camera) const {
  float upp = camera.unitsPerPixel();
  if (!(upp > 0)) return;
  gfx::Sort sort{list.layer(sortingLayer), sortingOrder, 0};
  const Material* tint = material.empty() ? nullptr : Material::Find(material);
  for (const Particle& p : particles_) {
    Vec3 s = camera.WorldToScreenPoint(WorldPosition(p));
    if (s.z < 0) continue;  // behind the camera
    // World size over units per pixel: 0.1 units at 0.01 per pixel makes 10 pixels.
    float px = p.size / upp;
    if (px <= 0) continue;
    gfx::RectCmd r;
    r.dst = {s.x - px / 2, s.y - px / 2, px, px};
    r.color = tint ? p.color * particleTint(tint->color) : p.color;
    r.radius = px / 2;
    list.add(r, sort);
  }
}

void ParticleEmitter::Start() {
  if (playOnAwake && !playCalled_) Play();
}

void ParticleEmitter::OnEnable() {
  emitters().push_back(this);
  ensureDrawer();
}
void ParticleEmitter::OnDisable() { std::erase(emitters(), this); }

void ParticleEmitter::Update() {
  Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
  // Without played_, an emitter still waiting for its first play would count as finished and take
  // its object with it.
  if (destroyWhenDone && played_ && !IsAlive() && gameObject()) Destroy(gameObject());
}

// Object copies go through this list as well as templates, so a setting missing here would not be
// carried over.
void ParticleEmitter::VisitFields(FieldVisitor& v) {
  v.Field("playOnAwake", playOnAwake);
  v.Field("looping", looping);
  v.Field("duration", duration);
  v.Field("emission", emission);
  v.Field("rate", rate);
  v.Field("burst", burst);
  v.Field("maxParticles", maxParticles);
  v.Field("startLifetime", startLifetime);
  v.Field("startSize", startSize);
  v.Field("startSpeed", startSpeed);
  v.Field("startColor", startColor);
  v.Field("endAlpha", endAlpha);
  v.Field("direction", direction);
  v.Field("spread", spread);
  v.Field("gravity", gravity);
  v.Field("worldSpace", worldSpace);
  v.Field("useUnscaledTime", useUnscaledTime);
  v.Field("sortingLayer", sortingLayer);
  v.Field("sortingOrder", sortingOrder);
  v.Field("seed", seed);
  v.Field("destroyWhenDone", destroyWhenDone);
  v.Field("rendererEnabled", rendererEnabled);
  v.Field("material", material);
}

bool ParticleEmitter::worldBounds(Rect& out) const {
  if (!rendererEnabled || !gameObject()) return false;
  // With no particles out, the bounds shrink to a point at the object, not to a failure.
  if (particles_.empty()) {
    const Vec3 p = gameObject()->position();
    out = {p.x, p.y, 0, 0};
    return true;
  }
  constexpr float kFar = 1e30f;
  // Starts inside out, so the first particle sets all four edges.
  float x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
  for (const Particle& p : particles_) {
    const Vec3 w = WorldPosition(p);
    const float r = p.size / 2;
    x0 = std::min(x0, w.x - r), y0 = std::min(y0, w.y - r);
    x1 = std::max(x1, w.x + r), y1 = std::max(y1, w.y + r);
  }
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

void DrawParticles(gfx::DrawList& list, const Camera& camera) {
  for (ParticleEmitter* e : emitters()) {
    if (!e->isActiveAndEnabled() || !e->rendererEnabled || e->particleCount() == 0) continue;
    if (!LayerMask::Contains(camera.cullingMask, e->gameObject()->layer())) continue;
    list.setOwner(e->gameObject()->serial());
    e->Draw(list, camera);
  }
  // Puts the owner back, so that commands added after this aren't credited to the last emitter.
  list.setOwner(0);
}

void RegisterParticleComponents() { ComponentTypes::Register<ParticleEmitter>(); }

}  // namespace eng
