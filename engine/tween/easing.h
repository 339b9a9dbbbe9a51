#pragma once
// Easing curves for tweens, and an animation curve of keyframes with tangents (cubic Hermite
// between keys) that widget tweens take.
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  InBack, OutBack, InOutBack,
  Spring,  // overshoots and settles, as the tweening library's "spring"
};

// Eased progress for t in 0..1 (t is clamped). Every curve gives 0 at 0 and 1 at 1; Back, Elastic
// and Spring leave 0..1 in between.
float ease(Ease e, float t);

// "OutBounce", "easeOutBounce", "outbounce", "linear", "spring": case does not matter.
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease e);

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
};

// Keys are kept sorted by time. Before the first key and after the last the curve holds their values.
// An infinite tangent makes the segment a step (the value jumps at the next key).
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve linear(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
  static AnimationCurve easeInOut(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
  static AnimationCurve constant(float value, float t0 = 0, float t1 = 1);

  void addKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  float evaluate(float time) const;  // 0 for an empty curve

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace eng
