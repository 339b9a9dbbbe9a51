#pragma once
// A grid cell: column x and row y of an island. Equal to another with the same x and y; hash
// x + y; text "(x;y)".
#include <string>

#include "engine/math.h"

namespace sky {

struct Vector2Int {
  int x = 0;
  int y = 0;
  Vector2Int() = default;
  Vector2Int(int x_, int y_) : x(x_), y(y_) {}
  bool Equals(const Vector2Int* other) const { return other && other->x == x && other->y == y; }
  bool operator==(const Vector2Int&) const = default;
  int GetHashCode() const { return x + y; }
  std::string ToString() const { return "(" + std::to_string(x) + ";" + std::to_string(y) + ")"; }
  eng::Vec2 ToVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

}  // namespace sky
