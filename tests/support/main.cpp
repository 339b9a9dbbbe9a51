#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/log.h"

int main(int argc, char** argv) {
  // Tests never open a real window or sound device unless one asks for it.
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  eng::log::setLevel(eng::log::Level::Warning);
  return RUN_ALL_TESTS();
}
