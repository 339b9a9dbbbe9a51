#pragma once
// A plain click router for scenes that carry it: the press and release on a unit go to its
// placement, or to its bubble when it has none, with none of the tutorial's exceptions and without
// looking through the HUD first. A press that wanders more than a twentieth of the screen's width
// before the release is no tap on a bubble.
#include <optional>
#include <vector>

#include "engine/camera.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics/physics.h"
#include "engine/templates.h"

namespace sky {

class WindowManager;

class TutorialRaycastToUnit : public eng::Component {
  SKY_COMPONENT(TutorialRaycastToUnit)

 public:
  static constexpr float kRayLength = 100;
  static constexpr float kFarthestDepth = -15;
  static constexpr eng::Vec3 kHandParked{100, 100, 100};

  std::optional<eng::RaycastHit> hit;
  eng::Vec3 point{};
  eng::Ray ray{};
  bool canEnter = false;
  eng::Handle<eng::GameObject> clickObject;
  eng::Vec3 clickPosition{};
  int coef = 0;
  eng::Handle<eng::GameObject> hand;
  eng::Handle<WindowManager> windowManager;
  eng::Handle<eng::GameObject> cameraTransform;
  bool canClick = true;
  bool isBlocked = false;

  void Start() override;
  void Update() override;

 private:
  void CastRay(eng::Vec2 screen);
  void Press(bool isDown);
};

}  // namespace sky
