/*
 * Keeps every tween in one list and moves them all forward once per frame. The factory functions
 * only record what was asked, so the chained setters can still change a tween before a later tick
 * runs its start step, which reads the object's current values and fixes both ends. From then on
 * each tick turns elapsed time into a fraction of the current play, eases it, and writes the
 * blended value to the object or callback. Handles carry just an id that is looked up on each use.
 * A tween that ends is marked dead and leaves the lookup at once, but its memory stays in the list
 * until the tick's final sweep, so code still holding its pointer can carry on.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"

namespace eng {
namespace {

constexpr float kTwoPi = 6.28318530717959f;
// Frame times add up in floats; a tween due at a frame's time ends (or starts) in that frame.
constexpr float kTimeSlack = 1e-4f;

enum class Kind : std::uint8_t { Move, Path, Scale, Rotate, Color, PunchPosition, PunchScale, PunchRotation, Value };

// One component's colour at the start of the tween. The raw target pointer is used only after the
// handle beside it has been tested, because the component may be destroyed while the tween runs.
struct ColorSlot {
  Handle<Component> component;
  ColorTarget* target = nullptr;
  Color start;
};

// Everything one tween knows. The request fields are filled when it is made or by the setters; a,
// b, colors, samples and lengths are worked out in start(), except that value tweens get a and b
// straight away.
struct TweenState {
  std::uint64_t id = 0;
  Kind kind = Kind::Value;
  Space space = Space::World;
  bool relative = false;  // By: the argument is added (scale: multiplied)
  bool alphaOnly = false;
  bool includeChildren = true;

  bool hasTarget = false;
  Handle<GameObject> target;
  // Shared, so the record can still be read for its alive flag after the owner itself is gone.
  std::shared_ptr<detail::Life> owner;

  std::string name;
  Ease ease = Ease::Linear;
  float duration = 0;
  float delayLeft = 0;
  // Zero or less means endless here, but the setter turns 0 into 1, so only negative counts reach
  // this state.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool hasFrom = false;
  Vec3 fromValue;

  Vec3 arg;   // target, offset, factor or amount as given
  Color colorArg;
  Vec3 a, b;  // start and end (punches: base and amount)
  std::vector<ColorSlot> colors;
  std::vector<Vec3> pathPoints;
  PathType pathType = PathType::CatmullRom;
  std::vector<Vec3> samples;
  std::vector<float> lengths;  // cumulative, per sample
  std::function<void(float)> valueFn;

  std::function<void()> onStart, onComplete;
  std::function<void(float)> onUpdate;

  std::uint64_t createdFrame = 0;
  bool createdInFrame = false;
  // Seconds since the delay ended, counted across all plays rather than within the current one.
  float t = 0;
  bool started = false;
  bool paused = false;
  bool dead = false;
};

// The list owns the tweens through unique_ptr, so a TweenState keeps its address when a callback
// makes a new tween and the vector grows. byId holds only live tweens.
struct Manager {
  std::vector<std::unique_ptr<TweenState>> list;
  std::unordered_map<std::uint64_t, TweenState*> byId;
  std::uint64_t nextId = 1;
  bool hooked = false;
  bool resetRegistered = false;
  bool ticking = false;
};

Manager& mgr() {
  static Manager m;
  return m;
}

// Called for each new tween. The reset handler is registered once and clears hooked, so the first
// tween after a reset adds the frame hook again. nextId is left running on purpose of the lookup:
// a handle kept from before the reset cannot match a newer tween.
void ensureHooked() {
  auto& m = mgr();
  if (!m.resetRegistered) {
    m.resetRegistered = true;
    Engine::RegisterStaticReset([] {
      auto& mm = mgr();
      mm.list.clear();
      mm.byId.clear();
      mm.hooked = false;
      mm.ticking = false;
    });
  }
  if (!m.hooked) {
    m.hooked = true;
    Engine::afterUpdate().Add(HandlerKey{&m, "Tweens"},
                              [] { Tweens::Tick(Time::deltaTime(), Time::unscaledDeltaTime()); });
  }
}

TweenState* find(std::uint64_t id) {
  auto& m = mgr();
  auto it = m.byId.find(id);
  return it == m.byId.end() || it->second->dead ? nullptr : it->second;
}

// Marks and unregisters but does not free, so it may be called while the list is being walked or
// from one of the tween's own callbacks. A second call does nothing.
void kill(TweenState* s) {
  if (s->dead) return;
  s->dead = true;
  mgr().byId.erase(s->id);
}

// Never returns null, which lets the factories fill in the result without a check. For a missing
// object the state is born dead and stays out of byId, so the handle made from its id is inactive
// and its setters do nothing. Ids start at 1, which leaves 0 for the default handle.
TweenState* make(Kind kind, GameObject* go, float duration) {
  ensureHooked();
  auto& m = mgr();
  auto s = std::make_unique<TweenState>();
  s->id = m.nextId++;
  s->kind = kind;
  // Only a value tween may go without an object; for the other kinds a null object still counts as
  // a target, and so as a missing one.
  s->hasTarget = kind != Kind::Value || go != nullptr;
  s->target = go;
  s->duration = duration;
  auto& w = detail::World::get();
  s->createdFrame = w.frame;
  s->createdInFrame = w.inFrame;
  if (s->hasTarget && !go) {
    log::warning("Tween of a missing object ignored");
    s->dead = true;
  }
  TweenState* raw = s.get();
  m.list.push_back(std::move(s));
  if (!raw->dead) m.byId[raw->id] = raw;
  return raw;
}

// Runs a callback; a failing one is logged and ends its tween.
template <class F>
bool call(TweenState* s, const char* what, F&& f) {
  // Exceptions stop here so that one bad callback cannot cut the tick short and leave the ticking
  // flag set. The false result tells the caller that the tween is dead and must not go on to its
  // next callback.
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    log::error(std::string("Tween ") + what + " callback failed: " + e.what());
  } catch (...) {
    log::error(std::string("Tween ") + what + " callback failed: unknown exception");
  }
  kill(s);
  return false;
}

// What a tween writes to, used to decide which tweens replace each other. Move and Path share a
// channel; punches have their own, so a punch does not stop a move. None never conflicts.
enum class Channel : std::uint8_t { None, Position, Scale, Rotation, Color, PunchPosition, PunchScale, PunchRotation };

Channel channelOf(Kind k) {
  switch (k) {
    case Kind::Move:
    case Kind::Path: return Channel::Position;
    case Kind::Scale: return Channel::Scale;
    case Kind::Rotate: return Channel::Rotation;
    case Kind::Color: return Channel::Color;
    case Kind::PunchPosition: return Channel::PunchPosition;
    case Kind::PunchScale: return Channel::PunchScale;
    case Kind::PunchRotation: return Channel::PunchRotation;
    case Kind::Value: return Channel::None;
  }
  return Channel::None;
}

// Brings an angle into the range above -180 up to and including 180. For example -340 becomes 20,
// and both 180 and -180 give 180.
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend. This is why
// neighbouring segments join without a gap.
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

// Turns the points into a polyline with a running length for each sample, which pathAt needs for
// even speed. With fewer than three points there is nothing to bend, so they are used as they are.
void buildPath(TweenState* s, PathType type) {
  auto& pts = s->pathPoints;
  s->samples.clear();
  if (type == PathType::Linear || pts.size() < 3) {
    s->samples = pts;
  } else {
    constexpr int kSteps = 16;
    std::size_t n = pts.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
      // The first and last points stand in for the neighbours that the end segments lack.
      Vec3 p0 = pts[i == 0 ? 0 : i - 1], p1 = pts[i], p2 = pts[i + 1], p3 = pts[std::min(i + 2, n - 1)];
      // Each segment leaves out its own end, since the next one begins there; the final point is
      // added after the loop. Three points give 2 * 16 + 1 = 33 samples.
      for (int k = 0; k < kSteps; ++k) s->samples.push_back(catmullRom(p0, p1, p2, p3, static_cast<float>(k) / kSteps));
    }
    s->samples.push_back(pts.back());
  }
  s->lengths.assign(s->samples.size(), 0);
  for (std::size_t i = 1; i < s->samples.size(); ++i)
    s->lengths[i] = s->lengths[i - 1] + distance(s->samples[i - 1], s->samples[i]);
}

// Finds the point at a share u of the whole length. With lengths 0, 2, 6 and u = 0.5, d is 3, the
// first larger length is at index 2, and f = (3 - 2) / 4 = 0.25 of the way along the second piece.
// Eases that overshoot are held at the path's ends.
Vec3 pathAt(const TweenState* s, float u) {
  if (s->samples.empty()) return s->a;
  float total = s->lengths.back();
  if (total <= 0 || u <= 0) return s->samples.front();
  if (u >= 1) return s->samples.back();
  float d = u * total;
  // lengths[0] is 0 and d is above 0 here, so the index found is at least 1 and i - 1 below is
  // valid.
  auto it = std::upper_bound(s->lengths.begin(), s->lengths.end(), d);
  std::size_t i = static_cast<std::size_t>(it - s->lengths.begin());
  if (i >= s->samples.size()) return s->samples.back();
  float seg = s->lengths[i] - s->lengths[i - 1];
  float f = seg > 0 ? (d - s->lengths[i - 1]) / seg : 0;
  return lerp(s->samples[i - 1], s->samples[i], f);
}

Vec3 currentPosition(const GameObject& go, Space space) {
  return space == Space::World ? go.position() : go.localPosition();
}

void setPosition(GameObject& go, Space space, Vec3 p) {
  if (space == Space::World)
    go.setPosition(p);
  else
    go.setLocalPosition(p);
}

void collectColors(TweenState* s, GameObject& go) {
  s->colors.clear();
  // Components that do not implement ColorTarget are passed over, so an object with none gives an
  // empty list and the tween simply runs out its time.
  auto add = [s](Component* c) {
    if (auto* ct = dynamic_cast<ColorTarget*>(c)) s->colors.push_back({Handle<Component>(c), ct, ct->tweenColor()});
  };
  if (s->includeChildren) {
    for (Component* c : go.GetComponentsInChildren<Component>(true)) add(c);
  } else {
    for (Component* c : go.GetComponents<Component>()) add(c);
  }
}

// Takes the start values and stops the running tweens of the same kind on the same object.
void start(TweenState* s) {
  GameObject* go = s->target.get();
  if (s->hasTarget && !go) {
    kill(s);
    return;
  }
  Channel ch = channelOf(s->kind);
  if (go && ch != Channel::None) {
    // Only tweens that have started are stopped. One still in its delay is left alone and takes
    // over when its own turn comes. kill() does not alter the list, so this walk stays valid.
    for (auto& o : mgr().list) {
      if (o.get() != s && !o->dead && o->started && o->target == go && channelOf(o->kind) == ch) kill(o.get());
    }
  }
  switch (s->kind) {
    case Kind::Move:
      s->a = s->hasFrom ? s->fromValue : currentPosition(*go, s->space);
      s->b = s->relative ? s->a + s->arg : s->arg;
      break;
    case Kind::Path: {
      s->a = s->hasFrom ? s->fromValue : currentPosition(*go, s->space);
      // The start becomes the first point, so the path is never empty, and a single given point
      // makes a straight line of two.
      s->pathPoints.insert(s->pathPoints.begin(), s->a);
      buildPath(s, s->pathType);
      s->b = s->pathPoints.back();
      break;
    }
    case Kind::Scale:
      s->a = s->hasFrom ? s->fromValue : go->localScale();
      s->b = s->relative ? s->a.scaled(s->arg) : s->arg;
      break;
    case Kind::Rotate:
      s->a = s->hasFrom ? s->fromValue : go->localEulerAngles();
      // A relative turn is not wrapped: 720 degrees really goes round twice. An absolute one goes
      // the short way, so from 350 to 10 the difference -340 wraps to 20 and the end is 370.
      if (s->relative) {
        s->b = s->a + s->arg;
      } else {
        s->b = {s->a.x + wrapDegrees(s->arg.x - s->a.x), s->a.y + wrapDegrees(s->arg.y - s->a.y),
                s->a.z + wrapDegrees(s->arg.z - s->a.z)};
      }
      break;
    case Kind::Color:
      collectColors(s, *go);
      // For colours the from value replaces just the starting alpha; red, green and blue still
      // come from each component.
      if (s->hasFrom)
        for (auto& c : s->colors) c.start.a = s->fromValue.x;
      break;
    case Kind::PunchPosition:
      s->a = currentPosition(*go, s->space);
      s->b = s->arg;
      break;
    case Kind::PunchScale:
      s->a = go->localScale();
      s->b = s->arg;
      break;
    case Kind::PunchRotation:
      s->a = go->localEulerAngles();
      s->b = s->arg;
      break;
    case Kind::Value:
      if (s->hasFrom) s->a = s->fromValue;
      break;
  }
  // Set before the callback, so that onStart already sees the tween as started.
  s->started = true;
  if (s->onStart) call(s, "start", s->onStart);
}

// Puts the object where eased progress P says.
void apply(TweenState* s, float p) {
  GameObject* go = s->target.get();
  if (s->hasTarget && !go) {
    kill(s);
    return;
  }
  switch (s->kind) {
    case Kind::Move: setPosition(*go, s->space, lerp(s->a, s->b, p)); break;
    case Kind::Path: setPosition(*go, s->space, pathAt(s, p)); break;
    case Kind::Scale: go->setLocalScale(lerp(s->a, s->b, p)); break;
    case Kind::Rotate: go->setLocalEulerAngles(lerp(s->a, s->b, p)); break;
    case Kind::Color:
      for (auto& c : s->colors) {
        if (!c.component) continue;
        // A fade writes back the red, green and blue captured at the start, so changes made to
        // them by other code during the fade are overwritten.
        Color to = s->alphaOnly ? Color{c.start.r, c.start.g, c.start.b, s->colorArg.a} : s->colorArg;
        c.target->setTweenColor(lerp(c.start, to, p));
      }
      break;
    case Kind::PunchPosition: setPosition(*go, s->space, s->a + s->b * punchCurve(p)); break;
    case Kind::PunchScale: go->setLocalScale(s->a + s->b * punchCurve(p)); break;
    case Kind::PunchRotation: go->setLocalEulerAngles(s->a + s->b * punchCurve(p)); break;
    case Kind::Value:
      // The callback may fail and kill the tween, so callers of apply() check dead before going
      // on.
      if (s->valueFn) call(s, "value", [&] { s->valueFn(lerp(s->a.x, s->b.x, p)); });
      break;
  }
}

// Ends at the end of play LAST (0-based) and runs the completion callback once.
void finishTween(TweenState* s, int last) {
  // An odd last play of a PingPong runs backwards, so it ends on the start value: loops(2,
  // PingPong) has last = 1 and finishes where it began.
  bool reversed = s->loopType == LoopType::PingPong && (last % 2) == 1;
  apply(s, ease(s->ease, reversed ? 0.0f : 1.0f));
  if (s->dead) return;
  if (s->onUpdate && !call(s, "update", [&] { s->onUpdate(1.0f); })) return;
  if (s->dead) return;
  // Killed before the completion callback, so in that callback the handle is already inactive and
  // the object no longer counts this tween.
  kill(s);
  if (s->onComplete) call(s, "complete", s->onComplete);
}

// Applies the state for the current clock. With d = 0.5 and t = 1.6, three plays are done and
// local is 0.2; a PingPong is then on a backward play and uses 0.8. Endless tweens afterwards drop
// an even number of plays from the clock, here 1.0 leaving 0.6, so the direction of the next tick
// is unchanged.
void advance(TweenState* s) {
  const float d = s->duration;
  // Avoids dividing by zero below. A counted tween finishes at once, while an endless one sets its
  // end value each tick and goes on.
  if (d <= 0) {
    if (s->loops > 0) {
      finishTween(s, s->loops - 1);
    } else {
      apply(s, ease(s->ease, 1.0f));
      if (!s->dead && s->onUpdate) call(s, "update", [&] { s->onUpdate(1.0f); });
    }
    return;
  }
  if (s->loops > 0 && s->t >= d * static_cast<float>(s->loops) - kTimeSlack) {
    finishTween(s, s->loops - 1);
    return;
  }
  double cycles = std::floor(static_cast<double>(s->t) / d);
  float local = static_cast<float>((s->t - cycles * d) / d);
  bool reversed = s->loopType == LoopType::PingPong && (static_cast<long long>(cycles) % 2) == 1;
  apply(s, ease(s->ease, reversed ? 1.0f - local : local));
  // The callback gets the plain time fraction of the play, neither eased nor turned round for a
  // backward play.
  if (!s->dead && s->onUpdate) call(s, "update", [&] { s->onUpdate(local); });
  // Keep endless tweens' clocks small so float time does not lose its fraction.
  if (s->loops <= 0 && cycles >= 2) s->t -= static_cast<float>(2 * std::floor(cycles / 2) * d);
}

// Visits the live tweens whose target is the object and returns how many it visited. byName is
// separate from the name because an empty name is a real filter that matches unnamed tweens.
int forTarget(const GameObject* go, std::string_view name, bool byName, const std::function<void(TweenState*)>& fn) {
  int n = 0;
  auto& list = mgr().list;
  for (std::size_t i = 0; i < list.size(); ++i) {
    TweenState* s = list[i].get();
    if (s->dead || !s->hasTarget || s->target.get() != go) continue;
    if (byName && s->name != name) continue;
    ++n;
    fn(s);
  }
  return n;
}

void finishNow(TweenState* s);

}  // namespace

float punchCurve(float p) {
  // Returns exactly 0 at the ends, so the object lands on its base value; the formula alone would
  // leave a small remainder at 1. In between, p = 0.075 is a quarter wave, giving about 0.59 of
  // the amount.
  if (p <= 0 || p >= 1) return 0;
  return std::pow(2.0f, -10 * p) * std::sin(p * kTwoPi / 0.3f);
}

// ---- Tween handle ---------------------------------------------------------------------------

#define SKY_TWEEN_SET(body)        \
  if (TweenState* s = find(id_)) body; \
  return *this

Tween Tween::ease(Ease e) const { SKY_TWEEN_SET(s->ease = e); }
// Has no effect once the tween has started. Negative delays count as none.
Tween Tween::delay(float seconds) const {
  SKY_TWEEN_SET(if (!s->started) s->delayLeft = std::max(0.0f, seconds));
}
Tween Tween::loops(int count, LoopType type) const {
  SKY_TWEEN_SET({
    s->loops = count == 0 ? 1 : count;
    s->loopType = type;
  });
}
Tween Tween::unscaledTime(bool on) const { SKY_TWEEN_SET(s->unscaled = on); }
Tween Tween::name(std::string n) const { SKY_TWEEN_SET(s->name = std::move(n)); }
Tween Tween::from(Vec3 v) const {
  SKY_TWEEN_SET({
    s->hasFrom = true;
    s->fromValue = v;
  });
}
Tween Tween::from(float v) const { return from(Vec3{v, 0, 0}); }
// A null owner removes the binding made earlier.
Tween Tween::owner(const Object* o) const {
  SKY_TWEEN_SET({
    if (o)
      s->owner = o->life();
    else
      s->owner.reset();
  });
}
Tween Tween::onStart(std::function<void()> fn) const { SKY_TWEEN_SET(s->onStart = std::move(fn)); }
Tween Tween::onUpdate(std::function<void(float)> fn) const { SKY_TWEEN_SET(s->onUpdate = std::move(fn)); }
Tween Tween::onComplete(std::function<void()> fn) const { SKY_TWEEN_SET(s->onComplete = std::move(fn)); }

#undef SKY_TWEEN_SET

bool Tween::active() const { return find(id_) != nullptr; }
bool Tween::started() const {
  TweenState* s = find(id_);
  return s && s->started;
}
void Tween::Kill() const {
  if (TweenState* s = find(id_)) kill(s);
}
void Tween::Complete() const {
  if (TweenState* s = find(id_)) finishNow(s);
}

namespace {
void finishNow(TweenState* s) {
  // A tween still in its delay is started first, since its end values do not exist before that.
  // onStart therefore runs as well, and a failure there or a destroyed object leaves it dead.
  if (!s->started) start(s);
  if (s->dead) return;
  int last = s->loops - 1;
  if (s->loops <= 0) {
    double cycles = s->duration > 0 ? std::floor(static_cast<double>(s->t) / s->duration) : 0;
    // Only the parity of the current play matters for an endless tween, so the count is cut down
    // to 0 or 1 before the cast, which keeps it in range for int.
    last = static_cast<int>(std::fmod(cycles, 2.0));
  }
  finishTween(s, last);
}
}  // namespace

// ---- Tweens ---------------------------------------------------------------------------------

Tween Tweens::MoveTo(GameObject* go, Vec3 target, float duration, Space space) {
  TweenState* s = make(Kind::Move, go, duration);
  s->arg = target;
  s->space = space;
  return Tween(s->id);
}

Tween Tweens::MoveBy(GameObject* go, Vec3 offset, float duration, Space space) {
  TweenState* s = make(Kind::Move, go, duration);
  s->arg = offset;
  s->relative = true;
  s->space = space;
  return Tween(s->id);
}

Tween Tweens::MovePath(GameObject* go, std::vector<Vec3> points, float duration, Space space, PathType path) {
  TweenState* s = make(Kind::Path, go, duration);
  s->pathPoints = std::move(points);
  s->pathType = path;
  s->space = space;
  return Tween(s->id);
}

Tween Tweens::ScaleTo(GameObject* go, Vec3 target, float duration) {
  TweenState* s = make(Kind::Scale, go, duration);
  s->arg = target;
  return Tween(s->id);
}

Tween Tweens::ScaleBy(GameObject* go, Vec3 factor, float duration) {
  TweenState* s = make(Kind::Scale, go, duration);
  s->arg = factor;
  s->relative = true;
  return Tween(s->id);
}

Tween Tweens::RotateTo(GameObject* go, Vec3 euler, float duration) {
  TweenState* s = make(Kind::Rotate, go, duration);
  s->arg = euler;
  return Tween(s->id);
}

Tween Tweens::RotateBy(GameObject* go, Vec3 degrees, float duration) {
  TweenState* s = make(Kind::Rotate, go, duration);
  s->arg = degrees;
  s->relative = true;
  return Tween(s->id);
}

Tween Tweens::FadeTo(GameObject* go, float alpha, float duration, bool includeChildren) {
  TweenState* s = make(Kind::Color, go, duration);
  // The zero red, green and blue are never shown, because alphaOnly makes apply() take those from
  // each component.
  s->colorArg = {0, 0, 0, alpha};
  s->alphaOnly = true;
  s->includeChildren = includeChildren;
  return Tween(s->id);
}

Tween Tweens::ColorTo(GameObject* go, Color color, float duration, bool includeChildren) {
  TweenState* s = make(Kind::Color, go, duration);
  s->colorArg = color;
  s->includeChildren = includeChildren;
  return Tween(s->id);
}

Tween Tweens::PunchPosition(GameObject* go, Vec3 amount, float duration, Space space) {
  TweenState* s = make(Kind::PunchPosition, go, duration);
  s->arg = amount;
  s->space = space;
  return Tween(s->id);
}

Tween Tweens::PunchScale(GameObject* go, Vec3 amount, float duration) {
  TweenState* s = make(Kind::PunchScale, go, duration);
  s->arg = amount;
  return Tween(s->id);
}

Tween Tweens::PunchRotation(GameObject* go, Vec3 amount, float duration) {
  TweenState* s = make(Kind::PunchRotation, go, duration);
  s->arg = amount;
  return Tween(s->id);
}

// Has no object to read, so both ends are set here. Without a target it is not found by the
// per-object calls such as Stop or Count; use its handle, its owner or StopAll to end it.
Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> fn, const Object* owner) {
  TweenState* s = make(Kind::Value, nullptr, duration);
  s->a = {from, 0, 0};
  s->b = {to, 0, 0};
  s->valueFn = std::move(fn);
  if (owner) s->owner = owner->life();
  return Tween(s->id);
}

bool Tweens::IsTweening(const GameObject* go) { return go && Count(go) > 0; }

bool Tweens::IsTweening(const GameObject* go, std::string_view name) {
  return go && forTarget(go, name, true, [](TweenState*) {}) > 0;
}

int Tweens::Count(const GameObject* go) { return go ? forTarget(go, {}, false, [](TweenState*) {}) : 0; }

int Tweens::Stop(const GameObject* go) { return go ? forTarget(go, {}, false, kill) : 0; }

int Tweens::Stop(const GameObject* go, std::string_view name) { return go ? forTarget(go, name, true, kill) : 0; }

int Tweens::StopAll() {
  int n = 0;
  for (auto& s : mgr().list)
    if (!s->dead) {
      kill(s.get());
      ++n;
    }
  return n;
}

int Tweens::Complete(const GameObject* go) {
  if (!go) return 0;
  // Ids are gathered first because completion callbacks can end other tweens or add new ones to
  // the object. Each id is looked up again before use, and tweens added meanwhile are not
  // completed. The result counts those found at the beginning.
  std::vector<std::uint64_t> ids;
  forTarget(go, {}, false, [&](TweenState* s) { ids.push_back(s->id); });
  for (auto id : ids)
    if (TweenState* s = find(id)) finishNow(s);
  return static_cast<int>(ids.size());
}

void Tweens::Pause(const GameObject* go, bool paused) {
  if (go) forTarget(go, {}, false, [paused](TweenState* s) { s->paused = paused; });
}

std::size_t Tweens::ActiveCount() {
  std::size_t n = 0;
  // Dead tweens remain in the list until the next sweep, so the list's size would be too high.
  for (auto& s : mgr().list)
    if (!s->dead) ++n;
  return n;
}

void Tweens::Tick(float dt, float unscaledDt) {
  auto& m = mgr();
  // A callback that calls Tick must not advance the tweens twice or sweep the list under the outer
  // loop.
  if (m.ticking) return;
  m.ticking = true;
  const std::uint64_t frame = detail::World::get().frame;
  const std::size_t n = m.list.size();  // tweens made by callbacks wait for the next tick
  for (std::size_t i = 0; i < n; ++i) {
    // Indexed rather than iterated, as a callback may grow the vector and invalidate iterators.
    TweenState* s = m.list[i].get();
    if (s->dead) continue;
    // Tested before the pause, so a paused tween does not outlive its object or owner.
    if ((s->hasTarget && !s->target) || (s->owner && !s->owner->alive)) {
      kill(s);
      continue;
    }
    // A pause also freezes the remaining delay.
    if (s->paused) continue;
    float step = s->unscaled ? unscaledDt : dt;
    if (s->createdInFrame && s->createdFrame == frame) step = 0;  // made this frame: shows its start
    if (!s->started) {
      s->delayLeft -= step;
      if (s->delayLeft > kTimeSlack) continue;
      // Time left over from the delay goes into the first play: 0.1 s of delay and a 0.15 s frame
      // start it 0.05 s in, so timing does not depend on frame length.
      step = std::max(0.0f, -s->delayLeft);
      s->delayLeft = 0;
      start(s);
      if (s->dead) continue;
    }
    s->t += step;
    advance(s);
  }
  std::erase_if(m.list, [](const std::unique_ptr<TweenState>& s) { return s->dead; });
  m.ticking = false;
}

}  // namespace eng
