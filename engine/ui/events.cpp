/*
 * Turns the frame's pointer events into handler calls on UI objects. Dispatch goes through the
 * events in order, keeps a Touch per pointer id from Down to Up or Cancel, and passes the stages
 * to press, drag and release, which reach an object's components through Notify. PickObject
 * decides what lies under a point, for presses, drops, hover and the world's queries alike. The
 * touches, hover, selection and listeners sit in a single EventState, which lasts until
 * ResetEvents clears it.
 */
#include "engine/ui/events.h"

#include <map>

#include "engine/camera.h"
#include "engine/input/pointer.h"
#include "engine/log.h"
#include "engine/physics/layers.h"
#include "engine/time.h"
#include "engine/ui/detail.h"
#include "engine/ui/frame.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"

namespace eng::ui {
namespace {

// The last click of a pointer that may still become a double click. A negative time means none is
// waiting: a double click sets it back to -1, so three quick clicks give one double click and the
// third starts a new pair.
struct LastClick {
  Handle<GameObject> object;
  double time = -1;
};

struct EventState {
  // A map keeps its elements in place while others come and go, so a Touch pointer stays good
  // until its own id is erased or the map is cleared.
  std::map<int, Touch> touches;
  Touch* current = nullptr;
  Handle<GameObject> hovered;
  Handle<GameObject> selected;
  Vec2 lastPosition;
  Vec2 mousePosition;
  bool mouseKnown = false;
  float dragThreshold = 8;
  double doubleClick = 0.25;
  bool enabled = true;
  std::map<int, LastClick> lastClick;
  std::map<int, std::uint64_t> releasedFromUi;  // pointer id -> frame of a release that the UI had
  // The largest value, which no real frame count reaches, so the first Dispatch is not taken for a
  // repeat.
  std::uint64_t lastFrame = ~0ull;
  Event<GameObject*> onClick;
  Event<GameObject*, bool> onPress;
};

EventState& es() {
  static EventState s;
  return s;
}

// Finds the highest widget depth among the active descendants. The caller must pass found as
// false; it tells "no widget" from a real depth of 0 and lets negative depths count: children at
// -5 and -2 give -2, not 0.
int maxChildDepth(const GameObject& g, bool& found) {
  int best = 0;
  for (std::size_t i = 0; i < g.childCount(); ++i) {
    const GameObject& c = *g.child(i);
    if (!c.activeInHierarchy()) continue;
    if (auto* w = detail::PartsOf(c).widget) {
      best = found ? std::max(best, w->depth()) : w->depth();
      found = true;
    }
    // The subtree gets its own flag. With the shared one, a branch without widgets would return 0
    // and be taken for a widget at depth 0.
    bool f = false;
    int d = maxChildDepth(c, f);
    if (f) {
      best = found ? std::max(best, d) : d;
      found = true;
    }
  }
  return best;
}

// Sets the current touch for the duration of a notification.
struct CurrentTouch {
  // Putting the earlier touch back, rather than null, keeps the outer touch current if
  // notifications nest.
  Touch* saved;
  explicit CurrentTouch(Touch* t) : saved(es().current) { es().current = t; }
  ~CurrentTouch() { es().current = saved; }
};

// The new object is stored before the two calls, so a handler that asks for the hovered object
// already gets the new one.
void setHovered(GameObject* go) {
  auto& s = es();
  GameObject* old = s.hovered.get();
  if (old == go) return;
  Handle<GameObject> next(go);
  s.hovered = go;
  if (old) Events::Notify(old, [](PointerHandler& h) { h.OnHover(false); });
  if (next) Events::Notify(next.get(), [](PointerHandler& h) { h.OnHover(true); });
}

void press(Touch& t, GameObject* hit) {
  auto& s = es();
  CurrentTouch ct(&t);
  if (t.id == 0 && s.hovered.get() != hit) {
    // The mouse's hover moves to what it pressed; buttons show their pressed look instead.
    if (auto* old = s.hovered.get()) Events::Notify(old, [](PointerHandler& h) { h.OnHover(false); });
    // No OnHover(true) is sent here; release() sends it if the mouse is still over the object
    // then.
    s.hovered = hit;
  }
  Handle<GameObject> target(hit);
  if (s.selected.get() != hit) Events::SetSelected(hit);
  if (target) Events::Notify(target.get(), [](PointerHandler& h) { h.OnPress(true); });
  if (target) s.onPress(target.get(), true);  // handlers may have destroyed it
}

// Flips y, since screen y grows downwards: a move from y 300 to 290 arrives as +10. Moves below
// the threshold go into totalDelta but raise no OnDrag; the move that crosses it is sent whole,
// right after OnDragStart.
void drag(Touch& t, Vec2 screenDelta) {
  auto& s = es();
  Vec2 d{screenDelta.x, -screenDelta.y};
  t.delta = d;
  t.totalDelta = t.totalDelta + d;
  GameObject* target = t.dragged.get();
  if (!target) return;
  CurrentTouch ct(&t);
  // Measured in a straight line from the press, so small jitter does not add up. With a threshold
  // of 8, an offset of (5, 5) is about 7.1 and waits, while (6, 6) is about 8.5 and starts the
  // drag.
  if (!t.dragStarted && (t.position - t.pressPosition).length() > s.dragThreshold) {
    t.dragStarted = true;
    Events::Notify(target, [](PointerHandler& h) { h.OnDragStart(); });
    target = t.dragged.get();  // a drag-and-drop item may have handed the drag to its clone
    if (!target) return;
  }
  if (t.dragStarted && (d.x != 0 || d.y != 0)) Events::Notify(target, [d](PointerHandler& h) { h.OnDrag(d); });
}

// Every handler may destroy objects, so objects are held by handle between notifications.
void release(Touch& t, bool cancelled) {
  auto& s = es();
  CurrentTouch ct(&t);
  // Picked before any handler runs, so what OnDragEnd or OnPress(false) moves or hides does not
  // change the drop or click target.
  Handle<GameObject> hit(Events::PickObject(t.position));
  // Dispatch erases the touch right after this, so PointerOverUI needs this note to keep claiming
  // the pointer for the rest of the frame.
  if (t.pressed) s.releasedFromUi[t.id] = Time::frameCount();
  if (t.dragStarted)
    if (GameObject* d = t.dragged.get()) Events::Notify(d, [](PointerHandler& h) { h.OnDragEnd(); });
  if (GameObject* p = t.pressed.get()) Events::Notify(p, [](PointerHandler& h) { h.OnPress(false); });
  if (GameObject* p = t.pressed.get()) s.onPress(p, false);
  // A cancelled touch has had its OnDragEnd and OnPress(false) by now, but gives no drop, click or
  // hover change.
  if (cancelled) return;
  if (t.dragStarted) {
    Handle<GameObject> dragged = t.dragged;
    if (hit && hit.get() != dragged.get())
      Events::Notify(hit.get(), [&dragged](PointerHandler& h) { h.OnDrop(dragged.get()); });
  } else if (t.pressed && hit.get() == t.pressed.get() &&
             (t.position - t.pressPosition).length() <= s.dragThreshold) {
    // The distance is tested even though no drag started: a touch whose drag target is gone never
    // starts one, yet a long move must still not click.
    Handle<GameObject> pressed = t.pressed;
    Events::Notify(pressed.get(), [](PointerHandler& h) { h.OnClick(); });
    if (pressed) s.onClick(pressed.get());
    double now = Time::unscaledTime();
    auto& lc = s.lastClick[t.id];
    // With 0.25 seconds, clicks at 10.0 and 10.2 on one object pair up; at 10.0 and 10.3 they do
    // not, and the later one becomes the new first click. OnDoubleClick follows the second OnClick
    // and does not replace it.
    if (pressed && lc.object.get() == pressed.get() && lc.time >= 0 && now - lc.time <= s.doubleClick) {
      Events::Notify(pressed.get(), [](PointerHandler& h) { h.OnDoubleClick(); });
      lc.time = -1;
    } else {
      lc.object = pressed;
      lc.time = now;
    }
  }
  if (t.id == 0) {
    // Without this, setHovered would return early for an object still under the mouse, and it
    // would not hear OnHover(true) after its press.
    s.hovered.reset();
    setHovered(hit.get());
  }
}

}  // namespace

namespace detail {
// Drops the state without notifying the objects involved. Listeners of onClick and onPress are
// removed too and must be added again. The defaults repeat those in EventState, so change both
// together.
void ResetEvents() {
  auto& s = es();
  s.touches.clear();
  s.current = nullptr;
  s.hovered.reset();
  s.selected.reset();
  s.lastPosition = {};
  s.mousePosition = {};
  s.mouseKnown = false;
  s.dragThreshold = 8;
  s.doubleClick = 0.25;
  s.enabled = true;
  s.lastClick.clear();
  s.releasedFromUi.clear();
  s.lastFrame = ~0ull;
  s.onClick.Clear();
  s.onPress.Clear();
}
}  // namespace detail

// Keeps the largest OrderKey over the active roots. The key is built like the one BuildUi sorts
// by, so what is drawn on top is also hit first. The callback returns true even for a miss,
// because children may lie outside their parent's collider.
GameObject* Events::PickObject(Vec2 screen) {
  GameObject* best = nullptr;
  detail::OrderKey bestKey;
  auto roots = Root::all();
  for (std::size_t ri = 0; ri < roots.size(); ++ri) {
    Root* r = roots[ri];
    if (!r->isActiveAndEnabled()) continue;
    Camera* cam = r->uiCamera();
    if (cam && !cam->isActiveAndEnabled()) continue;
    const int mask = cam ? cam->eventMask : ~0;
    const float camDepth = cam ? cam->depth : 0.0f;
    const Vec2 ui = r->ScreenToUi(screen);
    detail::WalkState st;
    detail::Walk(*r, st, [&](const detail::Visit& v) {
      WidgetCollider* c = v.parts->collider;
      if (!c || !c->enabled() || !LayerMask::Admits(mask, v.go->layer())) return true;
      if (v.panel->clip && !v.panel->clipRect.contains(ui)) return true;
      Rect lr = c->localRect();
      // The point is taken into the collider's own space, so rotated and scaled objects are tested
      // by their true shape and not by a bounding box.
      if (lr.width <= 0 || lr.height <= 0 || !lr.contains(v.xf.inverse(ui))) return true;
      int depth = 0;
      if (v.parts->widget) {
        depth = v.parts->widget->depth();
      } else {
        bool found = false;
        // A collider without a widget ranks with the topmost widget below it: children at depths 3
        // and 7 give 7, and no widget at all gives 0.
        depth = maxChildDepth(*v.go, found);
      }
      detail::OrderKey key{camDepth, v.panel->depth, v.panel->seq, depth, v.index, static_cast<int>(ri)};
      if (!best || bestKey < key) {
        best = v.go;
        bestKey = key;
      }
      return true;
    });
  }
  return best;
}

Touch* Events::currentTouch() { return es().current; }

// A press that hit nothing is tracked as well, with a null pressed handle, so test that handle to
// learn whether the UI took the pointer.
Touch* Events::touch(int pointerId) {
  auto& t = es().touches;
  auto it = t.find(pointerId);
  return it == t.end() ? nullptr : &it->second;
}

Vec2 Events::lastTouchPosition() { return es().lastPosition; }

bool Events::IsPressed(const GameObject* go) {
  if (!go) return false;
  for (auto& [id, t] : es().touches)
    if (t.down && t.pressed.get() == go) return true;
  return false;
}
GameObject* Events::hoveredObject() { return es().hovered.get(); }
GameObject* Events::selectedObject() { return es().selected.get(); }

void Events::SetSelected(GameObject* go) {
  auto& s = es();
  GameObject* old = s.selected.get();
  if (old == go) return;
  Handle<GameObject> next(go);
  s.selected = go;
  if (old) Notify(old, [](PointerHandler& h) { h.OnSelect(false); });
  if (next) Notify(next.get(), [](PointerHandler& h) { h.OnSelect(true); });
}

// Does nothing outside a notification. The pressed object stays as it was, so OnPress(false) still
// goes to the one that took the press.
void Events::RedirectDrag(GameObject* to) {
  if (Touch* t = es().current) t->dragged = to;
}

float Events::dragThreshold() { return es().dragThreshold; }
void Events::SetDragThreshold(float px) { es().dragThreshold = std::max(0.0f, px); }
double Events::doubleClickTime() { return es().doubleClick; }
void Events::SetDoubleClickTime(double s) { es().doubleClick = s; }
void Events::SetEnabled(bool on) { es().enabled = on; }
bool Events::enabled() { return es().enabled; }
Event<GameObject*>& Events::onClick() { return es().onClick; }
Event<GameObject*, bool>& Events::onPress() { return es().onPress; }

// Works in two passes because a handler may add, remove or destroy components. A component added
// during the round is not called, and one switched off or destroyed by an earlier handler is
// skipped. Exceptions are logged so that the remaining handlers still run.
void Events::NotifyImpl(GameObject* go, void (*call)(PointerHandler&, void*), void* ctx) {
  if (!go || !go->alive() || !go->activeInHierarchy()) return;
  std::vector<Handle<Component>> targets;
  for (std::size_t i = 0; i < go->componentCount(); ++i) {
    Component* c = go->component(i);
    if (!c->destroyed() && c->enabled() && dynamic_cast<PointerHandler*>(c)) targets.emplace_back(c);
  }
  for (auto& h : targets) {
    Component* c = h.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    try {
      call(*dynamic_cast<PointerHandler*>(c), ctx);
    } catch (const std::exception& e) {
      log::error("UI notification of '" + c->name() + "' failed: " + e.what());
    } catch (...) {
      log::error("UI notification of '" + c->name() + "' failed: unknown exception");
    }
  }
}

void Events::Dispatch() {
  auto& s = es();
  std::uint64_t frame = Time::frameCount();
  if (s.lastFrame == frame) return;
  // Marked before the enabled test, so switching input on later in a frame does not replay that
  // frame's events.
  s.lastFrame = frame;
  if (!s.enabled) return;
  bool mouseMoved = false;
  for (const PointerEvent& e : Input::events()) {
    s.lastPosition = e.position;
    if (e.id == 0) {
      s.mousePosition = e.position;
      s.mouseKnown = true;
      mouseMoved = true;
    }
    switch (e.phase) {
      case PointerPhase::Down: {
        if (Touch* old = touch(e.id); old && old->down) {
          // A press without its release (a lost event): end the old one first.
          old->down = false;
          release(*old, true);
        }
        Touch& t = s.touches[e.id];
        t = Touch{};
        t.id = e.id;
        t.position = t.pressPosition = e.position;
        t.pressTime = Time::unscaledTime();
        t.down = true;
        GameObject* hit = PickObject(e.position);
        // Both are set before press() so that an OnPress handler can already redirect the drag.
        t.pressed = hit;
        t.dragged = hit;
        press(t, hit);
        break;
      }
      case PointerPhase::Move: {
        Touch* t = touch(e.id);
        if (!t || !t->down) break;
        Vec2 d = e.position - t->position;
        t->position = e.position;
        drag(*t, d);
        break;
      }
      case PointerPhase::Up:
      case PointerPhase::Cancel: {
        Touch* t = touch(e.id);
        if (!t || !t->down) break;
        Vec2 d = e.position - t->position;
        t->position = e.position;
        // The release may come at a new place without a Move before it. Pressed at (50, 50) and
        // released at (70, 50), the 20 pixels start a drag here, and release() then ends it
        // instead of clicking.
        if (d.x != 0 || d.y != 0) drag(*t, d);
        // Cleared before release(), so IsPressed no longer counts this touch while OnPress(false)
        // runs.
        t->down = false;
        release(*t, e.phase == PointerPhase::Cancel);
        s.touches.erase(e.id);
        break;
      }
    }
  }
  // The mouse hovers while no button is down.
  if (mouseMoved && !touch(0) && s.mouseKnown) setHovered(PickObject(s.mousePosition));
  // The wheel over a list scrolls it.
  if (Input::wheel() != 0 && Input::wheelPositionKnown())
    if (ScrollView* sv = ScrollView::UnderPointer(Input::wheelPosition())) sv->Scroll(Input::wheel());
}

// The pinch value already contains the wheel, so the wheel is taken out again over the UI: 3 from
// the fingers and 1 from the wheel arrive as 4 and leave as 3.
float WorldPinchDelta() {
  const float wheel = Input::wheel();
  if (wheel != 0 && Input::wheelPositionKnown() && Events::PickObject(Input::wheelPosition()))
    return Input::pinchDelta() - wheel;
  return Input::pinchDelta();
}

Widget* PickWidget(Vec2 screen) {
  GameObject* go = Events::PickObject(screen);
  return go ? detail::PartsOf(*go).widget : nullptr;
}

// A touch that began on the UI stays the UI's even when the finger has slid off it, so the held
// touch is tested before the current position.
bool PointerOverUI(int pointerId) {
  auto& s = es();
  if (Touch* t = Events::touch(pointerId); t && t->down && t->pressed) return true;
  if (auto it = s.releasedFromUi.find(pointerId); it != s.releasedFromUi.end() && it->second == Time::frameCount())
    return true;
  if (const Pointer* p = Input::pointer(pointerId)) {
    // Before Dispatch has run in this frame there is no Touch for a new press yet, so its down
    // position is picked directly.
    if (p->pressedThisFrame && Events::PickObject(p->downPosition)) return true;
    return Events::PickObject(p->position) != nullptr;
  }
  if (pointerId == 0 && s.mouseKnown) return Events::PickObject(s.mousePosition) != nullptr;
  return false;
}

// Returns the listener already on the object if there is one, so callers share its events and
// should add to them rather than clear them.
EventListener* EventListener::Get(GameObject* go) {
  if (!go) return nullptr;
  if (auto* l = go->GetComponent<EventListener>()) return l;
  return go->AddComponent<EventListener>();
}

}  // namespace eng::ui
