#pragma once
// Stand-in for the decoration unit until the units land; their issue completes this class.
#include <cstdint>

#include "units/unit.h"

namespace sky {

class Decor : public Unit {
 public:
  // The running sorting order handed to committed tiles; wraps past 32767 and skips 0.
  static inline std::int16_t curLayerTile = -32768;
};

}  // namespace sky
