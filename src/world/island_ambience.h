#pragma once
// Scenery that makes an island scene live: a group that fades near the bottom edge of the screen,
// a background island drifting to and fro, a particle effect carried along a loop, and stones sent
// around an island on named loops. Nothing in the code creates them; scenes place them.
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng {
class Collider;
class ParticleEmitter;
}  // namespace eng

namespace sky {

class SpriteRenderer;

// Fades its sprites to minAlpha (and makes them untouchable) while their lower edge is below yOffset
// of the screen's height, and back when it rises again; never while a window is open.
class ViewportTrans : public eng::Component {
  SKY_COMPONENT(ViewportTrans)
 public:
  float yOffset = 0.05f;
  float minAlpha = 0.3f;
  float alphaSpeed = 2;
  std::vector<SpriteRenderer*> rends;
  std::vector<eng::Collider*> p_col;

  void Awake() override;
  void OnEnable() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Watch();
  eng::Routine FadeOut();
  eng::Routine FadeIn();
  void SetAlpha(float a);
  float alpha_ = 1;
};

class IslandsMove : public eng::Component {
  SKY_COMPONENT(IslandsMove)
 public:
  bool moveDirection = false;
  float moveRange = 5;
  float coef = 0.001f;  // local units per frame

  void Update() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

class MiracleMove : public eng::Component {
  SKY_COMPONENT(MiracleMove)
 public:
  std::vector<eng::Vec3> path;  // local positions of a closed loop
  eng::ParticleEmitter* part = nullptr;

  void OnEnable() override;
};

// A named loop of nodes under a stone manager; copies register under their own name.
class NamedPath : public eng::Component {
  SKY_COMPONENT(NamedPath)
 public:
  std::string pathName;
  std::vector<eng::Vec3> nodes;
  bool reverse = false;
  bool ready = false;

  // The tweening service's table of named paths.
  static std::map<std::string, NamedPath*>& Table();
  static NamedPath* Find(const std::string& name);
  void OnDestroy() override;
};

class MoveManager : public eng::Component {
  SKY_COMPONENT(MoveManager)
 public:
  std::vector<eng::GameObject*> stoneGo;  // templates
  int stones = 0;
  eng::Vec2 timeRange{10, 20};            // shortest and longest lap, seconds

  void Start() override;
  // Rotates a closed loop by K: K times the second-to-last node goes first; then the last node is
  // set equal to the first again.
  static void Shift(std::vector<eng::Vec3>& nodes, int k);
};

void RegisterAmbienceComponents();

}  // namespace sky
