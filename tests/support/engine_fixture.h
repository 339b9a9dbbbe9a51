#pragma once
// A fresh engine for every test: headless loop on a virtual clock, no scenes registered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace sky::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static void RunFrames(int n) { eng::Engine::RunFrames(n); }
  static void RunSeconds(double s) { eng::Engine::RunSeconds(s); }
  static eng::GameObject* Find(std::string_view nameOrPath) { return eng::FindObject(nameOrPath); }
  // Lines the engine logged at warning or above since the test began.
  const std::vector<std::string>& LoggedLines() const;
  bool Logged(std::string_view fragment) const;
};

}  // namespace sky::test
