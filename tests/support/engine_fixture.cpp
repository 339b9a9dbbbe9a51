#include "support/engine_fixture.h"

#include <mutex>

#include "engine/log.h"

namespace sky::test {
namespace {
std::mutex g_logMutex;
std::vector<std::string> g_logged;

void capture(eng::log::Level, std::string_view text, void*) {
  std::lock_guard lock(g_logMutex);
  g_logged.emplace_back(text);
}
}  // namespace

void EngineTest::SetUp() {
  eng::Engine::Reset(true);
  {
    std::lock_guard lock(g_logMutex);
    g_logged.clear();
  }
  eng::log::setCaptureSink(&capture, nullptr);
}

void EngineTest::TearDown() {
  eng::Engine::Reset(true);
  eng::log::setCaptureSink(nullptr, nullptr);
}

const std::vector<std::string>& EngineTest::LoggedLines() const { return g_logged; }

bool EngineTest::Logged(std::string_view fragment) const {
  std::lock_guard lock(g_logMutex);
  for (auto& l : g_logged)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace sky::test
