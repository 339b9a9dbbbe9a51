#pragma once
// Small animations of one object: a ribbon of twelve pictures, the wobble of a harvested resource,
// a guard that lets a tap stop a camera move, and a corrector that puts a shown item back in place.
#include <functional>
#include <random>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng::ui {
class Sprite;
}

namespace sky {

class RibbonAnimation : public eng::Component {
  SKY_COMPONENT(RibbonAnimation)
 public:
  eng::Handle<eng::ui::Sprite> ribbonSprite;
  float waitTime = 0.1f;
  int frame = 1;

  eng::Routine RibbonAnim();
  void VisitFields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::RoutineHandle routine_;
};

class TreeCollectTween : public eng::Component {
  SKY_COMPONENT(TreeCollectTween)
 public:
  float ANGLE_MIN_ROTATE = 7, ANGLE_MAX_ROTATE = 12;
  float ROTATE_TIME_MIN = 1.75f, ROTATE_TIME_MAX = 3;
  float MIN_SCALE = -0.075f, MAX_SCALE = -0.025f;
  bool Rotate = true;
  bool Scale = false;
  float curTime = 0;

  void AnimateResource(eng::GameObject* go);
  void RotateResource(eng::GameObject* go);
  void ScaleResource(eng::GameObject* go);
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  float Uniform(float a, float b);
  std::mt19937 rng_{std::random_device{}()};
};

class RejectTween : public eng::Component {
  SKY_COMPONENT(RejectTween)
 public:
  void Start() override;
  void Update() override;
};

class TweenCorrector : public eng::Component {
  SKY_COMPONENT(TweenCorrector)
 public:
  eng::Vec3 locPos{}, locScale{1, 1, 1};
  bool initialized = false;
  void Initialize();
  void OnEnable() override;
};

}  // namespace sky
