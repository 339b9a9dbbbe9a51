#pragma once
// A grid cell: column x and row y of an island.
namespace sky {

struct Vector2Int {
  int x = 0;
  int y = 0;
  bool operator==(const Vector2Int&) const = default;
};

}  // namespace sky
