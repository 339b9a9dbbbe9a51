#pragma once
// A fresh engine for every test: headless loop on a virtual clock, no scenes registered, an
// in-memory store, default device values, the built-in resources and rendered pictures (or none)
// and a data folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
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
  // The project's built-in assets folder, and the pictures the build renders beside it.
  static std::filesystem::path AssetsRoot();
  static std::filesystem::path ArtRoot();
  // A folder of this test's own, emptied at the start of each test.
  std::filesystem::path TempDir() const { return tempDir_; }
  // Lines the engine logged at warning or above since the test began.
  const std::vector<std::string>& LoggedLines() const;
  bool Logged(std::string_view fragment) const;
  // How many of those lines hold FRAGMENT (safe while other threads log).
  std::size_t LoggedCount(std::string_view fragment) const;

  // The login bonus's checkpoint the test's store starts with: no bonus due before it.
  static constexpr int kBonusNotDue = 2'147'000'000;
  // Set before SetUp runs to start with no resources at all.
  bool useBuiltInAssets_ = true;

 private:
  std::filesystem::path tempDir_;
};

}  // namespace sky::test
