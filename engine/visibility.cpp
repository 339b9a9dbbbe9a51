/*
 * Tells listeners when their object comes into the view of a world camera or leaves it.
 * WatchVisibility puts a listener on a shared list and hooks Visibility::Update to the end of the
 * late update; each run compares IsVisible with the listener's stored state and sends a notice
 * only on a change.
 */
#include "engine/visibility.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics/layers.h"

namespace eng {
namespace {

struct Watchers {
  std::vector<VisibilityListener*> list;
  bool hooked = false;
  bool resetRegistered = false;
};

// The reset is registered once for the life of the program, and clears hooked so that the next
// WatchVisibility adds its handler again after an engine reset.
Watchers& watchers() {
  static Watchers w;
  if (!w.resetRegistered) {
    w.resetRegistered = true;
    Engine::RegisterStaticReset([] {
      watchers().list.clear();
      watchers().hooked = false;  // the world drops its hooks with the engine
    });
  }
  return w;
}

void ensureHooked() {
  auto& w = watchers();
  if (w.hooked) return;
  w.hooked = true;
  Engine::afterLateUpdate().Add(HandlerKey{&w, "Visibility"}, [] { Visibility::Update(); });
}

bool overlapsView(const Camera& cam, const Rect& b) {
  const Vec3 a = cam.WorldToViewportPoint({b.x, b.y, 0});
  const Vec3 c = cam.WorldToViewportPoint({b.x + b.width, b.y + b.height, 0});
  // The two corners can swap order in viewport space, so they are sorted before the test. The view
  // is 0..1 on both axes, and a rectangle that only touches its edge counts as visible.
  const float x0 = std::min(a.x, c.x), x1 = std::max(a.x, c.x), y0 = std::min(a.y, c.y), y1 = std::max(a.y, c.y);
  return x1 >= 0 && x0 <= 1 && y1 >= 0 && y0 <= 1;
}

}  // namespace

VisibilityListener::~VisibilityListener() {
  if (watching_) std::erase(watchers().list, this);
}

void VisibilityListener::WatchVisibility(Component* self) {
  self_ = self;
  visible_ = false;
  if (!watching_) {
    watching_ = true;
    watchers().list.push_back(this);
  }
  ensureHooked();
}

void VisibilityListener::UnwatchVisibility() {
  if (watching_) std::erase(watchers().list, this);
  watching_ = false;
  visible_ = false;
}

bool Visibility::IsVisible(const GameObject* go) {
  if (!go || !go->activeInHierarchy()) return false;
  std::vector<Camera*> cams;
  for (Camera* cam : Camera::allCameras())
    if (!cam->isUI && cam->isActiveAndEnabled() && LayerMask::Contains(cam->cullingMask, go->layer())) cams.push_back(cam);
  if (cams.empty()) return false;
  for (const Renderable* r : go->GetComponents<Renderable>()) {
    const auto* c = dynamic_cast<const Component*>(r);
    Rect b;
    if (!c || !c->enabled() || !r->worldBounds(b)) continue;
    for (const Camera* cam : cams)
      if (overlapsView(*cam, b)) return true;
  }
  return false;
}

void Visibility::Update() {
  // A notice may start or stop watching: walk a copy, and skip whoever stopped meanwhile.
  const std::vector<VisibilityListener*> now = watchers().list;
  for (VisibilityListener* l : now) {
    // Only the pointer is compared here. A listener destroyed by an earlier notice has taken
    // itself off the list, so it is skipped before anything in it is read.
    if (std::find(watchers().list.begin(), watchers().list.end(), l) == watchers().list.end()) continue;
    Component* self = l->self_.get();
    if (!self) continue;
    const bool seen = IsVisible(self->gameObject());
    if (seen == l->visible_) continue;
    // Stored before the notice, so isVisible already gives the new answer inside the callback.
    l->visible_ = seen;
    if (seen)
      l->OnBecameVisible();
    else
      l->OnBecameInvisible();
  }
}

}  // namespace eng
