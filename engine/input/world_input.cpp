/*
 * Routes each frame's pointers to the UI or to objects in the world. Process runs after the
 * update, once per frame: a press opens a Track that records who took it, later movement and
 * release are delivered by that Track, and the release removes it. Pick finds what lies under a
 * point, and deliver calls the handlers of the chosen object. Handlers may destroy objects or
 * clear the shared state while it runs, so targets are held as handles and tracks are looked up
 * again after calls.
 */
#include "engine/input/world_input.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/input/pointer.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/time.h"
#include "engine/ui/events.h"

namespace eng {
namespace {

// One press, from down to release. Once tap turns false it stays so for the rest of the press.
struct Track {
  Handle<GameObject> target;
  bool ui = false;
  bool tap = true;
  Vec2 press;
};

struct GestureState {
  UiHitTest uiTest;  // kept across engine resets: the widget toolkit sets it once
  bool hooked = false;
  bool resetRegistered = false;
  // No frame has been handled yet; the largest value keeps frame 0 from looking already done.
  std::uint64_t lastFrame = ~0ull;
  std::map<int, Track> tracks;
  std::vector<std::pair<std::uint64_t, int>> modals;
  // Not set back by the engine reset, so a token from before it cannot pop a modal pushed
  // afterwards.
  std::uint64_t nextModal = 1;
  float threshold = 0;
  Event<float> pinch;
  Event<const PointerEventData&> drag;
  Event<> back;
};

GestureState& gestureState() {
  static GestureState s;
  return s;
}

// The object from HIT upward that has an active pointer handler.
GameObject* handlerObject(GameObject* go) {
  for (; go; go = go->parent()) {
    for (std::size_t i = 0; i < go->componentCount(); ++i) {
      Component* c = go->component(i);
      if (c->isActiveAndEnabled() && dynamic_cast<IPointerHandler*>(c)) return go;
    }
  }
  return nullptr;
}

// Calls the active pointer handlers on one object. Each handle is checked just before its call, so
// a component destroyed or disabled by an earlier handler is skipped, and nothing more is called
// once the object itself is gone. An exception is logged and the next handler still runs.
template <class F>
void deliver(GameObject* go, const char* what, F&& call) {
  if (!go) return;
  Handle<GameObject> keep(go);
  // Handlers may add or destroy components; walk a snapshot of handles.
  std::vector<Handle<Component>> list;
  for (std::size_t i = 0; i < go->componentCount(); ++i) list.emplace_back(go->component(i));
  for (auto& h : list) {
    Component* c = h.get();
    if (!c || !keep || !c->isActiveAndEnabled()) continue;
    auto* handler = dynamic_cast<IPointerHandler*>(c);
    if (!handler) continue;
    try {
      call(*handler);
    } catch (const std::exception& e) {
      log::error(std::string(what) + " of '" + go->name() + "' failed: " + e.what());
    } catch (...) {
      log::error(std::string(what) + " of '" + go->name() + "' failed: unknown exception");
    }
  }
}

template <class F>
void guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& ex) {
    log::error(std::string(what) + " handler failed: " + ex.what());
  } catch (...) {
    log::error(std::string(what) + " handler failed: unknown exception");
  }
}

bool insideViewport(const Camera& cam, Vec2 screen) {
  Vec2 vp = cam.ScreenToViewportPoint(screen);
  return vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1;
}

// Picks again at the pointer's present position, so hit and camera tell what is under it now,
// which may differ from the object that took the press.
PointerEventData makeData(const Pointer& p, const Track* t) {
  PointerEventData d;
  d.pointerId = p.id;
  d.position = p.position;
  d.pressPosition = t ? t->press : p.downPosition;
  d.delta = p.delta;
  d.tap = t ? t->tap : true;
  d.hit = WorldInput::Pick(p.position, &d.camera);
  return d;
}

}  // namespace

IPointerHandler::IPointerHandler() { WorldInput::Ensure(); }

void SetUiHitTest(UiHitTest test) { gestureState().uiTest = std::move(test); }

