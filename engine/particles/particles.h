#pragma once
// Particles, simply: an emitter sends out particles at a rate (and in bursts), each a small record that
// moves, ages and dies; the drawing shows them as quads. Emitters come from templates like any other
// component; with playOnAwake they start at their first frame (unless code played or stopped them).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "engine/visibility.h"

namespace eng {

class Camera;
namespace gfx {
class DrawList;
}

struct Particle {
  Vec3 position;  // world units (relative to the emitter unless worldSpace)
  Vec3 velocity;  // world units per second
  float age = 0;
  float lifetime = 1;
  float size = 0.1f;  // world units
  Color color = Color::white();
};

class ParticleEmitter : public Component, public Renderable {
  SKY_COMPONENT(ParticleEmitter)
 public:
  // Template fields.
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5;          // seconds of emission per play when not looping
  bool emission = true;        // emission on and off, without stopping the play
  float rate = 10;             // particles per second
  int burst = 0;               // particles sent at once when a play starts
  int maxParticles = 200;
  float startLifetime = 1;
  float startSize = 0.1f;
  float startSpeed = 1;
  Color startColor = Color::white();
  float endAlpha = 0;          // alpha at the end of a particle's life (faded linearly)
  Vec3 direction{0, 1, 0};
  float spread = 30;           // degrees either side of the direction, in the xy plane
  Vec3 gravity{};              // world units per second squared
  bool worldSpace = true;      // particles stay where they were sent when the emitter moves
  bool useUnscaledTime = false;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  int seed = 0;                // 0: a different sequence every run
  bool destroyWhenDone = false;  // a one-off effect removes its object once its last particle died
  // The drawing: off, the system runs on unseen. Its material (a shared one, by name) tints it, with
  // a tint of 0.5 leaving the particles' own colour (1 doubles it, within white).
  bool rendererEnabled = true;
  std::string material;

  void Play();
  // Ends emission; the particles out live their lives (or go at once with clear).
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const;
  // Seconds since the current (or last) play began; setting it moves the play on or back.
  float time() const { return playTime_; }
  void setTime(float seconds) { playTime_ = seconds < 0 ? 0 : seconds; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  std::size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Where a particle is in the world.
  Vec3 WorldPosition(const Particle& p) const;
  // Steps the emitter by DT seconds (Update does this with the frame time).
  void Simulate(float dt);
  // Quads for the particles, through the camera, in the emitter's sorting layer and order.
  void Draw(gfx::DrawList& list, const Camera& camera) const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void VisitFields(FieldVisitor& v) override;
  bool worldBounds(Rect& out) const override;

 private:
  void Spawn();
  float Random01();  // xorshift: cheap, and the same sequence for the same seed

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool playCalled_ = false;  // code chose before the first frame: no automatic play
  bool played_ = false;
  float playTime_ = 0;
  float pending_ = 0;  // fraction of a particle owed by the rate
  bool seeded_ = false;
  std::uint32_t rng_ = 0;
};

// Every enabled emitter on an active object whose layer the camera draws.
void DrawParticles(gfx::DrawList& list, const Camera& camera);
void RegisterParticleComponents();

}  // namespace eng
