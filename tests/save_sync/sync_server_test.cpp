// Taking over a save against the local game server: the linked saves, the choice window and the
// restore of the chosen one.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "core/settings.h"
#include "core/web_request_post.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "social/social_networking.h"
#include "save/game_sync_window.h"
#include "save/sync_manager.h"
#include "support/devserver_process.h"
#include "sync_fixture.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// Runs the sync code against a server process of its own: SetUp points the game's settings at it,
// PushFrom and Link play the other devices through Send, and the tests then drive the manager with
// the server's real answers. Window, Entries and Entry read back what the player would see.
class SyncServerTest : public SyncTest {
 protected:
  void SetUp() override {
    SyncTest::SetUp();
    // A fatal failure here makes gtest skip the test body, so no test talks to a server that did
    // not start. The address below is asked for once the server is up.
    ASSERT_TRUE(server_.start()) << server_.error();
    GameSettings s = GameSettings::Get();
    s.serverUrl = s.statisticsUrl = server_.url("/");
    GameSettings::Set(s);
  }
  void TearDown() override {
    // Undoes SetUp from the inside out: the request layer goes down while the server still runs,
    // and the base fixture goes last.
    WebRequestPost::Shutdown();
    server_.stop();
    SyncTest::TearDown();
  }

  // Blocks by running the game until the answer is in. A request that never finishes fails the
  // expectation but still returns its text, since ASSERT cannot be used in a function that returns
  // a value.
  std::string Send(const RequestFields& fields) {
    auto res = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_);
    EXPECT_TRUE(RunUntil([&] { return res->finish(); }));
    return res->resultString();
  }
  // Pushes a profile for device UID linked to social id FK, as another device would.
  void PushFrom(const std::string& uid, const std::string& fk, int level, int coins) {
    // Starting from the sample save keeps the pushed saves alike except for id, link, level, name
    // and coins, so a restored value can be traced to its device.
    json::object save = SampleSave();
    json::object& user = save["user"].as_object();
    user["uID"] = uid;
    user["fk"] = fk;
    user["level"] = level;
    user["aka"] = "Player " + uid;
    save["stock"].as_object()["3"] = coins;
    save["quests"] = save["quest"];  // pushes name them "quests"
    save.erase("quest");
    // The save travels as JSON text inside one request field, not as nested fields.
    Send({{"ctr", "sync"}, {"act", "push"}, {"uID", uid}, {"data", json::serialize(save)}});
  }
  // Returns the raw answer, which the tests hand to OpenSyncWindow unchanged.
  std::string Link(const std::string& uid, const std::string& fk) {
    return Send({{"ctr", "user"}, {"act", "link"}, {"uID", uid}, {"fk", fk}});
  }
  GameSyncWindow* Window() { return wm->GetTyped<GameSyncWindow>(GameSyncWindow::kTemplate); }
  // Follows the window's own row order and is empty when there is no window, so Entry then gives
  // null.
  std::vector<SyncItem*> Entries() {
    std::vector<SyncItem*> out;
    if (GameSyncWindow* w = Window())
      for (eng::GameObject* go : w->objectsToClear)
        if (auto* item = go->GetComponent<SyncItem>()) out.push_back(item);
    return out;
  }
  SyncItem* Entry(const std::string& deviceId) {
    for (SyncItem* item : Entries())
      if (item->deviceId == deviceId) return item;
    return nullptr;
  }

  testsupport::DevServerProcess server_;
};

TEST_F(SyncServerTest, NoLinkedSavesKeepsTheCurrentOneAndOpensNothing) {
  PushFrom("dev-A", "fb-alone", 3, 10);  // only this device's own copy
  // Counted as a difference, so requests made before this point do not matter.
  const int pushesBefore = SocialNetworking::instance()->syncRequests;
  sync->OpenSyncWindow(Link("dev-A", "fb-alone"));
  EXPECT_EQ(eng::Prefs::GetInt("needSyncSave"), 1);
  EXPECT_TRUE(wm->openWindows.empty());
  EXPECT_TRUE(Logged("RETURN"));
  EXPECT_EQ(SocialNetworking::instance()->syncRequests, pushesBefore + 1);
}