bool UiTakesPointer(int pointerId, Vec2 screen) {
  auto& s = gestureState();
  try {
    // Without a test of its own, the widget toolkit answers.
    return s.uiTest ? s.uiTest(pointerId, screen) : ui::PointerOverUI(pointerId);
  } catch (const std::exception& e) {
    log::error(std::string("UI hit test failed: ") + e.what());
  } catch (...) {
    log::error("UI hit test failed: unknown exception");
  }
  // A test that throws counts as "not taken", and the press goes on to the world.
  return false;
}

void WorldInput::Ensure() {
  auto& s = gestureState();
  // The reset callback is registered once and stays; it clears hooked, so the next Ensure adds the
  // frame hook again.
  if (!s.resetRegistered) {
    s.resetRegistered = true;
    Engine::RegisterStaticReset([] {
      auto& st = gestureState();
      st.hooked = false;
      st.lastFrame = ~0ull;
      st.tracks.clear();
      st.modals.clear();
      st.threshold = 0;
      st.pinch.Clear();
      st.drag.Clear();
      st.back.Clear();
    });
  }
  if (!s.hooked) {
    s.hooked = true;
    Engine::afterUpdate().Add(HandlerKey{&s, "WorldInput"}, [] { WorldInput::Process(); });
  }
}

Event<float>& WorldInput::onPinch() {
  Ensure();
  return gestureState().pinch;
}
Event<const PointerEventData&>& WorldInput::onDrag() {
  Ensure();
  return gestureState().drag;
}
Event<>& WorldInput::onBack() {
  Ensure();
  return gestureState().back;
}

std::uint64_t WorldInput::PushModal(int layerMask) {
  Ensure();
  auto& s = gestureState();
  s.modals.emplace_back(s.nextModal, layerMask);
  return s.nextModal++;
}

void WorldInput::PopModal(std::uint64_t token) {
  // Removes by token, so modals may close in any order: after pushing A and B, popping A leaves B
  // in force. An unknown token changes nothing.
  std::erase_if(gestureState().modals, [token](auto& m) { return m.first == token; });
}

bool WorldInput::modal() { return !gestureState().modals.empty(); }

void WorldInput::SetTapThreshold(float pixels) { gestureState().threshold = pixels; }

float WorldInput::tapThreshold() {
  float t = gestureState().threshold;
  // On a screen 720 wide the default is 36 pixels. Process compares with "greater than", so a move
  // of exactly 36 is still a tap.
  return t > 0 ? t : static_cast<float>(Device::ScreenWidth() / 20);
}

std::optional<RaycastHit> WorldInput::Pick(Vec2 screen, Camera** camera) {
  auto& s = gestureState();
  if (camera) *camera = nullptr;
  auto cams = Camera::allCameras();
  // Walks the cameras from the back of the list and stops at the first one with a hit. A camera
  // that finds nothing lets the point through to the next.
  for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
    Camera* cam = *it;
    if (cam->isUI || !insideViewport(*cam, screen)) continue;
    // A layer must be in every mask. With an event mask of 0110 and a culling mask of 0011 only
    // 0010 is left; a modal mask of 0100 then leaves 0, and the camera is skipped.
    int mask = cam->eventMask & cam->cullingMask & LayerMask::kDefaultRaycastLayers;
    if (!s.modals.empty()) mask &= s.modals.back().second;
    if (mask == 0) continue;
    Ray ray = cam->ScreenPointToRay(screen);
    auto hits = Physics::RaycastAll(ray, kInfinity, mask);
    auto flat = Physics2D::GetRayIntersectionAll(ray, kInfinity, mask);
    hits.insert(hits.end(), flat.begin(), flat.end());
    if (hits.empty()) continue;
    // The 3D and 2D hits were found separately, so they need one common order before the front one
    // is taken.
    SortHits(hits);
    if (camera) *camera = cam;
    return hits.front();
  }
  return std::nullopt;
}

GameObject* WorldInput::PressedObject(int pointerId) {
  auto& s = gestureState();
  auto it = s.tracks.find(pointerId);
  return it == s.tracks.end() ? nullptr : it->second.target.get();
}

