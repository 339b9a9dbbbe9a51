#pragma once
// Ray casts against colliders in chosen layers. Hits come nearest first; hits at the same distance
// (within kSameDistance) come front-most drawn first: higher sorting layer, then higher sorting
// order, then the one drawn later in the last frame, hits without sorting last; colliders of equal
// standing keep the order they were enabled in.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/camera.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"

namespace eng {

struct RaycastHit {
  Collider* collider = nullptr;      // a 3D hit
  BoxCollider2D* collider2D = nullptr;  // a 2D hit
  GameObject* gameObject = nullptr;
  Vec3 point;
  float distance = 0;
  bool hasSorting = false;
  int sortingLayer = 0;  // rank, when hasSorting
  std::int32_t sortingOrder = 0;
  std::uint32_t drawnAt = 0;  // SortingSource::drawnAt, when hasSorting

  // Layer rank x 65536 + order: the greater key is drawn in front. 0 without sorting.
  std::int64_t sortingKey() const {
    return hasSorting ? static_cast<std::int64_t>(sortingLayer) * 65536 + sortingOrder : 0;
  }
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kSameDistance = 1e-4f;

class Physics {
 public:
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                           int layerMask = LayerMask::kDefaultRaycastLayers);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = LayerMask::kDefaultRaycastLayers);
  // Through a screen point of a camera.
  static std::optional<RaycastHit> Raycast(const Camera& camera, Vec2 screen, float maxDistance = kInfinity,
                                           int layerMask = LayerMask::kDefaultRaycastLayers);
  static std::vector<RaycastHit> RaycastAll(const Camera& camera, Vec2 screen, float maxDistance = kInfinity,
                                            int layerMask = LayerMask::kDefaultRaycastLayers);
  // Enabled 3D colliders on active objects, in the order they were enabled.
  static std::vector<Collider*> Colliders();
  // RaycastAll testing every collider one by one, without the bounds tree: the reference the
  // tree's answers are held to.
  static std::vector<RaycastHit> RaycastAllEveryCollider(const Ray& ray, float maxDistance = kInfinity,
                                                         int layerMask = LayerMask::kDefaultRaycastLayers);
};

class Physics2D {
 public:
  // The front-most collider containing the point (by sorting; equal ones in the order enabled).
  static BoxCollider2D* OverlapPoint(Vec2 point, int layerMask = LayerMask::kDefaultRaycastLayers);
  // Front-most first.
  static std::vector<BoxCollider2D*> OverlapPointAll(Vec2 point, int layerMask = LayerMask::kDefaultRaycastLayers);
  // Rectangles a 3D ray passes through, as Physics sorts them.
  static std::optional<RaycastHit> GetRayIntersection(const Ray& ray, float maxDistance = kInfinity,
                                                      int layerMask = LayerMask::kDefaultRaycastLayers);
  static std::vector<RaycastHit> GetRayIntersectionAll(const Ray& ray, float maxDistance = kInfinity,
                                                       int layerMask = LayerMask::kDefaultRaycastLayers);
  static std::vector<BoxCollider2D*> Colliders();
  // The enabled rectangles on active objects that touch COLLIDER (itself left out), in the order
  // they were enabled: what a trigger checks each frame to see what it starts to touch.
  static std::vector<BoxCollider2D*> OverlapCollider(const BoxCollider2D& collider,
                                                     int layerMask = LayerMask::kDefaultRaycastLayers);
};

// Sorts hits the way the casts return them (used when merging 3D and 2D hits).
void SortHits(std::vector<RaycastHit>& hits);

}  // namespace eng
