#include <gtest/gtest.h>

#include "engine/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  eng::log::setLevel(eng::log::Level::Warning);
  return RUN_ALL_TESTS();
}
