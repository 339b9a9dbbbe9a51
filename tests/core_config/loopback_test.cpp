// The caches against the local game server over loopback, through the real request transport.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "config_fixture.h"
#include "core/actions_from_server.h"
#include "core/game_data_from_server.h"
#include "core/settings.h"
#include "support/devserver_process.h"

namespace sky::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Passed to the server with --time and expected back in the stored update times. It is below
// 2147483647, so the casts to int in the checks lose nothing.
constexpr std::int64_t kServerTime = 1700000500;

class LoopbackTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's directory.
    dataDir = fs::temp_directory_path() / ("sky-config-test-" + std::to_string(::getpid()));
    fs::create_directories(dataDir);
  }
  void TearDown() override {
    // The server goes first, since it was started on the directory that is removed at the end.
    server.stop();
    GameSettings::ResetToDefaults();
    ConfigTest::TearDown();
    // With an error code, remove_all reports a failure here instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }
  void Start(std::vector<std::string> extra = {}) {
    extra.insert(extra.end(), {"--data", dataDir.string(), "--time", std::to_string(kServerTime)});
    ASSERT_TRUE(server.start(extra)) << server.error();
    // The address is taken from the running server, so this follows the start. Get gives the
    // current settings, and only the URL in them is replaced.
    GameSettings settings = GameSettings::Get();
    settings.serverUrl = server.url("/");
    GameSettings::Set(settings);
  }
  // The temporary stream closes at the end of the statement, so the file is complete when this
  // returns.
  void WriteData(const char* name, const std::string& text) { std::ofstream(dataDir / name) << text; }
  // Runs frames (the dispatcher hands replies over on the main thread) until DONE or a time-out.
  bool Pump(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      RunFrames(1);
      // A short pause between frames leaves the processor to the server process.
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }

  fs::path dataDir;
  testsupport::DevServerProcess server;
};

TEST_F(LoopbackTest, ScriptedChangesReachTheNextParse) {
  WriteData("gamedata_getdiff.json", R"({"storage":{"2":{"title":"storage:2:title","price":{"5":"9"}}}})");
  Start();
  eng::Resources::AddText("dataJSON/game", R"({"storage":{"2":{"title":"storage:2:title"}},"updatelist":{"Android":{"1":"5"}}})");
  UseTable({{"storage:2:title", "Energy"}});
  // This parse comes before the answer; creating the App component below brings the one that shows
  // the server's price.
  App::SerializeJSON();
  GameDataFromServer::TryLoadGameData(5, "1");
  ASSERT_TRUE(Pump(GameDataFromServer::IsReady)) << server.output();

  eng::GameObject::Create("App")->AddComponent<App>();
  EXPECT_EQ(App::jsonData(), Json(R"({"storage":{"2":{"title":"Energy","price":{"5":"9"}}},"updatelist":{"Android":{"1":"5"}}})"));
  EXPECT_EQ(eng::Prefs::GetInt("GameDataUpdateTime"), static_cast<int>(kServerTime));
  // The store keeps the key "storage:2:title", although the document above shows "Energy".
  EXPECT_EQ(Json(eng::Prefs::GetString("GameDataFromPrefs")),
            Json(R"({"storage":{"2":{"title":"storage:2:title","price":{"5":"9"}}}})"));
}

TEST_F(LoopbackTest, ScriptedOffersAreLaidOver) {
  WriteData("user_actions.json", R"({"actions":{"11":{"price":"99"}}})");
  Start();
  ActionsFromServer::TryLoadActions(0, "1");
  ASSERT_TRUE(Pump(ActionsFromServer::IsReady)) << server.output();
  // The empty "actions" section is needed, because the overlay adds entries but no sections.
  boost::json::value doc = Json(R"({"actions":{}})");
  ActionsFromServer::GetActualActions(doc);
  EXPECT_EQ(doc, Json(R"({"actions":{"11":{"price":"99"}}})"));
  EXPECT_EQ(eng::Prefs::GetInt("ActionsUpdateTime"), static_cast<int>(kServerTime));
}

TEST_F(LoopbackTest, AFailedRequestStillMarksTheCachesReady) {
  Start({"--fail-route", "gamedata/getdiff", "--fail-route", "user/actions"});
  // It has to equal the application version set by the fixture, or the stored cache would be
  // emptied before the request.
  eng::Prefs::SetString("GameDataUpdateVersion", "1.0.0");
  eng::Prefs::SetString("GameDataFromPrefs", R"({"storage":{"1":{}}})");
  eng::Prefs::SetInt("GameDataUpdateTime", 1500);
  GameDataFromServer::TryLoadGameData(0, "1");
  ActionsFromServer::TryLoadActions(0, "1");
  ASSERT_TRUE(Pump([] { return GameDataFromServer::IsReady() && ActionsFromServer::IsReady(); })) << server.output();
  EXPECT_EQ(*GameDataFromServer::Cache(), Json(R"({"storage":{"1":{}}})"));
  // The stored time stays at 1500 and does not move to the server's time, so the missed changes
  // can still be asked for.
  EXPECT_EQ(eng::Prefs::GetInt("GameDataUpdateTime"), 1500);
  EXPECT_EQ(*ActionsFromServer::Cache(), Json("{}"));
}

TEST_F(LoopbackTest, AServerWithoutDataAnswersNoChanges) {
  Start();
  GameDataFromServer::TryLoadGameData(0, "1");
  ASSERT_TRUE(Pump(GameDataFromServer::IsReady)) << server.output();
  EXPECT_EQ(*GameDataFromServer::Cache(), Json("{}"));
  // An answer without changes is still a good answer, so the time moves on.
  EXPECT_EQ(eng::Prefs::GetInt("GameDataUpdateTime"), static_cast<int>(kServerTime));
}

}  // namespace
}  // namespace sky::test
