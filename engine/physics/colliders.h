#pragma once
// Colliders for ray casts and point tests; there is no simulation. A collider follows its object:
// centre and sizes are in the object's local units (scaled by its world scale), its orientation is
// the object's own x and y rotation with the world z rotation, and its layer is the object's layer.
// Only enabled colliders on active objects take part.
//
// 3D colliders (box, sphere, capsule) answer Physics ray casts; BoxCollider2D is the rectangle of a
// sprite in the object's xy plane and answers Physics2D point tests and ray intersections.
#include <cstdint>
#include <optional>

#include "engine/camera.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace eng {

// Something drawn with a sorting layer and order (a world sprite). Ray hits on an object that has
// one carry its sorting, which orders hits at the same distance.
class SortingSource {
 public:
  virtual ~SortingSource() = default;
  virtual int sortingLayerRank() const = 0;  // rank in the drawing's sorting-layer table, 0 = back
  virtual std::int32_t sortingOrder() const = 0;
  // Where its picture stood in the last frame's drawing, counted from 1 (0: not drawn there): of
  // two at one layer and order, the later one shows in front.
  virtual std::uint32_t drawnAt() const { return 0; }
};

// Sorting for objects whose drawing has no component of its own yet.
class SortingGroup : public Component, public SortingSource {
  SKY_COMPONENT(SortingGroup)
 public:
  std::string layerName = "Default";  // template field "sortingLayerName"
  std::int32_t order = 0;              // template field "sortingOrder"

  int sortingLayerRank() const override;
  std::int32_t sortingOrder() const override { return order; }
  void VisitFields(FieldVisitor& v) override;
};

// What decides a 3D collider's extent besides its object's transform; the ray cast's broad phase
// keeps a copy to see when a collider changed size.
struct ColliderShape {
  Vec3 center{};
  Vec3 size{};  // box: the size; sphere: radius in x; capsule: radius in x, height in y
  int direction = 0;
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  Vec3 center{};
  bool isTrigger = false;

  int layer() const;
  // Distance along the ray to the first surface point, if the ray meets the collider within
  // maxDistance. A ray that starts inside meets it at distance 0 (so a blocker around the camera
  // stops rays).
  virtual std::optional<float> IntersectRay(const Ray& ray, float maxDistance) const = 0;
  // The centre in world space.
  Vec3 worldCenter() const;
  virtual ColliderShape shape() const = 0;
  // An axis-aligned box in world space holding the whole collider.
  virtual void worldBounds(Vec3& lo, Vec3& hi) const = 0;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider : public Collider {
  SKY_COMPONENT(BoxCollider)
 public:
  Vec3 size{1, 1, 1};
  std::optional<float> IntersectRay(const Ray& ray, float maxDistance) const override;
  ColliderShape shape() const override;
  void worldBounds(Vec3& lo, Vec3& hi) const override;
  void VisitFields(FieldVisitor& v) override;
};

class SphereCollider : public Collider {
  SKY_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;  // scaled by the largest axis of the world scale
  std::optional<float> IntersectRay(const Ray& ray, float maxDistance) const override;
  ColliderShape shape() const override;
  void worldBounds(Vec3& lo, Vec3& hi) const override;
  void VisitFields(FieldVisitor& v) override;
};

class CapsuleCollider : public Collider {
  SKY_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2;   // end to end, caps included
  int direction = 1;  // the axis: 0 x, 1 y, 2 z
  std::optional<float> IntersectRay(const Ray& ray, float maxDistance) const override;
  ColliderShape shape() const override;
  void worldBounds(Vec3& lo, Vec3& hi) const override;
  void VisitFields(FieldVisitor& v) override;
};

// A rectangle in world units around the object (offset and size scaled by its world scale, turned by
// its world z rotation), lying in the plane z = the object's world z.
class BoxCollider2D : public Component {
  SKY_COMPONENT(BoxCollider2D)
 public:
  Vec2 offset{};
  Vec2 size{1, 1};
  // A trigger only reports what it touches; rays and points still find it.
  bool isTrigger = false;

  int layer() const;
  bool OverlapPoint(Vec2 world) const;
  // The axis-aligned box in world x and y holding the rectangle.
  void worldBounds(Vec2& lo, Vec2& hi) const;
  // Whether the two rectangles' world boxes share a point (touching edges count).
  bool Overlaps(const BoxCollider2D& other) const;
  std::optional<float> IntersectRay(const Ray& ray, float maxDistance) const;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

// Registers the collider and sorting types with the template registry.
void RegisterPhysicsComponents();

}  // namespace eng
