#include "support/engine_fixture.h"

#include <mutex>

#include <cstdlib>
#include <unistd.h>

#include "core/random.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "tutorial/tips_controller.h"

namespace sky::test {
namespace {
std::mutex g_logMutex;
std::vector<std::string> g_logged;

void capture(eng::log::Level, std::string_view text, void*) {
  std::lock_guard lock(g_logMutex);
  g_logged.emplace_back(text);
}
}  // namespace

std::filesystem::path EngineTest::AssetsRoot() { return std::filesystem::path(SKY_SOURCE_DIR) / "assets"; }
std::filesystem::path EngineTest::ArtRoot() { return std::filesystem::path(SKY_BINARY_DIR) / "art"; }

void EngineTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  tempDir_ = std::filesystem::temp_directory_path() / ("sky-tests-" + std::to_string(::getpid())) / name;
  std::error_code ec;
  std::filesystem::remove_all(tempDir_, ec);
  std::filesystem::create_directories(tempDir_ / "data");
  // Nothing a test does may touch the player's own data folder.
  ::setenv("XDG_DATA_HOME", (tempDir_ / "data").c_str(), 1);

  eng::Engine::Reset(true);
  Rng().seed(1);  // the scenery's random draws come out the same every run
  eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
  // Today's login bonus counts as taken: its window stays out of the scenes of tests not about it
  // (those start from a store of their own).
  eng::Prefs::SetInt("timeChecpoint", kBonusNotDue);
  // Every start of a player with quest "2" open leads them to its field, quest window first: the
  // scenes of tests not about the quest tips go without that lead (those tests switch it on).
  TipsController::makesQuestTips = false;
  eng::Device::Reset();
  eng::Device::SetUniqueId("test-device-0001");
  eng::Resources::Reset();
  if (useBuiltInAssets_) {
    eng::Resources::SetRoot(AssetsRoot());
    eng::Resources::AddRoot(ArtRoot());
  }
  {
    std::lock_guard lock(g_logMutex);
    g_logged.clear();
  }
  eng::log::setCaptureSink(&capture, nullptr);
}

void EngineTest::TearDown() {
  eng::Engine::Reset(true);
  eng::Resources::Reset();
  std::error_code ec;
  std::filesystem::remove_all(tempDir_, ec);
  eng::log::setCaptureSink(nullptr, nullptr);
}

const std::vector<std::string>& EngineTest::LoggedLines() const { return g_logged; }

bool EngineTest::Logged(std::string_view fragment) const { return LoggedCount(fragment) > 0; }

std::size_t EngineTest::LoggedCount(std::string_view fragment) const {
  std::lock_guard lock(g_logMutex);
  std::size_t n = 0;
  for (auto& l : g_logged) n += l.find(fragment) != std::string::npos;
  return n;
}

}  // namespace sky::test
