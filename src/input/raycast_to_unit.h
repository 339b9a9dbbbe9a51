#pragma once
// RaycastToUnit: the click routing on the main camera of every island scene. When the first finger
// (or the left mouse button) goes down over the world, it casts into the layer "Unit", takes the
// front-most object and hands it the press: the unit's placement component (Replace) or its bubble.
// The release goes to the same object. It keeps canEnter, whether the press is still a tap: no
// farther than the screen width / 20 from the press point on either axis, and no second finger.
// A press over a HUD widget, with a window open, or with the camera farther than depth -15 never
// reaches the world.
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics/physics.h"
#include "engine/templates.h"
#include "input/vector2_int.h"

namespace sky {

class RaycastToUnit : public eng::Component {
  SKY_COMPONENT(RaycastToUnit)

 public:
  static constexpr float kRayLength = 100;
  static constexpr float kFarthestDepth = -15;

  // The object that took the current press. Whoever makes a unit under the finger sets it, so that
  // the coming release reaches that unit.
  eng::Handle<eng::GameObject> clickObject;
  // The press is still a tap; one router per scene, read by the placement and the map resources.
  static inline bool canEnter = false;
  eng::Vec3 clickPosition;     // screen point of the press
  int coef = 0;                // tap threshold in pixels
  eng::Handle<eng::GameObject> hand;  // the drag hand's object ("Hand")
  int layerNumber = 0;         // key of the last hit examined
  // Set while tiles are painted; the placement reads it before handing presses to map resources.
  static inline bool blocked = false;

  static RaycastToUnit* instance();

  // The front-most object among HITS (in the cast's order), as the press picks it once the
  // tutorial is over: the greatest sorting key, on equal keys the one the last frame drew in
  // front, else the earlier; the scan stops at an object named "Break" or tagged "MainCamera". LAST gets the key of the last hit examined.
  static eng::GameObject* ChooseHit(const std::vector<eng::RaycastHit>& hits, int* last = nullptr);
  // Every hit in the layer "Unit" under a screen point, in the cast's order.
  static std::vector<eng::RaycastHit> UnitHits(eng::Vec2 screen);
  // The press (ISDOWN) or release on GO: its placement takes it, else its bubble (on a release only
  // while the press still counts as a tap, STILLATAP, or in landing mode; then also its parent's).
  static void PressOrRelease(eng::GameObject* go, bool isDown, bool stillATap);

  void Start() override;
  void Update() override;

 private:
  void UnitCast(eng::Vec2 screen);
  void Click(bool isDown);
  void Release(bool cancelled);
  void WatchForExit(eng::Vec2 screen);
  // A release the world does not take as a tap (the HUD or a window took the finger meanwhile)
  // still ends the press on what it started on: a unit left held would lift itself.
  void EndPressWithoutTap();
  static void StopRing();
  bool exitNoted_ = false;
  bool pressed_ = false;  // the current press started on the world
};

// The grid cell under the screen's centre or the pointer.
class RaycastSingle {
 public:
  // (0, 0) when nothing lies there; logs "island is null" when the ground belongs to no island.
  static Vector2Int GetPositionInGrid(bool center);
  static inline eng::Handle<eng::GameObject> _island;
};

}  // namespace sky
