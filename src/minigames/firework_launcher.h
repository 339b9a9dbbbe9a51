#pragma once
// The level-up window's firework show: while the component is enabled, bursts of one or two
// fireworks at three points around the window (left, top, right) with random pauses; switching it
// off takes every firework it launched away at once.
#include <random>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace sky {

class FireworkLauncher : public eng::Component {
  SKY_COMPONENT(FireworkLauncher)

 public:
  static constexpr double kFirstWait = 0.5;
  // A firework opens from a tenth of its picture to this.
  static constexpr float kBurstScale = 1.6f;
  // Seconds between bursts (x the least, y the most), and between the fireworks of one burst.
  eng::Vec2 delay{0.6f, 1.2f};
  eng::Vec2 delayFromOneToAnother{0.15f, 0.35f};
  // The firework templates (resource paths); one is picked at random for each firework.
  std::vector<std::string> fireworks;
  // How long one firework lives.
  float burstSeconds = 1.2f;
  eng::Handle<eng::GameObject> thisTransform;
  std::vector<eng::Handle<eng::GameObject>> fireworkPoint;

  // The point of a firework, in world units from the window's middle: C 0 the left, 1 the top,
  // 2 the right; the draws are uniform in [0, 1).
  static eng::Vec3 PointOffset(int c, float draw);
  // The horizontal squeeze that keeps the side points on a screen of this aspect (width / height).
  static float Fit(float aspect);

  // The fireworks in the air now.
  std::size_t launched() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  eng::Routine GenerateFireworkCor();
  void Launch();
  void ClearLaunched();
  float Between(eng::Vec2 range);

  std::mt19937 rng_{std::random_device{}()};
};

}  // namespace sky