bool WorldInput::PressTakenByUI(int pointerId) {
  auto& s = gestureState();
  auto it = s.tracks.find(pointerId);
  return it != s.tracks.end() && it->second.ui;
}

void WorldInput::Process() {
  auto& s = gestureState();
  std::uint64_t frame = Time::frameCount();
  // Makes a second call in the same frame do nothing, so no event is delivered twice.
  if (s.lastFrame == frame) return;
  s.lastFrame = frame;

  // Handlers may feed input or reset things; work on a copy of this frame's pointers.
  const std::vector<Pointer> pointers = Input::pointers();
  const int down = Input::touchCount();
  const float threshold = tapThreshold();

  for (const Pointer& p : pointers) {
    if (p.pressedThisFrame) {
      Track t;
      t.press = p.downPosition;
      t.ui = UiTakesPointer(p.id, p.downPosition);
      // Stored before any handler runs, so PressedObject and PressTakenByUI already answer for
      // this press inside OnPointerDown.
      s.tracks[p.id] = t;
      if (!t.ui) {
        PointerEventData d;
        d.pointerId = p.id;
        d.position = d.pressPosition = p.downPosition;
        d.hit = Pick(p.downPosition, &d.camera);
        // Without a hit or a handler the target is null and deliver does nothing, but the track
        // remains, so the press can still raise the general drag event.
        GameObject* target = d.hit ? handlerObject(d.hit->gameObject) : nullptr;
        s.tracks[p.id].target = target;
        deliver(target, "OnPointerDown", [&](IPointerHandler& h) { h.OnPointerDown(d); });
      }
    }
    // Looked up afresh because OnPointerDown may have led to a reset that cleared the tracks.
    auto it = s.tracks.find(p.id);
    if (it == s.tracks.end()) continue;  // went down before the routing began
    if (it->second.ui) {
      if (p.releasedThisFrame) s.tracks.erase(p.id);
      continue;
    }
    {
      Track& t = it->second;
      // Counts fingers on the UI too, so a second finger there also ends the tap.
      if (down >= 2) t.tap = false;
      if (std::fabs(p.position.x - t.press.x) > threshold || std::fabs(p.position.y - t.press.y) > threshold)
        t.tap = false;
    }
    bool moved = p.delta.x != 0 || p.delta.y != 0;
    if (moved) {
      // A copy, since a handler may clear the map while the drag is being delivered.
      Track t = it->second;
      PointerEventData d = makeData(p, &t);
      deliver(t.target.get(), "OnDrag", [&](IPointerHandler& h) { h.OnDrag(d); });
      // The list still holds pointers released this frame, so the general drag stays silent in the
      // frame when one of two fingers lifts.
      if (pointers.size() == 1) guarded("Drag", [&] { s.drag.Invoke(d); });
    }
    if (p.releasedThisFrame) {
      auto again = s.tracks.find(p.id);
      if (again == s.tracks.end()) continue;
      Track t = again->second;
      // Removed before the calls, so PressedObject is already null for this pointer in OnPointerUp
      // and OnPointerClick.
      s.tracks.erase(again);
      PointerEventData d = makeData(p, &t);
      GameObject* target = t.target.get();
      deliver(target, "OnPointerUp", [&](IPointerHandler& h) { h.OnPointerUp(d); });
      // The handle is tested again after OnPointerUp, which may have destroyed the target. The
      // handler object under the release must be the one pressed: pressing one child and releasing
      // over another still clicks their shared parent, if neither child has a handler of its own.
      if (target && t.tap && t.target && d.hit && handlerObject(d.hit->gameObject) == target)
        deliver(target, "OnPointerClick", [&](IPointerHandler& h) { h.OnPointerClick(d); });
    }
  }

  // Raised at most once a frame, after the pointers have been routed.
  if (float pinch = ui::WorldPinchDelta(); pinch != 0) guarded("Pinch", [&] { s.pinch.Invoke(pinch); });
  if (Input::backPressed()) guarded("Back", [&] { s.back.Invoke(); });
}

}  // namespace eng
