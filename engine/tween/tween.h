#pragma once
// Tweens of objects: move (world or local, by, along a path), scale, rotate, fade and colour, punches
// of position, scale and rotation, and plain values. One manager ticks them all after Update, in game
// time (or unscaled time when asked). A tween starts after its delay and takes its start value then;
// starting a tween stops the running tweens of the same kind on the same object (two moves never
// fight), without their callbacks. A tween whose object (or owner) is destroyed ends silently.
//
//   Tweens::MoveTo(go, {0, 2, 0}, 0.5f).ease(Ease::OutExpo).onComplete([] { ... });
//   Tweens::ScaleTo(button, {1.2f, 1.2f, 1}, 1).loops(-1, LoopType::PingPong).name("SellElement");
//
// Loops count plays: loops(2, PingPong) goes there and back, then completes; -1 loops for ever.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween/easing.h"

namespace eng {

// Colour-bearing components (sprites, labels) take fades and colour tweens through this.
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color tweenColor() const = 0;
  virtual void setTweenColor(Color c) = 0;
};

enum class LoopType : std::uint8_t { Restart, PingPong };
enum class Space : std::uint8_t { World, Local };
enum class PathType : std::uint8_t { Linear, CatmullRom };

// A handle to a tween. Setters return the handle, so they chain; on a tween that has ended they do
// nothing.
class Tween {
 public:
  Tween() = default;

  Tween ease(Ease e) const;
  Tween delay(float seconds) const;
  Tween loops(int count, LoopType type = LoopType::Restart) const;
  Tween unscaledTime(bool on = true) const;
  Tween name(std::string name) const;
  // The start value instead of the one found when the tween starts (move, scale, rotate: the vector;
  // fade and value tweens: the number in x).
  Tween from(Vec3 value) const;
  Tween from(float value) const;
  // The tween also ends (silently) when OWNER is destroyed: bind callbacks to their owner.
  Tween owner(const Object* owner) const;
  Tween onStart(std::function<void()> fn) const;
  Tween onUpdate(std::function<void(float progress)> fn) const;  // progress of the current play, 0..1
  Tween onComplete(std::function<void()> fn) const;

  std::uint64_t id() const { return id_; }
  bool active() const;   // waiting or running
  bool started() const;  // past its delay
  // Ends it where it is, without callbacks.
  void Kill() const;
  // Jumps to its end value and completes it (the completion callback runs) at once; for endless
  // loops, the end of the current play.
  void Complete() const;
  bool operator==(const Tween&) const = default;

 private:
  friend class Tweens;
  explicit Tween(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

class Tweens {
 public:
  static Tween MoveTo(GameObject* go, Vec3 target, float duration, Space space = Space::World);
  static Tween MoveBy(GameObject* go, Vec3 offset, float duration, Space space = Space::World);
  // From where the object is, through the points; at constant speed along the curve.
  static Tween MovePath(GameObject* go, std::vector<Vec3> points, float duration, Space space = Space::World,
                        PathType path = PathType::CatmullRom);
  static Tween ScaleTo(GameObject* go, Vec3 target, float duration);
  static Tween ScaleBy(GameObject* go, Vec3 factor, float duration);  // multiplies the scale
  // Local euler angles; each axis takes the shorter way round.
  static Tween RotateTo(GameObject* go, Vec3 euler, float duration);
  static Tween RotateBy(GameObject* go, Vec3 degrees, float duration);
  // Every ColorTarget component on the object (and its children when asked).
  static Tween FadeTo(GameObject* go, float alpha, float duration, bool includeChildren = true);
  static Tween ColorTo(GameObject* go, Color color, float duration, bool includeChildren = true);
  // Shakes around the value and comes back to it: offset = amount * 2^(-10p) * sin(2 pi p / 0.3) at
  // progress p (after the ease, linear by default).
  static Tween PunchPosition(GameObject* go, Vec3 amount, float duration, Space space = Space::World);
  static Tween PunchScale(GameObject* go, Vec3 amount, float duration);
  static Tween PunchRotation(GameObject* go, Vec3 amount, float duration);
  // A number from FROM to TO handed to FN each tick; give an owner (or a target) so the tween ends
  // with whoever FN talks to.
  static Tween Value(float from, float to, float duration, std::function<void(float)> fn,
                     const Object* owner = nullptr);

  // Waiting or running tweens on the object (as target).
  static bool IsTweening(const GameObject* go);
  static bool IsTweening(const GameObject* go, std::string_view name);
  static int Count(const GameObject* go);
  // Stops and removes them, where they are, without callbacks; returns how many.
  static int Stop(const GameObject* go);
  static int Stop(const GameObject* go, std::string_view name);
  static int StopAll();
  static int Complete(const GameObject* go);
  static void Pause(const GameObject* go, bool paused = true);
  static std::size_t ActiveCount();

  // The frame hook: advances every tween by DT (unscaled ones by UNSCALED_DT).
  static void Tick(float dt, float unscaledDt);
};

// The punch shape at progress p: 0 at both ends.
float punchCurve(float p);

}  // namespace eng
