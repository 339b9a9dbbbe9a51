#pragma once
// UI input: once per frame (after Update) the toolkit reads this frame's pointer events and sends
// press, release, click, double-click, drag, drop, hover and select notifications to the topmost
// object with an enabled widget collider under the pointer. "Topmost" orders by the root camera's
// depth, then panel depth, then widget depth, then hierarchy order; objects outside their panels'
// clip rectangles, on layers outside the camera's event mask, or with disabled colliders are not
// hit. Every component of the hit object that implements PointerHandler hears the notification.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace eng::ui {

class Widget;

// Notifications a component hears when it sits on the object that the pointer works on.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPress(bool /*pressed*/) {}
  virtual void OnClick() {}
  virtual void OnDoubleClick() {}
  virtual void OnHover(bool /*over*/) {}
  virtual void OnSelect(bool /*selected*/) {}
  virtual void OnDragStart() {}
  virtual void OnDrag(Vec2 /*delta*/) {}  // screen pixels, y up (the root's own units)
  virtual void OnDragEnd() {}
  virtual void OnDrop(GameObject* /*dragged*/) {}
};

// One pointer as the toolkit tracks it between its press and release.
struct Touch {
  int id = 0;
  Vec2 position;       // screen pixels
  Vec2 pressPosition;  // screen pixels
  Vec2 delta;          // last move, screen pixels (y up)
  Vec2 totalDelta;     // since the press, screen pixels (y up)
  double pressTime = 0;  // unscaled seconds
  Handle<GameObject> pressed;  // took the press
  Handle<GameObject> dragged;  // hears the drag (a clone may take it over)
  bool down = false;
  bool dragStarted = false;
};

class Events {
 public:
  // The topmost object with an enabled collider under a screen point (null when none).
  static GameObject* PickObject(Vec2 screen);
  // The touch whose notification is being sent (null outside a dispatch).
  static Touch* currentTouch();
  // A tracked touch by pointer id (null when that pointer is not down on the UI).
  static Touch* touch(int pointerId);
  static Vec2 lastTouchPosition();
  // Whether a pointer is down on the object now.
  static bool IsPressed(const GameObject* go);
  static GameObject* hoveredObject();
  static GameObject* selectedObject();
  static void SetSelected(GameObject* go);
  // Hands the drag of the current touch to another object (the clone of a drag-and-drop item).
  static void RedirectDrag(GameObject* to);

  // Pixels a pressed pointer must move before a drag starts (and a click is off).
  static float dragThreshold();
  static void SetDragThreshold(float pixels);
  static double doubleClickTime();  // seconds between two clicks
  static void SetDoubleClickTime(double seconds);
  // All UI input on or off (a test or a loading screen may switch it off).
  static void SetEnabled(bool on);
  static bool enabled();

  // Raised for every click and press that reaches an object (tutorials watch them).
  static Event<GameObject*>& onClick();
  static Event<GameObject*, bool>& onPress();

  // Sends one notification to every pointer handler on GO (enabled components of an active object).
  template <class F>
  static void Notify(GameObject* go, F&& f);

  // Reads this frame's pointer events once (the frame hook calls it after Update).
  static void Dispatch();

 private:
  static void NotifyImpl(GameObject* go, void (*call)(PointerHandler&, void*), void* ctx);
};

template <class F>
void Events::Notify(GameObject* go, F&& f) {
  NotifyImpl(
      go, [](PointerHandler& h, void* c) { (*static_cast<std::remove_reference_t<F>*>(c))(h); },
      const_cast<void*>(static_cast<const void*>(&f)));
}

// The widget on the topmost hit object (null when the object carries no widget or nothing is hit).
Widget* PickWidget(Vec2 screen);
// Whether the UI has this pointer: it went down on a widget, or it is over one now. The world
// takes a tap only when this is false.
bool PointerOverUI(int pointerId);
// The pinch the world takes this frame: the two fingers', and the wheel's unless the wheel turned
// over a widget (over a list it scrolls the list; over a window or the HUD it does nothing to the
// world).
float WorldPinchDelta();

// Callbacks for any object, without a component of one's own: EventListener::Get(go)->onClick += ...
class EventListener : public Component, public PointerHandler {
  SKY_COMPONENT(UIEventListener)
 public:
  Event<GameObject*> onClick;
  Event<GameObject*> onDoubleClick;
  Event<GameObject*, bool> onPress;
  Event<GameObject*, bool> onHover;
  Event<GameObject*, bool> onSelect;
  Event<GameObject*> onDragStart;
  Event<GameObject*, Vec2> onDrag;
  Event<GameObject*> onDragEnd;
  Event<GameObject*, GameObject*> onDrop;

  static EventListener* Get(GameObject* go);

  void OnPress(bool pressed) override { onPress(gameObject(), pressed); }
  void OnClick() override { onClick(gameObject()); }
  void OnDoubleClick() override { onDoubleClick(gameObject()); }
  void OnHover(bool over) override { onHover(gameObject(), over); }
  void OnSelect(bool selected) override { onSelect(gameObject(), selected); }
  void OnDragStart() override { onDragStart(gameObject()); }
  void OnDrag(Vec2 d) override { onDrag(gameObject(), d); }
  void OnDragEnd() override { onDragEnd(gameObject()); }
  void OnDrop(GameObject* dragged) override { onDrop(gameObject(), dragged); }
};

}  // namespace eng::ui
