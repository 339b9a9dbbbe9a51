/*
 * Checks the easing functions and the keyed animation curves against values worked out by hand.
 * The easing tests pin single points first, then run rules over whole groups of curves: fixed
 * ends, clamping, symmetry and names that survive a round trip. The curve tests evaluate between
 * keys, where the tangents shape the result, and then outside them, where the nearest key's value
 * holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/easing.h"

using namespace eng;

namespace {

// Kept by hand: a curve left out of this list is skipped by the tests of the ends and of the
// names.
constexpr Ease kAll[] = {
    Ease::Linear,     Ease::InSine,     Ease::OutSine,      Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,     Ease::OutCirc,      Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,    Ease::InOutBounce, Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,  Ease::Spring,
};

struct EaseValue {
  Ease ease;
  float t;
  float expected;
};

}  // namespace

TEST(Easing, KnownValues) {
  // The values follow from the usual formulas. InExpo at 0.5 is 2^(10 * 0.5 - 10) = 2^-5 =
  // 0.03125, and InOutQuad at 0.25 is 2 * 0.25^2 = 0.125. An Out curve is its In curve turned
  // round, so OutBounce's 0.765625 at 0.5 makes InBounce 1 - 0.765625 = 0.234375.
  const EaseValue table[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.1339746f},
      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.9f, 0.988125f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InElastic, 0.5f, -0.015625f},
  };
  for (const auto& row : table)
    EXPECT_NEAR(ease(row.ease, row.t), row.expected, 1e-5f) << easeName(row.ease) << "(" << row.t << ")";
}

TEST(Easing, BackOvershootsByAboutTenPercent) {
  // Starts above anything the dip can reach, so the first sample replaces it. InBack is lowest
  // near t = 0.42, and steps of 0.001 come close enough to that point for the tolerance.
  float lowest = 1;
  for (int i = 0; i <= 1000; ++i) lowest = std::min(lowest, ease(Ease::InBack, i / 1000.0f));
  EXPECT_NEAR(lowest, -0.1f, 0.001f);
  float highest = 0;
  for (int i = 0; i <= 1000; ++i) highest = std::max(highest, ease(Ease::Spring, i / 1000.0f));
  EXPECT_GT(highest, 1.0f);
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClamps) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (Ease e : kAll) {
    EXPECT_FLOAT_EQ(ease(e, 0), 0) << easeName(e);
    EXPECT_FLOAT_EQ(ease(e, 1), 1) << easeName(e);
    EXPECT_FLOAT_EQ(ease(e, -0.5f), 0) << easeName(e);
    EXPECT_FLOAT_EQ(ease(e, 7), 1) << easeName(e);
    // NaN fails both range comparisons, so a plain clamp could let it through; it has to count as
    // the start.
    EXPECT_FLOAT_EQ(ease(e, nan), 0) << easeName(e);
    // No jump right after the start or before the end.
    EXPECT_NEAR(ease(e, 0.00001f), 0, 0.01f) << easeName(e);
    // The tolerance leaves room for steep curves: OutCirc at 0.00001 is already about 0.0045, and
    // InCirc is as far from 1 at this end. A real jump would exceed 0.01.
    EXPECT_NEAR(ease(e, 0.99999f), 1, 0.01f) << easeName(e);
  }
}

// The second half mirrors the first about (0.5, 0.5): InOutQuad gives 0.02 at 0.1 and 0.98 at 0.9.
// The samples stay below 0.5 so that 1 - t lands in the other half.
TEST(Easing, InOutCurvesAreSymmetric) {
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                 Ease::InOutExpo, Ease::InOutCirc, Ease::InOutElastic, Ease::InOutBounce, Ease::InOutBack})
    for (float t : {0.1f, 0.3f, 0.45f}) EXPECT_NEAR(ease(e, 1 - t), 1 - ease(e, t), 1e-4f) << easeName(e) << " " << t;
}

TEST(Easing, NamesRoundTripAndAcceptTheLibraryForms) {
  for (Ease e : kAll) EXPECT_EQ(easeFromName(easeName(e)), e) << easeName(e);
  // Case is ignored and a leading "ease" is optional, but the prefix alone names no curve.
  EXPECT_EQ(easeFromName("easeOutElastic"), Ease::OutElastic);
  EXPECT_EQ(easeFromName("easeinoutsine"), Ease::InOutSine);
  EXPECT_EQ(easeFromName("linear"), Ease::Linear);
  EXPECT_EQ(easeFromName("OUTBOUNCE"), Ease::OutBounce);
  EXPECT_EQ(easeFromName("spring"), Ease::Spring);
  EXPECT_FALSE(easeFromName("").has_value());
  EXPECT_FALSE(easeFromName("ease").has_value());
  EXPECT_FALSE(easeFromName("punch").has_value());
}

TEST(AnimationCurve, HermiteBetweenKeys) {
  EXPECT_NEAR(AnimationCurve::linear().evaluate(0.25f), 0.25f, 1e-6f);
  // The arguments are start time, start value, end time and end value: a quarter of the way from 2
  // to 10 is 4.
  EXPECT_NEAR(AnimationCurve::linear(0, 2, 4, 10).evaluate(1), 4, 1e-5f);
  auto smooth = AnimationCurve::easeInOut();
  EXPECT_NEAR(smooth.evaluate(0.5f), 0.5f, 1e-6f);
  // Flat tangents at both ends reduce the Hermite form to 3t^2 - 2t^3, which is 0.1875 - 0.03125
  // at 0.25.
  EXPECT_NEAR(smooth.evaluate(0.25f), 0.15625f, 1e-6f);
  // The widget tweens' default: unit tangents at both ends, a straight line.
  AnimationCurve tweenDefault({{0, 0, 0, 1}, {1, 1, 1, 0}});
  EXPECT_NEAR(tweenDefault.evaluate(0.3f), 0.3f, 1e-6f);
  // A bump over the end value and back.
  AnimationCurve bump({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
  EXPECT_NEAR(bump.evaluate(0.5f), 1.2f, 1e-6f);
  // Halfway between two flat keys is the mean of their values, (1.2 + 1) / 2.
  EXPECT_NEAR(bump.evaluate(0.75f), 1.1f, 1e-6f);
}

TEST(AnimationCurve, EdgesStepsAndKeyOrder) {
  AnimationCurve none;
  EXPECT_FLOAT_EQ(none.evaluate(0.5f), 0);
  AnimationCurve one({{0.5f, 3, 0, 0}});
  EXPECT_FLOAT_EQ(one.evaluate(0), 3);
  EXPECT_FLOAT_EQ(one.evaluate(9), 3);

  auto c = AnimationCurve::linear(1, 10, 2, 20);
  EXPECT_FLOAT_EQ(c.evaluate(0), 10);  // held before the first key
  EXPECT_FLOAT_EQ(c.evaluate(5), 20);  // and after the last
  EXPECT_FLOAT_EQ(c.evaluate(std::numeric_limits<float>::quiet_NaN()), 10);

  const float inf = std::numeric_limits<float>::infinity();
  // An infinite tangent makes the segment a step: the left value holds right up to the next key.
  // Put into the Hermite sum as it is, infinity would give infinite or NaN results.
  AnimationCurve step({{0, 0, 0, inf}, {1, 1, inf, 0}});
  EXPECT_FLOAT_EQ(step.evaluate(0.99f), 0);
  EXPECT_FLOAT_EQ(step.evaluate(1), 1);

  // Keys given out of order are sorted by time, and addKey() puts a new one in its place, so a
  // search by time can rely on the order.
  AnimationCurve unsorted({{1, 1, 0, 0}, {0, 0, 0, 0}});
  EXPECT_FLOAT_EQ(unsorted.keys().front().time, 0);
  unsorted.addKey({0.5f, 5, 0, 0});
  ASSERT_EQ(unsorted.keys().size(), 3u);
  EXPECT_FLOAT_EQ(unsorted.keys()[1].value, 5);
  EXPECT_FLOAT_EQ(unsorted.evaluate(0.5f), 5);
}
