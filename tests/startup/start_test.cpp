// The whole start on the local game server: loader scene, server time, bundles, language table,
// island scene.
#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include <filesystem>
#include <vector>

#include "core/application_loader.h"
#include "core/asset_bundle_loader.h"
#include "core/lang.h"
#include "core/settings.h"
#include "core/unix_time.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/url_opener.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "startup_fixture.h"
#include "ui/need_update_from_market_window.h"
#include "ui/no_internet_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

NeedUpdateFromMarketWindow* storeWindow() {
  WindowManager* wm = WindowManager::instance();
  return wm ? wm->GetTyped<NeedUpdateFromMarketWindow>(NeedUpdateFromMarketWindow::kTemplateName) : nullptr;
}

bool islandRunning() { return eng::SceneManager::ActiveSceneName() == "81" && UserController::instance() != nullptr; }

// A loopback port on which nothing listens (bound, then closed).
std::string deadUrl() {
  testsupport::DevServerProcess probe;
  if (!probe.start({"--lifetime", "5"})) return "http://127.0.0.1:9/";
  const std::string url = probe.url("/");
  probe.stop();
  return url;
}

TEST_F(StartupTest, FreshStoreReachesTheHomeIsland) {
  StartServer();
  StartGame();
  EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), "81") << "defaulted at the loader's first frame";
  ASSERT_TRUE(RunUntil(islandRunning)) << "stuck in " << eng::SceneManager::ActiveSceneName();
  EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), "81");
  EXPECT_TRUE(Lang::IsReady());
  EXPECT_TRUE(AssetBundleLoader::instance()->IsBundlesLoaded());
  EXPECT_TRUE(UnixTime::instance()->IsTimeGet());
  EXPECT_TRUE(SawTitle("Downloading ")) << "the bundle phase shows its progress";
  EXPECT_TRUE(SawTitle("Loading ")) << "the scene phase shows its percentage";
  EXPECT_FALSE(Logged("NO CalendarWindowController")) << "the loader asks only for the windows it holds";
  // The island pushed the player's profile and read it back: the server holds it.
  SocialNetworking* social = SocialNetworking::instance();
  ASSERT_NE(social, nullptr);
  ASSERT_TRUE(RunUntil([&] { return social->CheckConnection(); }));
  const boost::json::value& copy = UserController::instance()->serverUserJsonFile();
  const boost::json::value* user = eng::json::find(copy, "user");
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(eng::json::getString(*user, "uID"), eng::Device::UniqueId());
  EXPECT_TRUE(eng::json::path(copy, {"worlds", "81", "units"}));
}

// A stored scene that is not an island of this build must not hold the loader for ever: neither
// a name it has no scene for nor one of its other scenes (the loader itself, the demo).
TEST_F(StartupTest, StoredSceneThatIsNoIslandLoadsTheHomeIsland) {
  StartServer();
  for (const char* stored : {"9999", "PreGameScene", "Demo"}) {
    SCOPED_TRACE(stored);
    eng::Prefs::SetString("LastSceneName", stored);
    StartGame();
    ASSERT_TRUE(RunUntil(islandRunning)) << "stuck in " << eng::SceneManager::ActiveSceneName();
    EXPECT_TRUE(Logged(std::string("no island scene '") + stored + "'"));
  }
}

struct StoreUpdateCase {
  const char* name;
  const char* critical;
  bool canClose;
};

class StoreUpdateTest : public StartupTest, public ::testing::WithParamInterface<StoreUpdateCase> {};

TEST_P(StoreUpdateTest, NewerStoreVersionHoldsTheStart) {
  const StoreUpdateCase& c = GetParam();
  StartServer({"--store-version", "9.0.0", "--store-critical", c.critical});
  StartGame();
  ASSERT_TRUE(RunUntil([] { return storeWindow() && storeWindow()->isShown(); })) << "the store-update window opens";
  NeedUpdateFromMarketWindow* w = storeWindow();
  ASSERT_NE(w->closeButton, nullptr);
  EXPECT_EQ(w->closeButton->activeSelf(), c.canClose);

  // Held: no time is handed on while the window is open, so nothing loads.
  RunFor(30);
  EXPECT_TRUE(InScene("PreGameScene"));
  EXPECT_FALSE(UnixTime::instance()->IsTimeGet());
  EXPECT_FALSE(SawTitle("Loading "));

  // OK opens the store page and leaves the window where it is.
  w->OkClick();
  ASSERT_NE(eng::Platform::LocalUrl(), nullptr);
  ASSERT_FALSE(eng::Platform::LocalUrl()->Opened().empty());
  EXPECT_EQ(eng::Platform::LocalUrl()->Opened().back(), GameSettings::Get().storePageUrl);
  EXPECT_TRUE(w->isShown());

  if (!c.canClose) {
    RunFor(10);
    EXPECT_TRUE(InScene("PreGameScene")) << "a critical update never lets the start go on";
    return;
  }
  w->CloseWindow();  // the close button
  EXPECT_FALSE(w->isShown());
  ASSERT_TRUE(RunUntil(islandRunning)) << "closing a non-critical update lets the start go on";
}

