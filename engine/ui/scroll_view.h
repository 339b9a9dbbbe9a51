#pragma once
// Scroll views. A scroll view sits on an object with a clipping panel; dragging moves that object
// and shifts the panel's clip offset the other way, so the clip stays on the screen while the
// content moves under it. After a release the content runs on with momentum, and is kept within
// the panel (at once, or with a spring). Children forward their presses and drags to it with
// DragScrollView. A spring panel moves a panel to a target; a centring component picks the child
// nearest the centre and springs the view to it.
#include <functional>

#include "engine/event.h"
#include "engine/ui/events.h"
#include "engine/ui/widget.h"

namespace eng::ui {

class Panel;
class ProgressBar;
class CenterOnChild;

enum class Movement : std::uint8_t { Horizontal, Vertical, Unrestricted, Custom };
enum class DragEffect : std::uint8_t { None, Momentum, MomentumAndSpring };
enum class ShowCondition : std::uint8_t { Always, OnlyIfNeeded, WhenDragging };

class ScrollView : public Component, public PointerHandler {
  SKY_COMPONENT(UIScrollView)
 public:
  Movement movement = Movement::Horizontal;
  Vec2 customMovement{1, 0};
  DragEffect dragEffect = DragEffect::MomentumAndSpring;
  bool restrictWithinPanel = true;
  bool disableDragIfFits = false;
  bool smoothDragStart = true;
  float momentumAmount = 35;
  float dampenStrength = 9;
  Pivot contentPivot = Pivot::TopLeft;  // where ResetPosition puts the content
  Handle<ProgressBar> horizontalScrollBar;
  Handle<ProgressBar> verticalScrollBar;
  ShowCondition showScrollBars = ShowCondition::OnlyIfNeeded;

  Event<bool> onPressed;  // the press notification
  Event<> onDragStarted;
  Event<> onDragFinished;
  Event<> onMomentumMove;
  Event<> onStoppedMoving;

  Panel* panel() const;
  bool canMoveHorizontally() const;
  bool canMoveVertically() const;
  bool isDragging() const { return pressed_ && dragStarted_; }
  bool isPressed() const { return pressed_; }
  // Whether the content is larger than the view along a way it can move (always true unless
  // disableDragIfFits).
  bool shouldMove() const;

  // The content: bounds of the widgets below, in the scroll view's own space (measured on every
  // call, so there is nothing to invalidate).
  Rect bounds() const;

  Vec2 currentMomentum() const { return momentum_; }
  void setCurrentMomentum(Vec2 m) { momentum_ = m; }

  // Moves the content by an offset in the view's parent space (RELATIVE) or in UI units (ABSOLUTE).
  void MoveRelative(Vec2 offset);
  void MoveAbsolute(Vec2 offset);
  // Brings the content back inside the panel; true when it had to move.
  bool RestrictWithinBounds(bool instant);
  bool RestrictWithinBounds(bool instant, bool horizontal, bool vertical);
  // Puts the content so that a share (0..1 on each axis, 0 = left or top) of it is in view.
  void SetDragAmount(float x, float y, bool updateScrollbars);
  // Back to the content pivot's corner (top-left by default).
  void ResetPosition();
  void UpdateScrollbars(bool recalculateBounds = true);
  void DisableSpring();

  // The press and drag that the toolkit sends (or DragScrollView forwards).
  virtual void Press(bool pressed);
  virtual void Drag(Vec2 delta);
  // A turn of the mouse wheel over the list, in pixels (up positive): the content moves that far
  // along the view's way, towards its start for a turn up, and stays within the panel.
  virtual void Scroll(float pixels);
  // The scroll view that the wheel at a screen point turns: the list under the pointer, if any.
  static ScrollView* UnderPointer(Vec2 screen);

  Handle<CenterOnChild> centerOnChild;  // set by the centring component when it wakes
  // How far the current (or last) drag has moved the content, in UI units.
  Vec2 dragDistance() const { return dragTotal_; }

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;

  void OnPress(bool pressed) override { Press(pressed); }
  void OnDrag(Vec2 delta) override { Drag(delta); }

 protected:
  void OnScrollBar(bool horizontal, float value);
  void UpdateBarVisibility();

  bool pressed_ = false;
  bool dragStarted_ = false;
  Vec2 momentum_{0, 0};
  bool ignoreBars_ = false;
  EventToken hToken_ = 0, vToken_ = 0;
  Handle<ProgressBar> hookedH_;
  Handle<ProgressBar> hookedV_;
  bool moving_ = false;
  Vec2 dragTotal_{0, 0};
  void HookBars();
  Vec2 currentDragAmount() const;
};

// Moves a panel's object to a target (local position) with a spring; the clip offset follows so
// the clip stays in place. Switched off when it arrives.
class SpringPanel : public Component {
  SKY_COMPONENT(UISpringPanel)
 public:
  Vec3 target{0, 0, 0};
  float strength = 10;
  Event<> onFinished;
  Event<Vec3> onBegin;  // a movement starts, with its target

  // Starts (or retargets) the spring on GO's panel.
  static SpringPanel* Begin(GameObject* go, Vec3 position, float strength);

  void VisitFields(FieldVisitor& v) override;
  void Update() override;
  // One step of DT seconds (Update uses the unscaled frame time).
  void Advance(float dt);
};

// Keeps a scroll view centred on one of the children of its own object (the grid inside the view).
class CenterOnChild : public Component {
  SKY_COMPONENT(UICenterOnChild)
 public:
  float springStrength = 8;
  float nextPageThreshold = 0;  // a drag longer than this moves one child on
  Event<GameObject*> onCenter;  // the child being centred (when the spring starts)
  Event<Vec3> onCenterTarget;   // the same start: where the view's panel moves to (its local position)
  Event<> onFinished;           // the spring arrived

  GameObject* centeredObject() const { return centered_.get(); }
  ScrollView* scrollView() const;

  // Centres on the child nearest the view's centre.
  void Recenter();
  void CenterOn(GameObject* child);

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void CenterOnPoint(GameObject* child, Vec2 panelCenterUi);
  Handle<GameObject> centered_;
  Handle<ScrollView> view_;
  EventToken dragToken_ = 0;
};

// Put on items inside a scroll view: their presses and drags move the view.
class DragScrollView : public Component, public PointerHandler {
  SKY_COMPONENT(UIDragScrollView)
 public:
  Handle<ScrollView> scrollView;  // found among the parents when not set

  ScrollView* target() const;
  void VisitFields(FieldVisitor& v) override;
  void OnPress(bool pressed) override;
  void OnDrag(Vec2 delta) override;
};

}  // namespace eng::ui
