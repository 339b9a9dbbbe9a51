#pragma once
// Fireworks around its object while the component is enabled: one burst after another at random
// pauses and places. Switching it off takes every burst it launched away at once.
#include <random>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace sky {

class FireworkLauncher : public eng::Component {
  SKY_COMPONENT(FireworkLauncher)

 public:
  // Bursts land within this half-width and half-height of the object, in its own units.
  float spreadX = 300, spreadY = 250;
  float minPause = 0.15f, maxPause = 0.6f;
  // How long one burst lives.
  float burstSeconds = 1.2f;
  // The picture of a burst.
  std::string atlas = "LevelUp", sprite = "Firework";

  // The bursts in the air now.
  std::size_t launched() const;

  void VisitFields(eng::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  eng::Routine Launching();
  void Launch();
  void ClearLaunched();

  std::vector<eng::Handle<eng::GameObject>> bursts_;
  std::mt19937 rng_{std::random_device{}()};
};

}  // namespace sky