INSTANTIATE_TEST_SUITE_P(Critical, StoreUpdateTest,
                         ::testing::Values(StoreUpdateCase{"Critical", "1", false},
                                           StoreUpdateCase{"NotCritical", "0", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, ServerDownOpensNoInternetWindowAndStartCompletesOnceBack) {
  const std::string dead = deadUrl();
  UseServer(dead, dead + "resources/AssetBundles/Android/Ravive42/");
  StartGame();
  auto noInternet = [] {
    WindowManager* wm = WindowManager::instance();
    return wm && wm->noInternetWindow() && wm->noInternetWindow()->isShown();
  };
  ASSERT_TRUE(RunUntil(noInternet)) << "a failed time request opens the window in the loader";
  RunFor(10);
  EXPECT_TRUE(InScene("PreGameScene"));
  EXPECT_FALSE(SawTitle("Downloading "));

  StartServer();  // the server is back
  WindowManager::instance()->noInternetWindow()->CheckInternet();  // the retry button
  ASSERT_TRUE(RunUntil(islandRunning)) << "the retry brings the time, the bundles and the island";
  EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), "81");
}

bool noInternetShown() {
  WindowManager* wm = WindowManager::instance();
  return wm && wm->noInternetWindow() && wm->noInternetWindow()->isShown();
}

struct FirstStartCase {
  const char* name;
  std::vector<const char*> missing;
  const char* storedLanguage;
};

class FirstStartOfflineTest : public StartupTest, public ::testing::WithParamInterface<FirstStartCase> {};

// What cannot be fetched on a first start holds the start with the no-internet window (never a
// bare "Downloading"); its retry goes on once the files are served again.
TEST_P(FirstStartOfflineTest, OpensTheNoInternetWindowAndGoesOnAtTheRetry) {
  namespace fs = std::filesystem;
  const FirstStartCase& c = GetParam();
  const fs::path dir = TempDir();
  const fs::path copy = dir / "served";
  fs::copy(fs::path(SKY_BINARY_DIR) / "bundles", copy, fs::copy_options::recursive);
  for (const char* name : c.missing) fs::rename(copy / name, dir / name);
  if (*c.storedLanguage) eng::Prefs::SetString("CurrentLanguage", c.storedLanguage);
  StartServer({}, copy.string());
  StartGame();
  ASSERT_TRUE(RunUntil(noInternetShown)) << "stuck on " << (titles.empty() ? "" : titles.back());
  EXPECT_TRUE(InScene("PreGameScene"));
  EXPECT_FALSE(Lang::IsReady());
  // The window reads in English before any table is there.
  NoInternetWindow* w = WindowManager::instance()->noInternetWindow();
  ASSERT_TRUE(w->message);
  EXPECT_EQ(w->message->text().rfind("No connection", 0), 0u) << w->message->text();
  EXPECT_FALSE(Logged("BigSprites/ErrorWork")) << "the window's picture is there";

  for (const char* name : c.missing) fs::rename(dir / name, copy / name);
  w->CheckInternet();  // the retry button
  ASSERT_TRUE(RunUntil(islandRunning)) << "the retry brings the tables and the island";
  EXPECT_EQ(eng::Prefs::GetString("CurrentLanguage"), *c.storedLanguage ? c.storedLanguage : "en");
}

INSTANTIATE_TEST_SUITE_P(Missing, FirstStartOfflineTest,
                         ::testing::Values(FirstStartCase{"Manifest", {"Dependencies.json"}, ""},
                                           FirstStartCase{"StoredLanguageAndEnglish", {"en"}, "de"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fallback to English is for this run: the player's stored choice stays (the bundles hold no
// German table).
TEST_F(StartupTest, EnglishFallbackKeepsTheStoredLanguage) {
  eng::Prefs::SetString("CurrentLanguage", "de");
  StartServer();
  StartGame();
  ASSERT_TRUE(RunUntil(islandRunning));
  EXPECT_EQ(Lang::GetCurrLanguage(), "en");
  EXPECT_EQ(eng::Prefs::GetString("CurrentLanguage"), "de");
}

TEST_F(StartupTest, FailedBundleShowsInProgressAndStartGoesOn) {
  namespace fs = std::filesystem;
  const fs::path copy = TempDir() / "served";
  fs::copy(fs::path(SKY_BINARY_DIR) / "bundles", copy, fs::copy_options::recursive);
  ASSERT_TRUE(fs::remove(copy / "decor")) << "the built bundles hold a decor bundle";
  StartServer({}, copy.string());
  StartGame();
  ASSERT_TRUE(RunUntil(islandRunning)) << "a missing bundle must not hold the start";
  EXPECT_TRUE(AssetBundleLoader::instance()->IsBundleFailed("decor"));
  EXPECT_TRUE(SawTitle("1 failed")) << "the progress text names the failure";
}

}  // namespace
}  // namespace sky::test
