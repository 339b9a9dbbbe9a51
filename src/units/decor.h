#pragma once
// Decor: decorations and ground tiles. A tile keeps its drawing order in its record's capacity, so
// tiles laid later draw over earlier ones across saves; a bought decor offers a copy beside itself
// once its placement is confirmed.
#include <cstdint>

#include "units/unit.h"

namespace sky {

class Decor : public Unit {
  SKY_COMPONENT(Decor)
 public:
  // The running sorting order handed to committed tiles; wraps past 32767 and skips 0.
  static inline std::int16_t curLayerTile = -32768;
  static constexpr const char* kMessageDecor = "2875";

  Replace* GetReplace();
  // Whether the grid cell (I, J) refuses decor: a wall with no unit standing on it.
  bool IsEmptySpace(int i, int j);

  void Clicked() override;
  void AfterPurchase() override {}
  void CheckForDuplicate() override;
  void Start() override;

 private:
  bool started_ = false;
};

// Fake: a unit that ignores taps and can be knocked away with an effect.
class Fake : public Unit {
  SKY_COMPONENT(Fake)
 public:
  void Clicked() override {}
  void Kickaway();
};

}  // namespace sky
