#pragma once
// The game's own random source for looks and strolls (clouds, animals, ambience): seeded once.
#include <random>

namespace sky {

inline std::mt19937& Rng() {
  static std::mt19937 g{std::random_device{}()};
  return g;
}

}  // namespace sky
