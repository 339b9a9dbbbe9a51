#pragma once
// A drag-and-drop item. Dragging moves the item (or a clone of it, left in place of the original)
// with the finger; a restriction lets a scroll view keep drags along the other axis, or asks for a
// press held for a while first. On release, the object under the finger, or its nearest parent
// with the surface tag, is the drop surface. Subclasses override the On* steps.
#include <string>

#include "engine/event.h"
#include "engine/ui/events.h"
#include "engine/ui/widget.h"

namespace eng::ui {

class DragDropItem : public Component, public PointerHandler {
  SKY_COMPONENT(UIDragDropItem)
 public:
  enum class Restriction : std::uint8_t { None, Horizontal, Vertical, PressAndHold };

  Restriction restriction = Restriction::None;
  bool cloneOnDrag = false;
  float pressAndHoldDelay = 1;  // seconds (PressAndHold)
  bool interactable = true;
  std::string surfaceTag = "DropSurface";  // empty: whatever lies under the finger

  // Raised on the original item also for its clones: the item being dragged (the clone when
  // cloning), and on release the same with the surface (null when none).
  Event<DragDropItem*> onDragStarted;
  Event<DragDropItem*, GameObject*> onDropped;

  bool isDragging() const { return dragging_; }
  bool isPressed() const { return pressed_; }
  bool isClone() const { return isClone_; }
  int touchId() const { return touchId_; }
  double dragStartTime() const { return dragStartTime_; }
  // The clone being dragged (original only), and a clone's original.
  DragDropItem* activeClone() const { return clone_.get(); }
  DragDropItem* original() const { return original_.get(); }

  // Every item being dragged now.
  static std::vector<DragDropItem*> dragged();

  // Starts the drag: marks the item (or a new clone, which takes over the touch) as dragging and
  // runs its OnDragDropStart.
  virtual void StartDragging();

  // The steps of a drag, for subclasses to extend (call the base to keep the toolkit's work).
  // Start: remembers where the item was and switches its collider and drag-scroll forwarding off.
  virtual void OnDragDropStart();
  // Move: follows the finger (delta in UI units).
  virtual void OnDragDropMove(Vec2 delta);
  // Release: with no surface the item returns to where it started, else it goes under the surface;
  // a clone destroys itself. A grid or table above either place lays out again.
  virtual void OnDragDropRelease(GameObject* surface);
  virtual void OnDragDropEnd() {}

  void VisitFields(FieldVisitor& v) override;
  void Update() override;
  void OnDisable() override;
  void OnPress(bool pressed) override;
  void OnDragStart() override;
  void OnDrag(Vec2 delta) override;
  void OnDragEnd() override;

 protected:
  GameObject* FindSurface(GameObject* under) const;
  void EndDrag(GameObject* under);

  bool pressed_ = false;
  bool dragging_ = false;
  bool isClone_ = false;
  int touchId_ = -1;
  double dragStartTime_ = 0;
  Handle<DragDropItem> clone_;
  Handle<DragDropItem> original_;
  Handle<GameObject> startParent_;
  Vec3 startPosition_{};
  bool colliderWasOn_ = false;
  bool dragScrollWasOn_ = false;

 private:
  void Restore();
};

}  // namespace eng::ui
