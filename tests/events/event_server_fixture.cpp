/*
 * Sets up an island test on the built-in game.json, with window, event, social and sync components
 * registered and the English texts loaded. If withServer is set before SetUp, a local server is
 * started and both service URLs in the settings point at it, so serverArgs must be filled by then
 * too. TearDown logs the social network out, undoes the server part and leaves the base teardown
 * for last. LogIn and SetNow change shared singletons, so they act on the whole game.
 */
#include "event_server_fixture.h"
#include "support/game_clock.h"

#include <boost/json.hpp>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/lang.h"
#include "core/network_manager.h"
#include "core/settings.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "events/event_system_manager.h"
#include "events/farm_contest_manager.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "stock/stock.h"
#include "ui/interface_manager.h"
#include "ui/window_manager.h"

namespace sky {
void RegisterSyncComponents();
}

namespace sky::test {

namespace {
std::string BuiltInConfig() {
  std::ifstream in(std::filesystem::path(SKY_SOURCE_DIR) / "assets/dataJSON/game.json", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

EventServerTest::EventServerTest() : IslandTest(BuiltInConfig()) {}

void EventServerTest::SetUp() {
  IslandTest::SetUp();
  RegisterWindowComponents();
  RegisterEventComponents();
  RegisterSocialComponents();
  RegisterSyncComponents();
  Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  if (withServer) {
    ASSERT_TRUE(server.start(serverArgs)) << server.error();
    // Edits a copy, so the new URLs count only once Set stores it.
    GameSettings s = GameSettings::Get();
    s.serverUrl = s.statisticsUrl = server.url("/");
    GameSettings::Set(s);
    NetworkManager::SetQuickCheckOverride([] { return true; });
  }
}

void EventServerTest::TearDown() {
  eng::Platform::LocalSocial()->SetLoggedIn(false);
  if (withServer) {
    NetworkManager::SetQuickCheckOverride(nullptr);
    // Requests are shut down while the server still runs, and the settings are reset after it
    // stops.
    WebRequestPost::Shutdown();
    server.stop();
    GameSettings::ResetToDefaults();
  }
  IslandTest::TearDown();
}

void EventServerTest::SetNow(std::int64_t t) { UnixTime::instance()->serverTime = t; }

void EventServerTest::LogIn(const std::string& fk) {
  eng::Platform::LocalSocial()->SetLoggedIn(true);
  // The id goes in before the connect callback runs; sn must already be set.
  sn->platformId = fk;
  sn->OnFBConnect();
}

bool EventServerTest::RunUntil(const std::function<bool()>& done, double seconds) { return RunGameUntil(done, seconds); }

}  // namespace sky::test
