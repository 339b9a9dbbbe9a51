#pragma once
// Whether an object is in view. Renderers say where they draw (Renderable); a component that wants to
// hear when its object comes into the view of a world camera, or leaves it, derives from
// VisibilityListener and watches its object while it is enabled. The check runs once a frame, after
// LateUpdate: an object is visible while one of its own enabled renderers on a layer a camera draws
// overlaps that camera's view. A listener that stops watching while visible hears nothing more.
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace eng {

class Renderable {
 public:
  virtual ~Renderable() = default;
  // The world rectangle (x, y) it draws into now; false when it draws nothing.
  virtual bool worldBounds(Rect& out) const = 0;
};

class VisibilityListener {
 public:
  VisibilityListener() = default;
  VisibilityListener(const VisibilityListener&) = delete;
  VisibilityListener& operator=(const VisibilityListener&) = delete;
  virtual ~VisibilityListener();
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  // Whether the last check found the watched object in view.
  bool isVisible() const { return visible_; }

 protected:
  // From OnEnable and OnDisable: the notices for the object of SELF start (invisible until the next
  // check) and stop.
  void WatchVisibility(Component* self);
  void UnwatchVisibility();

 private:
  friend class Visibility;
  Handle<Component> self_;
  bool visible_ = false;
  bool watching_ = false;
};

class Visibility {
 public:
  // Whether any enabled renderer of GO is in the view of an enabled world camera.
  static bool IsVisible(const GameObject* go);
  // The frame's check (the frame hook calls it); harmless to call again.
  static void Update();
};

}  // namespace eng
