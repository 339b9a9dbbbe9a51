/*
 * Keeps a registry of the enabled 3D and 2D colliders and answers ray, point and overlap queries
 * against it. Colliders enter and leave through OnEnable and OnDisable, and a 3D change also marks
 * the bounds tree for rebuilding at the next cast. A 3D cast asks the tree for candidates, gives
 * each the exact IntersectRay test, then sorts the hits by distance and drawing order; 2D queries
 * go through their whole list. Registry order is the order of enabling and settles ties, so each
 * step between the registry and the result has to preserve it. Ray directions are expected to have
 * unit length, since the sphere and capsule formulas leave out the division by it.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/gfx/sorting_layers.h"
#include "engine/templates.h"

namespace eng {
namespace {


Vec3 absv(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float maxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Positive angles turn y towards z: (0, 1, 0) by 90 degrees gives (0, 0, 1).
Vec3 rotX(Vec3 v, float deg) {
  if (deg == 0) return v;  // most colliders are not turned: skip the trigonometry
  float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
  return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}
// Positive angles turn z towards x: (0, 0, 1) by 90 degrees gives (1, 0, 0).
Vec3 rotY(Vec3 v, float deg) {
  if (deg == 0) return v;  // most colliders are not turned: skip the trigonometry
  float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
// Positive angles turn x towards y: (1, 0, 0) by 90 degrees gives (0, 1, 0).
Vec3 rotZ(Vec3 v, float deg) {
  if (deg == 0) return v;  // most colliders are not turned: skip the trigonometry
  float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// The collider's frame: the object's own x and y rotation with its world z rotation (children follow
// their parents' z rotation only, as positions do).
struct Frame {
  Vec3 euler;
  Vec3 scale;
  Vec3 origin;
  Vec3 toWorld(Vec3 v) const { return rotateEuler(v, euler); }
  // Undoes y, then x, then z, so it inverts a rotation applied in the order z, x, y; toWorld has
  // to keep that order or the box test goes wrong. Neither direction applies scale or origin, so
  // lengths survive and callers handle those two themselves.
  Vec3 toLocal(Vec3 v) const { return rotZ(rotX(rotY(v, -euler.y), -euler.x), -euler.z); }
};

Frame frameOf(const GameObject& go) {
  Vec3 e = go.localEulerAngles();
  return {{e.x, e.y, go.worldRotationZ()}, go.lossyScale(), go.position()};
}

// Held inside a function so that the list exists by the first use, whichever static initialiser or
// component gets there first.
std::vector<Collider*>& colliders3D() {
  static std::vector<Collider*> v;
  return v;
}
// Set whenever the 3D list changes; the bounds tree is rebuilt at the next cast.
bool& treeStale() {
  static bool stale = true;
  return stale;
}
std::vector<BoxCollider2D*>& colliders2D() {
  static std::vector<BoxCollider2D*> v;
  return v;
}

// Called from each OnEnable, but registers the callback only the first time; without the flag,
// every enabled collider would add another one.
void hookPhysicsReset() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  // Tear-down disables every collider; this only guards against leftovers of a failed callback.
  Engine::RegisterStaticReset([] {
    colliders3D().clear();
    colliders2D().clear();
    treeStale() = true;
  });
}

// Needs h.gameObject to be set already. A hit without a SortingSource keeps hasSorting false and
// its zero defaults, which places it behind the sorted ones.
void fillSorting(RaycastHit& h) {
  if (!h.gameObject) return;
  if (auto* s = h.gameObject->GetComponent<SortingSource>()) {
    h.hasSorting = true;
    h.sortingLayer = s->sortingLayerRank();
    h.sortingOrder = s->sortingOrder();
    h.drawnAt = s->drawnAt();
  }
}

// Hits in front first: greater sorting key, sorted hits before unsorted ones.
bool inFront(const RaycastHit& a, const RaycastHit& b) {
  // This comes before the keys because an unsorted hit has key 0, which would otherwise beat a
  // sorted hit with a negative rank or order.
  if (a.hasSorting != b.hasSorting) return a.hasSorting;
  if (a.sortingKey() != b.sortingKey()) return a.sortingKey() > b.sortingKey();
  return a.drawnAt > b.drawnAt;
}

bool takesPart(const Component& c, int layer, int mask) {
  return c.isActiveAndEnabled() && LayerMask::Contains(mask, layer);
}

// Distance along d to the sphere, or 0 when the origin is inside or on it. With d of unit length
// the quadratic's leading factor is 1 and drops out. For o = (0, 0, -5), d = (0, 0, 1), radius 1
// around zero: cc = 24, b = -5, disc = 1, so t = 5 - 1 = 4. A negative t means the sphere lies
// behind the origin.
std::optional<float> sphereHit(Vec3 o, Vec3 d, Vec3 c, float r) {
  Vec3 l = o - c;
  float cc = Dot(l, l) - r * r;
  if (cc <= 0) return 0.0f;
  float b = Dot(l, d);
  float disc = b * b - cc;
  if (disc < 0) return std::nullopt;
  float t = -b - std::sqrt(disc);
  if (t < 0) return std::nullopt;
  return t;
}

}  // namespace

// ---- components -----------------------------------------------------------------------------

int SortingGroup::sortingLayerRank() const { return gfx::SortingLayers::standard()->rank(layerName); }

void SortingGroup::VisitFields(FieldVisitor& v) {
  v.Field("sortingLayerName", layerName);
  v.Field("sortingOrder", order);
}

int Collider::layer() const { return gameObject() ? gameObject()->layer() : 0; }

// The centre offset is scaled in the object's own axes first, then rotated, then moved to the
// object's position; another order would skew it under uneven scale. Needs an attached game
// object.
Vec3 Collider::worldCenter() const {
  Frame f = frameOf(*gameObject());
  return f.origin + f.toWorld(center.scaled(f.scale));
}

void Collider::VisitFields(FieldVisitor& v) {
  v.Field("center", center);
  v.Field("isTrigger", isTrigger);
}

void Collider::OnEnable() {
  hookPhysicsReset();
  // Appending keeps the list in the order of enabling, which the stable sorts later rely on for
  // equal hits. A collider enabled again goes to the end.
  colliders3D().push_back(this);
  treeStale() = true;
}
void Collider::OnDisable() {
  std::erase(colliders3D(), this);
  treeStale() = true;
}

// Slab test in the box's own frame: each axis gives an entry and an exit distance, and the ray is
// inside from the latest entry to the earliest exit. A box of half size 1 at zero, met from z = -5
// along +z, gives 4 and 6 on z, so the answer is 4.
std::optional<float> BoxCollider::IntersectRay(const Ray& ray, float maxDistance) const {
  Frame f = frameOf(*gameObject());
  Vec3 c = f.origin + f.toWorld(center.scaled(f.scale));
  // Half extents need absv because a mirrored object has a negative scale, which would swap the
  // two faces of a slab.
  Vec3 h = absv(size.scaled(f.scale)) * 0.5f;
  Vec3 o = f.toLocal(ray.origin - c);
  // The direction is only rotated, never scaled, so t stays a distance in world units that can be
  // compared with maxDistance.
  Vec3 d = f.toLocal(ray.direction);
  float tmin = -kInfinity, tmax = kInfinity;
  const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, hs[3] = {h.x, h.y, h.z};
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: the origin is either between them, and the axis sets no
    // limit, or the ray misses. Dividing here could give 0/0 for an origin on a face.
    if (std::fabs(ds[i]) < 1e-9f) {
      if (os[i] < -hs[i] || os[i] > hs[i]) return std::nullopt;
      continue;
    }
    float t1 = (-hs[i] - os[i]) / ds[i], t2 = (hs[i] - os[i]) / ds[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  // The exit lies behind the origin, so the whole box does. An origin inside has a negative entry
  // and a positive exit, and the next step turns that into distance 0.
  if (tmax < 0) return std::nullopt;
  float t = std::max(0.0f, tmin);
  if (t > maxDistance) return std::nullopt;
  return t;
}

// The collider's own numbers, without the transform: the bounds tree compares them to notice an
// edited field, while transform changes reach it through GameObject::transformVersion. A new field
// that affects the bounds has to be added here too.
ColliderShape BoxCollider::shape() const { return {center, size, 0}; }

void BoxCollider::worldBounds(Vec3& lo, Vec3& hi) const {
  Frame f = frameOf(*gameObject());
  Vec3 c = f.origin + f.toWorld(center.scaled(f.scale));
  Vec3 h = absv(size.scaled(f.scale)) * 0.5f;
  // Each rotated half axis adds its absolute reach to the world axes. For half sizes (1, 1, 0)
  // turned 45 degrees about z, x gets 0.707 + 0.707 = 1.414, and so does y.
  Vec3 e = absv(f.toWorld({h.x, 0, 0})) + absv(f.toWorld({0, h.y, 0})) + absv(f.toWorld({0, 0, h.z}));
  lo = c - e;
  hi = c + e;
}

void BoxCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Field("size", size);
}

std::optional<float> SphereCollider::IntersectRay(const Ray& ray, float maxDistance) const {
  Frame f = frameOf(*gameObject());
  Vec3 c = f.origin + f.toWorld(center.scaled(f.scale));
  // The sphere stays a sphere under uneven scale, taking the largest factor: radius 0.5 with scale
  // (1, 3, 2) becomes 1.5. worldBounds uses the same rule, and the two must agree or the tree
  // would drop real hits.
  auto t = sphereHit(ray.origin, ray.direction, c, std::fabs(radius) * maxAbs(f.scale));
  if (!t || *t > maxDistance) return std::nullopt;
  return t;
}

ColliderShape SphereCollider::shape() const { return {center, {radius, 0, 0}, 0}; }

void SphereCollider::worldBounds(Vec3& lo, Vec3& hi) const {
  Frame f = frameOf(*gameObject());
  Vec3 c = f.origin + f.toWorld(center.scaled(f.scale));
  float r = std::fabs(radius) * maxAbs(f.scale);
  lo = c - Vec3{r, r, r};
  hi = c + Vec3{r, r, r};
}

void SphereCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Field("radius", radius);
}

namespace {
// A capsule in world space: the segment a-b along the unit axis ax, and the radius.
struct Segment {
  Vec3 a, b, ax;
  float half, r;
};
// Turns the collider's fields into world measures for both the ray test and the bounds. Height
// includes the round ends: radius 0.5 and height 2 at scale 1 give half = 1 - 0.5 = 0.5, a segment
// of length 1.
Segment segmentOf(const CapsuleCollider& cap) {
  Frame f = frameOf(*cap.gameObject());
  Vec3 c = f.origin + f.toWorld(cap.center.scaled(f.scale));
  // An out-of-range direction falls to the nearest axis, so -1 acts as x and 7 as z.
  int axis = std::clamp(cap.direction, 0, 2);
  Vec3 s = absv(f.scale);
  float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
  float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  float r = std::fabs(cap.radius) * across;
  // A height below the diameter would make this negative; at 0 both ends coincide and the capsule
  // becomes a sphere.
  float half = std::max(0.0f, std::fabs(cap.height) * along * 0.5f - r);
  Vec3 unit = axis == 0 ? Vec3{1, 0, 0} : axis == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
  Vec3 ax = f.toWorld(unit);
  return {c - ax * half, c + ax * half, ax, half, r};
}
}  // namespace

ColliderShape CapsuleCollider::shape() const { return {center, {radius, height, 0}, direction}; }

// The capsule is the hull of the spheres at its two ends, so the box around the two end points,
// grown by the radius, encloses it.
void CapsuleCollider::worldBounds(Vec3& lo, Vec3& hi) const {
  Segment g = segmentOf(*this);
  lo = Vec3{std::min(g.a.x, g.b.x), std::min(g.a.y, g.b.y), std::min(g.a.z, g.b.z)} - Vec3{g.r, g.r, g.r};
  hi = Vec3{std::max(g.a.x, g.b.x), std::max(g.a.y, g.b.y), std::max(g.a.z, g.b.z)} + Vec3{g.r, g.r, g.r};
}

std::optional<float> CapsuleCollider::IntersectRay(const Ray& ray, float maxDistance) const {
  auto [a, b, ax, half, r] = segmentOf(*this);

  // Inside: the origin lies within r of the segment.
  Vec3 o = ray.origin, d = ray.direction;
  float segLen = 2 * half;
  // The segment point closest to the origin. The clamp keeps origins beyond an end measured
  // against that end rather than against the endless axis line.
  float along0 = std::clamp(Dot(o - a, ax), 0.0f, segLen);
  if ((o - (a + ax * along0)).length() <= r) return 0.0f;

  std::optional<float> best;
  auto keep = [&](std::optional<float> t) {
    if (t && (!best || *t < *best)) best = t;
  };
  // Whole spheres are tested, not half ones: their inner halves lie within the body, so keeping
  // the smallest t over both spheres and the body gives the true entry point.
  keep(sphereHit(o, d, a, r));
  keep(sphereHit(o, d, b, r));
  // The body: a cylinder around the segment.
  Vec3 oa = o - a;
  float dd = Dot(d, ax), od = Dot(oa, ax);
  // Removing the part along the axis reduces the cylinder to a circle seen end on. For radius 0.5
  // and a perpendicular ray aimed at the axis from 5 away, qa = 1, qb = -10, qc = 24.75, disc = 1,
  // and t = 4.5.
  Vec3 dp = d - ax * dd, op = oa - ax * od;
  float qa = Dot(dp, dp);
  // A ray along the axis has no part across it and would divide by zero; it can only enter through
  // an end, which the spheres cover. A segment of length 0 has no body.
  if (qa > 1e-12f && segLen > 0) {
    float qb = 2 * Dot(dp, op), qc = Dot(op, op) - r * r;
    float disc = qb * qb - 4 * qa * qc;
    if (disc >= 0) {
      float t = (-qb - std::sqrt(disc)) / (2 * qa);
      // Where along the segment the endless cylinder is met; outside 0..segLen that point is not
      // on the capsule, and only the end spheres count.
      float y = od + t * dd;
      if (t >= 0 && y >= 0 && y <= segLen) keep(t);
    }
  }
  if (!best || *best > maxDistance) return std::nullopt;
  return best;
}

void CapsuleCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Field("radius", radius);
  v.Field("height", height);
  v.Field("direction", direction);
}

int BoxCollider2D::layer() const { return gameObject() ? gameObject()->layer() : 0; }

// Brings the point into the rectangle's own units by undoing position, z rotation, scale and
// offset in turn. Edges count as inside. With size 2, scale 3 and no offset, a point 2.5 to the
// right gives 0.83, within the half size of 1.
bool BoxCollider2D::OverlapPoint(Vec2 p) const {
  Frame f = frameOf(*gameObject());
  Vec3 l = rotZ(Vec3{p.x - f.origin.x, p.y - f.origin.y, 0}, -f.euler.z);
  // A rectangle flattened to zero width or height contains no point; the check has to come before
  // the divisions.
  if (f.scale.x == 0 || f.scale.y == 0) return false;
  float x = l.x / f.scale.x - offset.x, y = l.y / f.scale.y - offset.y;
  return std::fabs(x) <= std::fabs(size.x) * 0.5f && std::fabs(y) <= std::fabs(size.y) * 0.5f;
}

void BoxCollider2D::worldBounds(Vec2& lo, Vec2& hi) const {
  const Frame f = frameOf(*gameObject());
  // Starts inside out, so the first corner replaces all four limits and the later ones only widen
  // them.
  lo = {kInfinity, kInfinity};
  hi = {-kInfinity, -kInfinity};
  for (float sx : {-0.5f, 0.5f})
    for (float sy : {-0.5f, 0.5f}) {
      const Vec3 local{(offset.x + sx * size.x) * f.scale.x, (offset.y + sy * size.y) * f.scale.y, 0};
      const Vec3 w = rotZ(local, f.euler.z);
      lo = {std::min(lo.x, f.origin.x + w.x), std::min(lo.y, f.origin.y + w.y)};
      hi = {std::max(hi.x, f.origin.x + w.x), std::max(hi.y, f.origin.y + w.y)};
    }
}

// Compares the axis-aligned bounds, so a turned rectangle takes part with its enclosing box.
// Shared edges count as touching: x ranges 0..1 and 1..2 overlap.
bool BoxCollider2D::Overlaps(const BoxCollider2D& other) const {
  Vec2 alo, ahi, blo, bhi;
  worldBounds(alo, ahi);
  other.worldBounds(blo, bhi);
  return alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y;
}

// Meets the plane of the object's z, then tests the point found there. From z = -10 with direction
// z 0.5, a plane at 0 is reached at t = 20. A ray running parallel to the plane hits nothing, even
// when it lies in it.
std::optional<float> BoxCollider2D::IntersectRay(const Ray& ray, float maxDistance) const {
  float z = gameObject()->position().z;
  if (std::fabs(ray.direction.z) < 1e-9f) return std::nullopt;
  float t = (z - ray.origin.z) / ray.direction.z;
  if (t < 0 || t > maxDistance) return std::nullopt;
  Vec3 p = ray.at(t);
  if (!OverlapPoint({p.x, p.y})) return std::nullopt;
  return t;
}

void BoxCollider2D::VisitFields(FieldVisitor& v) {
  v.Field("offset", offset);
  v.Field("size", size);
  v.Field("isTrigger", isTrigger);
}

void BoxCollider2D::OnEnable() {
  hookPhysicsReset();
  colliders2D().push_back(this);
}
void BoxCollider2D::OnDisable() { std::erase(colliders2D(), this); }

void RegisterPhysicsComponents() {
  ComponentTypes::Register<BoxCollider>();
  ComponentTypes::Register<SphereCollider>();
  ComponentTypes::Register<CapsuleCollider>();
  ComponentTypes::Register<BoxCollider2D>();
  ComponentTypes::Register<SortingGroup>();
}

// ---- queries --------------------------------------------------------------------------------

void SortHits(std::vector<RaycastHit>& hits) {
  // Distance alone first, because "closer than a tolerance" is not transitive and cannot serve as
  // a sort order. Ties are then handled run by run.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  // Runs of equal distance, measured from the run's nearest hit, go front-most first.
  for (std::size_t i = 0; i < hits.size();) {
    // Measuring from the run's first hit stops a chain of small gaps from growing: 1.00000,
    // 1.00008 and 1.00015 form a run of two, and the third hit starts its own. Within a run the
    // front-most hit may be slightly farther away than the next.
    std::size_t j = i + 1;
    while (j < hits.size() && hits[j].distance - hits[i].distance <= kSameDistance) ++j;
    if (j - i > 1) std::stable_sort(hits.begin() + i, hits.begin() + j, inFront);
    i = j;
  }
}

// Every collider of LIST the ray meets within MAXDISTANCE in LAYERMASK, nearest first. LIST is a
// copy: reading components may not change the registry, but be safe.
template <class C, class Assign>
std::vector<RaycastHit> collectHits(std::vector<C*> list, const Ray& ray, float maxDistance, int layerMask,
                                    Assign assign) {
  std::vector<RaycastHit> hits;
  for (C* c : list) {
    // The cheap state and layer check goes before the geometry, so colliders outside the mask cost
    // no intersection test.
    if (!takesPart(*c, c->layer(), layerMask)) continue;
    auto t = c->IntersectRay(ray, maxDistance);
    if (!t) continue;
    RaycastHit h;
    assign(h, c);
    h.gameObject = c->gameObject();
    h.distance = *t;
    h.point = ray.at(*t);
    // Reads h.gameObject, so it has to follow the assignment above.
    fillSorting(h);
    hits.push_back(h);
  }
  SortHits(hits);
  return hits;
}

namespace {

// A bounding-volume tree over the 3D colliders' world bounds. It only narrows the list: every
// collider it yields is tested exactly as before, in the order enabled, so the answers stay the same.
// It is rebuilt at the next cast after a collider is enabled or disabled, any transform changes, or a
// collider's shape changes.
class BoundsTree {
 public:
  // The colliders whose bounds the ray may meet within maxDistance, in the order enabled.
  std::vector<Collider*> candidates(const Ray& ray, float maxDistance) {
    // Has to run before anything else reads the tree, since it may replace every index used below.
    refresh();
    std::vector<std::uint32_t> found = unbounded_;
    if (!nodes_.empty()) walk(ray, maxDistance, found);
    // The walk finds indices in tree order. Sorting restores the registry order, without which
    // equal hits could come out differently from RaycastAllEveryCollider.
    std::sort(found.begin(), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (auto i : found) out.push_back(list_[i]);
    return out;
  }

 private:
  struct Node {
    Vec3 lo, hi;
    std::uint32_t first, count;  // leaves: a range of order_; inner nodes: count 0, children first, first + 1
  };
  // The padded world bounds of one collider and their centre; items_ runs parallel to list_ and
  // shapes_.
  struct Item {
    Vec3 lo, hi, mid;
  };

  // Rebuilds the whole tree when anything it depends on has changed. The shapes are compared only
  // if the list and the transforms are unchanged: list_ may still hold colliders disabled since
  // the last build, and those must not be read through.
  void refresh() {
    bool stale = treeStale() || version_ != GameObject::transformVersion();
    if (!stale)
      for (std::size_t i = 0; i < list_.size() && !stale; ++i) stale = !(list_[i]->shape() == shapes_[i]);
    if (!stale) return;
    treeStale() = false;
    version_ = GameObject::transformVersion();
    list_ = colliders3D();
    shapes_.clear();
    items_.clear();
    order_.clear();
    unbounded_.clear();
    nodes_.clear();
    for (std::uint32_t i = 0; i < list_.size(); ++i) {
      shapes_.push_back(list_[i]->shape());
      Item it;
      list_[i]->worldBounds(it.lo, it.hi);
      // Room for the rounding of the exact tests, which work in the collider's own frame.
      float m = std::max({std::fabs(it.lo.x), std::fabs(it.lo.y), std::fabs(it.lo.z), std::fabs(it.hi.x),
                          std::fabs(it.hi.y), std::fabs(it.hi.z)});
      // Grows with the coordinates because float rounding does: bounds reaching 9 get 1e-4 * 10 =
      // 0.001 on each side.
      float pad = 1e-4f * (1 + m);
      it.lo = it.lo - Vec3{pad, pad, pad};
      it.hi = it.hi + Vec3{pad, pad, pad};
      it.mid = (it.lo + it.hi) * 0.5f;
      items_.push_back(it);
      // The centre is checked as well as m, because std::max can pass over a NaN and adding two
      // huge finite bounds can overflow. A NaN centre would also break the ordering used by
      // nth_element.
      if (std::isfinite(m) && std::isfinite(it.mid.x + it.mid.y + it.mid.z))
        order_.push_back(i);
      else
        unbounded_.push_back(i);  // no usable bounds: always tested
    }
    // Leaves nodes_ empty, which candidates checks before walking.
    if (order_.empty()) return;
    nodes_.reserve(2 * order_.size());
    // The root has to be node 0, where walk starts.
    nodes_.push_back({});
    build(0, 0, static_cast<std::uint32_t>(order_.size()));
  }

  // Fills one node from order_[first, first + count), reordering that range as it goes. Count must
  // be at least 1; the split keeps to this, since only ranges of 5 or more are divided. Ten items
  // become 5 and 5, then each 2 and 3.
  void build(std::uint32_t node, std::uint32_t first, std::uint32_t count) {
    Vec3 lo = items_[order_[first]].lo, hi = items_[order_[first]].hi;
    Vec3 mlo = items_[order_[first]].mid, mhi = mlo;
    for (std::uint32_t k = first; k < first + count; ++k) {
      const Item& it = items_[order_[k]];
      lo = {std::min(lo.x, it.lo.x), std::min(lo.y, it.lo.y), std::min(lo.z, it.lo.z)};
      hi = {std::max(hi.x, it.hi.x), std::max(hi.y, it.hi.y), std::max(hi.z, it.hi.z)};
      mlo = {std::min(mlo.x, it.mid.x), std::min(mlo.y, it.mid.y), std::min(mlo.z, it.mid.z)};
      mhi = {std::max(mhi.x, it.mid.x), std::max(mhi.y, it.mid.y), std::max(mhi.z, it.mid.z)};
    }
    nodes_[node].lo = lo;
    nodes_[node].hi = hi;
    if (count <= kLeaf) {
      nodes_[node].first = first;
      nodes_[node].count = count;
      return;
    }
    // Split at the median along the widest spread of centres.
    Vec3 spread = mhi - mlo;
    int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
    // Orders by list index, since order_ holds indices and the items themselves stay in place.
    auto key = [&](std::uint32_t i) {
      const Vec3& m = items_[i].mid;
      return axis == 0 ? m.x : axis == 1 ? m.y : m.z;
    };
    std::uint32_t half = count / 2;
    std::nth_element(order_.begin() + first, order_.begin() + first + half, order_.begin() + first + count,
                     [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
    auto left = static_cast<std::uint32_t>(nodes_.size());
    nodes_[node].first = left;
    nodes_[node].count = 0;
    // Both children are added before either is built, so they sit side by side and one index is
    // enough to find them. Nodes are reached by index here because growing the vector may move
    // them.
    nodes_.push_back({});
    nodes_.push_back({});
    build(left, first, half);
    build(left + 1, first + half, count - half);
  }

  // Whether the ray meets the box at some t in [0, maxDistance], with a little slack.
  static bool meets(const Ray& ray, float maxDistance, Vec3 lo, Vec3 hi) {
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    // Starting at 0 rejects boxes behind the origin. The slack keeps a collider right at the limit
    // for the exact test to decide: 10 becomes about 10.0011, and infinity stays infinite.
    float tmin = 0, tmax = maxDistance * (1 + 1e-4f) + 1e-4f;
    for (int i = 0; i < 3; ++i) {
      if (d[i] == 0) {
        if (o[i] < l[i] || o[i] > h[i]) return false;
        continue;
      }
      float t1 = (l[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
      if (t1 > t2) std::swap(t1, t2);
      tmin = std::max(tmin, t1);
      tmax = std::min(tmax, t2);
      if (tmin > tmax) return false;
    }
    return true;
  }

  void walk(const Ray& ray, float maxDistance, std::vector<std::uint32_t>& found) const {
    // Each level leaves at most one extra entry waiting, and halving a 32-bit count takes about 30
    // levels, so 64 places are enough.
    std::uint32_t stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& n = nodes_[stack[--top]];
      if (!meets(ray, maxDistance, n.lo, n.hi)) continue;
      if (n.count > 0) {
        // Each collider's own bounds are tested too, as a leaf's box can be much larger than those
        // of its members.
        for (std::uint32_t k = n.first; k < n.first + n.count; ++k)
          if (meets(ray, maxDistance, items_[order_[k]].lo, items_[order_[k]].hi)) found.push_back(order_[k]);
        continue;
      }
      stack[top++] = n.first;
      stack[top++] = n.first + 1;
    }
  }

  static constexpr std::uint32_t kLeaf = 4;
  std::uint64_t version_ = 0;
  std::vector<Collider*> list_;  // the colliders as enabled when built
  std::vector<ColliderShape> shapes_;
  std::vector<Item> items_;
  std::vector<std::uint32_t> order_;      // indices of list_, grouped by leaf
  std::vector<std::uint32_t> unbounded_;  // indices of list_ tested on every cast
  std::vector<Node> nodes_;
};

// One tree shared by all casts, so casts with no change in between reuse the same build.
BoundsTree& boundsTree() {
  static BoundsTree tree;
  return tree;
}

void assignCollider(RaycastHit& h, Collider* c) { h.collider = c; }

}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  return collectHits(boundsTree().candidates(ray, maxDistance), ray, maxDistance, layerMask, assignCollider);
}

std::vector<RaycastHit> Physics::RaycastAllEveryCollider(const Ray& ray, float maxDistance, int layerMask) {
  return collectHits(colliders3D(), ray, maxDistance, layerMask, assignCollider);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  // Gathers every hit rather than stopping at the nearest, because hits within kSameDistance of it
  // may be drawn in front and win.
  auto hits = RaycastAll(ray, maxDistance, layerMask);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::optional<RaycastHit> Physics::Raycast(const Camera& camera, Vec2 screen, float maxDistance, int layerMask) {
  return Raycast(camera.ScreenPointToRay(screen), maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Camera& camera, Vec2 screen, float maxDistance, int layerMask) {
  return RaycastAll(camera.ScreenPointToRay(screen), maxDistance, layerMask);
}

std::vector<Collider*> Physics::Colliders() { return colliders3D(); }

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
  std::vector<RaycastHit> hits;
  for (BoxCollider2D* c : colliders2D()) {
    if (!takesPart(*c, c->layer(), layerMask) || !c->OverlapPoint(point)) continue;
    RaycastHit h;
    h.collider2D = c;
    h.gameObject = c->gameObject();
    // The point has no depth of its own, so the hit takes the object's z. Distance stays 0, and
    // the sort below uses drawing order alone.
    h.point = {point.x, point.y, h.gameObject->position().z};
    fillSorting(h);
    hits.push_back(h);
  }
  std::stable_sort(hits.begin(), hits.end(), inFront);
  std::vector<BoxCollider2D*> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.collider2D);
  return out;
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
  auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit> Physics2D::GetRayIntersectionAll(const Ray& ray, float maxDistance, int layerMask) {
  // The 2D list has no bounds tree; each rectangle is tested, and the shared helper applies the
  // same mask and sorting as in 3D.
  return collectHits(colliders2D(), ray, maxDistance, layerMask,
                     [](RaycastHit& h, BoxCollider2D* c) { h.collider2D = c; });
}

std::optional<RaycastHit> Physics2D::GetRayIntersection(const Ray& ray, float maxDistance, int layerMask) {
  auto hits = GetRayIntersectionAll(ray, maxDistance, layerMask);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<BoxCollider2D*> Physics2D::Colliders() { return colliders2D(); }

std::vector<BoxCollider2D*> Physics2D::OverlapCollider(const BoxCollider2D& collider, int layerMask) {
  std::vector<BoxCollider2D*> out;
  for (BoxCollider2D* c : colliders2D())
    if (c != &collider && LayerMask::Admits(layerMask, c->layer()) && c->Overlaps(collider)) out.push_back(c);
  return out;
}

}  // namespace eng
