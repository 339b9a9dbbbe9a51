#pragma once
// Orthographic cameras. A world camera looks along its forward axis (its euler angles, applied Z,
// then X, then Y). A UI camera shows orthographicSize world units above and below its centre, as a
// world camera does (one unit to one screen pixel when it has no size), y up; its UI root scales
// itself so that its own units stay screen pixels.
// Screen coordinates are pixels, origin top-left, y down; viewport coordinates are 0..1, origin
// bottom-left.
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace eng {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 at(float t) const { return origin + direction * t; }
};

class Camera : public Component {
  SKY_COMPONENT(Camera)
 public:
  bool isUI = false;
  float orthographicSize = 5;  // half the view height in world units
  float depth = 0;             // cameras draw and take input in depth order
  int cullingMask = ~0;        // layers drawn
  int eventMask = ~0;          // layers that take input through this camera
  Color backgroundColor{0.35f, 0.6f, 0.85f, 1};
  Rect viewport{0, 0, 1, 1};

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // The camera tagged "MainCamera" that is enabled, else none.
  static Camera* main();
  // Enabled cameras by depth (lowest first).
  static std::vector<Camera*> allCameras();

  float screenWidth() const;
  float screenHeight() const;
  float aspect() const { return screenWidth() / screenHeight(); }

  Vec3 right() const;
  Vec3 up() const;
  Vec3 forward() const;

  // Screen point (pixels) with depth z along the view (world units in front of the camera).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec2 ScreenToViewportPoint(Vec2 screen) const;
  Vec2 ViewportToScreenPoint(Vec2 viewport) const;
  Ray ScreenPointToRay(Vec2 screen) const;
  // World units per screen pixel.
  float unitsPerPixel() const;
  // Half the view height in world units.
  float halfHeight() const;
};

// Rotation of V by euler angles in degrees (Z, then X, then Y).
Vec3 rotateEuler(Vec3 v, Vec3 eulerDegrees);

}  // namespace eng
