/*
 * Runs the whole game in a test against a local development server. StartServer starts that server
 * and UseServer points the settings at it; StartGame loads the start scene, and RunUntil then
 * steps frames until a condition holds or the time is up. On the way it collects the loader's
 * titles, which SawTitle searches afterwards, so a text that has since been replaced is still
 * found.
 */
#ifndef SKY_ASSETS_DIR
#define SKY_ASSETS_DIR SKY_SOURCE_DIR "/assets"
#endif
#include "startup_fixture.h"

#include "app/scenes.h"
#include "support/game_clock.h"
#include "support/game_services.h"
#include "core/application_loader.h"
#include "core/asset_bundle_cache.h"
#include "core/game_data_from_server.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/sound_manager.h"
#include "core/web_request_post.h"
#include "engine/audio/sound.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "support/past_tutorial.h"

namespace sky::test {

constexpr const char* kBundlesPath = "/resources/AssetBundles/Android/Ravive42/";

void StartupTest::SetUp() {
  EngineTest::SetUp();
  ResetGameServices(TempDir() / "bundles");
  app::RegisterScenes();
  UsePastTutorialPlayer();
}

// Requests stop while the engine and the server are still there; the services go last.
void StartupTest::TearDown() {
  StopGameRequests();
  EngineTest::TearDown();
  server.stop();
  ClearGameServices();
}

void StartupTest::StartServer(const std::vector<std::string>& extraArgs, const std::string& bundlesDir) {
  std::vector<std::string> args = {"--bundles", bundlesDir.empty() ? std::string(SKY_BINARY_DIR) + "/bundles" : bundlesDir,
                                   "--bundles-path", kBundlesPath, "--lifetime", "120"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  ASSERT_TRUE(server.start(args)) << server.error();
  UseServer(server.url("/"), server.url(kBundlesPath));
}

void StartupTest::UseServer(const std::string& url, const std::string& bundleUrl) {
  GameSettings s = GameSettings::Get();
  s.serverUrl = s.statisticsUrl = s.publicPageUrl = url;
  s.bundleServerUrl = bundleUrl;
  GameSettings::Set(s);
  // A manager already running is told too, so a test can change servers in mid-game.
  if (NetworkManager* nm = NetworkManager::instance()) nm->SetURL();
}

bool StartupTest::RunUntil(const std::function<bool()>& done, double seconds) {
  return RunGameUntil(done, seconds, [this] {
    if (ApplicationLoader* loader = Loader(); loader && loader->loadTitleLabel) {
      const std::string& t = loader->loadTitleLabel->text();
      // Only changes are kept: 0%, 0%, 1% gives two entries.
      if (titles.empty() || titles.back() != t) titles.push_back(t);
    }
  });
}

void StartupTest::RunFor(double seconds) {
  // The condition is never true, so the full time runs, and titles are still collected.
  RunUntil([] { return false; }, seconds);
}

void StartupTest::StartGame() {
  eng::SceneManager::LoadScene(app::kStartScene);
  // One step, so that the loader's first frame has run when a test looks.
  eng::Engine::Step(1.0 / 60);
}

bool StartupTest::InScene(const std::string& name) { return eng::SceneManager::ActiveSceneName() == name; }

ApplicationLoader* StartupTest::Loader() { return eng::FindObjectOfType<ApplicationLoader>(); }

bool StartupTest::SawTitle(std::string_view fragment) const {
  for (const auto& t : titles)
    if (t.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace sky::test
