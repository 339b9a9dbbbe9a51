#pragma once
// Scenery effects that scenes and templates place: sun rays that appear at random places and drift,
// sparks that jump between the island's resources, emission that stops after a while, scrolling and
// flowing textures (water, waterfalls), a spinning object and sprites drawn through a material.
// Nothing in the code creates them and none stores anything.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng {
class Material;
class ParticleEmitter;
}  // namespace eng

namespace sky {

class Island;
class SpriteRenderer;

// An effect an area plays: it says when it is done through Finished.
class FX : public eng::Component {
  SKY_COMPONENT(FX)
 public:
  bool IsPlaying = false;
  eng::Event<FX*> Finished;

  virtual void Initialize() {}
  virtual void SwitchOn() {}
  virtual void SwitchOff() { Finished.Invoke(this); }
};

// A ray of light: switched on, it drifts a random way for its lifetime, then fades out; it also fades
// towards the bottom of the screen.
class FXSunRay : public FX {
  SKY_COMPONENT(FXSunRay)
 public:
  static constexpr eng::Color kStartTint{0.5f, 0.5f, 0.5f, 0.5f};

  float minLifeTime = 100;
  float maxLifeTime = 100;
  float MoveRadius = 2;
  eng::Handle<eng::ParticleEmitter> particle;  // the first one among the children
  eng::Handle<eng::ParticleEmitter> rend;      // the same system, as what draws it
  eng::Color color = kStartTint;              // the tint the fading works from

  void Initialize() override;
  void SwitchOn() override;
  void SwitchOff() override;
  // The material the ray is tinted by (its own copy); null before Initialize found a system.
  eng::Material* material() const;
  // The tint at viewport height Y: the stored one, its alpha scaled by Y / 0.2 below 0.2.
  static eng::Color TintAt(eng::Color stored, float y);
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine DriftAndFade();
  eng::Routine Fading();
  std::string material_;
};

// Where an effect plays.
class FXArea : public eng::Component {
  SKY_COMPONENT(FXArea)
 public:
  FX* FXObject = nullptr;
  eng::Event<FXArea*> FXFinished;

  virtual void Initialize();
  virtual void CreateFX();
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::EventToken finished_ = 0;
};

// Plays its effect at a random point within Radius of itself.
class CircleFXArea : public FXArea {
  SKY_COMPONENT(CircleFXArea)
 public:
  float Radius = 1;

  void CreateFX() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

// Plays one area's effect at a time, with random pauses between them.
class FXAreaManagerDemo : public eng::Component {
  SKY_COMPONENT(FXAreaManagerDemo)
 public:
  std::vector<FXArea*> fxArea;
  float minDelayTime = 10;
  float maxDelayTime = 60;
  FXArea* curArea = nullptr;

  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine WaitAndPlay();
  void OnAreaFinished(FXArea* area);
  eng::EventToken finished_ = 0;
};

// Switches emission off TIMEEMISSIONOFF seconds after the system starts playing, for good.
class DisableEmission : public eng::Component {
  SKY_COMPONENT(DisableEmission)
 public:
  float timeEmissionOff = 1;
  eng::Handle<eng::ParticleEmitter> curParticle;

  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

// Sparks that pause, go dark, and come back at a random placed resource of the island.
class ParticleManager : public eng::Component {
  SKY_COMPONENT(ParticleManager)
 public:
  Island* parentIsland = nullptr;
  eng::Handle<eng::ParticleEmitter> thisParticle;
  eng::ParticleEmitter* childParticle = nullptr;

  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Cycle();
  void SetEmission(bool on);
};

// Draws the sprite's own rectangle of its texture through the renderer's material.
class SpriteTexture : public eng::Component {
  SKY_COMPONENT(SpriteTexture)
 public:
  std::string sprite;

  void Awake() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

// Scrolls the main texture of the shared material with the game's time.
class ScrollUV : public eng::Component {
  SKY_COMPONENT(ScrollUV)
 public:
  float scrollSpeed_X = 0.5f;
  float scrollSpeed_Y = 0.5f;
  std::int32_t sortingOrder = 0;
  eng::Vec2 offset{0, 0};

  void Start() override;
  void Update() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

class WaterFallTest : public eng::Component {
  SKY_COMPONENT(WaterFallTest)
 public:
  std::string waterMat;  // a material's name
  float speed = 0;
  std::string texName;   // empty: the main texture
  float val = 0;

  void Update() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

class MyWater : public eng::Component {
  SKY_COMPONENT(MyWater)
 public:
  std::string material;  // a material's name
  float speed = 0;
  float move = 0;

  void Update() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

// Spins about the vertical axis, 100 degrees a second.
class Rotate : public eng::Component {
  SKY_COMPONENT(Rotate)
 public:
  eng::Vec3 angle{};

  void Start() override;
  void Update() override;
};

class TestDepthSet : public eng::Component {
  SKY_COMPONENT(TestDepthSet)
 public:
  void Start() override;
  void Call() {}
};

void RegisterSceneEffectComponents();

}  // namespace sky