// Of the four pushes, dev-X has another social id and dev-A is the device being linked, which the
// current save's row stands for. That leaves the current save, dev-B and dev-C.
TEST_F(SyncServerTest, TwoLinkedSavesListThreeRowsAndTakingOneRestoresIt) {
  PushFrom("dev-A", "fb-1", 3, 10);
  PushFrom("dev-B", "fb-1", 12, 900);
  PushFrom("dev-C", "fb-1", 5, 50);
  PushFrom("dev-X", "fb-other", 40, 1);
  StoreCurrentSave();

  sync->OpenSyncWindow(Link("dev-A", "fb-1"));
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(GameSyncWindow::IsWorking());
  EXPECT_EQ(wm->openWindows.size(), 1u);
  auto entries = Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0]->deviceId, SyncItem::kCurrent);
  ASSERT_NE(Entry("dev-B"), nullptr);
  ASSERT_NE(Entry("dev-C"), nullptr);
  EXPECT_EQ(Entry("dev-B")->level->text(), "12");
  EXPECT_EQ(Entry("dev-B")->coinsCount->text(), "900");

  // Choose just marks the row; Sync acts on it and closes the window.
  Entry("dev-B")->Choose();
  Window()->Sync();
  EXPECT_FALSE(GameSyncWindow::IsWorking());
  // The chosen save still has to be fetched, so the window closes before the restore is done. The
  // stored values below mean something once scene 81 is active.
  ASSERT_TRUE(RunUntil([] { return eng::SceneManager::ActiveSceneName() == "81"; }));
  json::value user = StoredJson("User");
  EXPECT_EQ(user.at("levels"), 12);
  EXPECT_EQ(user.at("stock").at("3"), 900);
  EXPECT_EQ(user.at("openZones"), json::parse("[1,2]"));
  EXPECT_EQ(user.at("tPhase"), -1);
  EXPECT_TRUE(StoredJson("AllWorlds").at("worlds").as_object().contains("82"));
  EXPECT_EQ(eng::Prefs::GetInt("needSyncSave"), 1);
  EXPECT_EQ(eng::Prefs::GetString("CurrentLanguage"), "de");
  EXPECT_FALSE(eng::Prefs::HasKey("someStatistic"));
}

TEST_F(SyncServerTest, OkOnTheCurrentSaveOrXPushesAndMarksTheChoice) {
  PushFrom("dev-B", "fb-2", 12, 900);
  for (bool viaX : {false, true}) {
    SCOPED_TRACE(viaX ? "X button" : "OK on the current save");
    // Cleared on each pass, so the second one cannot succeed on the mark left by the first.
    eng::Prefs::DeleteKey("needSyncSave");
    StoreCurrentSave();
    const int pushesBefore = SocialNetworking::instance()->syncRequests;
    sync->OpenSyncWindow(Link("dev-A", "fb-2"));
    ASSERT_EQ(Entries().size(), 2u);
    if (viaX) {
      Window()->CloseWindowXButtom();
    } else {
      Window()->Sync();  // nothing chosen yet: stays open
      EXPECT_TRUE(GameSyncWindow::IsWorking());
      Entry(SyncItem::kCurrent)->Choose();
      Window()->Sync();
    }
    EXPECT_FALSE(GameSyncWindow::IsWorking());
    EXPECT_TRUE(wm->openWindows.empty());
    EXPECT_EQ(eng::Prefs::GetInt("needSyncSave"), 1);
    EXPECT_EQ(SocialNetworking::instance()->syncRequests, pushesBefore + 1);
    EXPECT_EQ(StoredJson("User").at("levels"), 2);  // the current save stays
  }
}

// The answer may be there before the routine first looks: restoring it replaces the scene, and
// with it the manager whose routine is running.
TEST_F(SyncServerTest, AnswerAlreadyThereRestoresTheSaveFromTheFirstRun) {
  PushFrom("dev-B", "fb-4", 12, 900);
  StoreCurrentSave();
  auto res = WebRequestPost::StartSocketWebRequest({{"ctr", "sync"}, {"act", "pop"}, {"uID", "dev-B"}},
                                                   WebRequestPost::RouteType::NULL_);
  ASSERT_TRUE(RunUntil([&] { return res->finish(); }));
  // The restore destroys the manager, which leaves the raw pointer dangling; the handle can still
  // be asked afterwards.
  eng::Handle<SyncManager> manager(sync);
  // No frame runs between this call and the checks, so the routine has to reach the restore within
  // its first run.
  sync->StartCoroutine(sync->LoadAnotherSaveWebRequestCoro(res), "LoadAnotherSaveWebRequestCoro");
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "81");
  EXPECT_FALSE(manager);
  EXPECT_EQ(StoredJson("User").at("levels"), 12);
  // The condition is never met, so this uses up its limit and gives leftovers of the destroyed
  // manager's routine a chance to show.
  RunUntil([] { return false; }, 5);
}

TEST_F(SyncServerTest, UnknownDeviceAnswerChangesNothing) {
  StoreCurrentSave();
  const auto before = Snapshot();
  sync->LoadAnotherSave("dev-nobody");
  // There is no event to wait for when nothing should happen, so the wait simply runs out before
  // the snapshots are compared.
  RunUntil([] { return false; }, 15);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_NE(eng::SceneManager::ActiveSceneName(), "81");
}

}  // namespace
}  // namespace sky::test
