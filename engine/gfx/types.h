#pragma once
// Small value types of the drawing layer. Screen space is in pixels, origin at the top-left, y down.
#include <cstdint>

#include "engine/math.h"

namespace eng::gfx {

using TextureId = std::uint32_t;  // 0 = none

struct IRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool empty() const { return w <= 0 || h <= 0; }
  constexpr bool operator==(const IRect&) const = default;
};

// Borders of a 9-slice sprite in texture pixels.
struct Insets {
  int left = 0, top = 0, right = 0, bottom = 0;
  constexpr bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
  constexpr bool operator==(const Insets&) const = default;
};

// 8-bit colour for pixels and colour codes.
struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
};

// Channel by channel, as a tint applies.
inline Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

inline Rgba8 toRgba8(Color c) {
  auto q = [](float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
  };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}
inline Color fromRgba8(Rgba8 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// Intersection of two rectangles; empty (zero size) when they do not overlap.
Rect intersect(const Rect& a, const Rect& b);

}  // namespace eng::gfx
