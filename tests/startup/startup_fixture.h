#pragma once
// The game's own scenes on a fresh engine, with a fresh store and bundle cache, the silent sound
// back end and the local game server (serving the built bundles) on loopback.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/devserver_process.h"
#include "support/engine_fixture.h"

namespace sky {
class ApplicationLoader;
}

namespace sky::test {

class StartupTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the server with the built bundles and points every address at it.
  void StartServer(const std::vector<std::string>& extraArgs = {}, const std::string& bundlesDir = {});
  // Points every address (and the scene's network manager) at URL; bundles at BUNDLEURL.
  static void UseServer(const std::string& url, const std::string& bundleUrl);
  // Steps frames on the game's clock, each waiting while a reply is on its way, until DONE or
  // SECONDS of game time; every title the loader shows is kept in titles.
  bool RunUntil(const std::function<bool()>& done, double seconds = 120);
  // Runs for this much game time.
  void RunFor(double seconds);
  // Loads "PreGameScene" and runs its first frame.
  void StartGame();
  static bool InScene(const std::string& name);
  static ApplicationLoader* Loader();
  bool SawTitle(std::string_view fragment) const;

  testsupport::DevServerProcess server;
  std::vector<std::string> titles;
};

}  // namespace sky::test
