// The tutorial's quest records reach the local game server: the device's profile is asked for its
// social-network key, and a profile without one gets the quests pushed.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <chrono>
#include <functional>
#include <thread>

#include "core/settings.h"
#include "support/game_clock.h"
#include "core/web_request_post.h"
#include "engine/device.h"
#include "engine/json.h"
#include "quest_fixture.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "support/devserver_process.h"

namespace sky::test {
namespace {

namespace json = boost::json;

class TutorialQuestPush : public QuestTest {
 protected:
  TutorialQuestPush() : QuestTest(QuestRecord(90, R"("0")") + "," + QuestRecord(1, "90")) {}
  void SetUp() override {
    QuestTest::SetUp();
    ASSERT_TRUE(server_.start()) << server_.error();
    GameSettings s = GameSettings::Get();
    s.serverUrl = s.statisticsUrl = server_.url("/");
    GameSettings::Set(s);
    LoadWithQuests({}, 5);
    // The scene's own profile push and its read-back come first.
    ASSERT_TRUE(RunUntil([] { return SocialNetworking::instance()->CheckConnection() && WebRequestPost::InFlight() == 0; }));
  }
  void TearDown() override {
    WebRequestPost::Shutdown();
    server_.stop();
    QuestTest::TearDown();
  }
  // Game frames, each once the replies on their way have come, until DONE.
  static bool RunUntil(const std::function<bool()>& done) { return RunGameUntil(done, 60); }
  // The requests sent so far have all been answered and their answers handled.
  static bool Settled(std::size_t requests) {
    return WebRequestPost::ResultCount() >= requests && WebRequestPost::InFlight() == 0;
  }
  json::value Send(const RequestFields& fields) {
    auto res = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::NULL_);
    EXPECT_TRUE(RunUntil([&] { return res->finish(); }));
    return json::parse(res->resultString());
  }
  // The server's copy of this device's profile.
  json::value ServerCopy() {
    return Send({{"ctr", "sync"}, {"act", "pop"}, {"uID", eng::Device::UniqueId()}}).at("data").at("json");
  }

  testsupport::DevServerProcess server_;
};

TEST_F(TutorialQuestPush, AProfileWithoutASocialKeyGetsTheQuestsPushed) {
  const std::size_t before = WebRequestPost::ResultCount();
  quests->TutorialQuestComplete(90, 1);
  ASSERT_TRUE(RunUntil([&] { return Settled(before + 2); })) << "the key check, then the push";
  const json::value copy = ServerCopy();
  ASSERT_TRUE(copy.is_object() && copy.as_object().contains("quest")) << json::serialize(copy);
  EXPECT_EQ(copy.at("quest"), json::parse(R"({"90": {"finished": 1800000000, "1": 1}, "1": {"finished": 0, "1": 0}})"));
}

TEST_F(TutorialQuestPush, AProfileLinkedToASocialAccountGetsNoPush) {
  Send({{"ctr", "sync"}, {"act", "push"}, {"uID", eng::Device::UniqueId()}, {"data", R"({"user": {"fk": "fb-7"}})"}});
  const std::size_t before = WebRequestPost::ResultCount();
  quests->TutorialQuestComplete(90, 1);
  ASSERT_TRUE(RunUntil([&] { return Settled(before + 1); }));
  for (int i = 0; i < 30; ++i) eng::Engine::Step(1.0 / 60);  // time for a push that must not come
  EXPECT_EQ(WebRequestPost::ResultCount(), before + 1) << "only the key check";
  // The copy keeps what the scene's own push sent, from before the tutorial finished quest 90.
  const json::value copy = ServerCopy();
  const json::value* finished = eng::json::path(copy, {"quest", "90", "finished"});
  EXPECT_TRUE(!finished || eng::json::asInt64(*finished) != kNow) << json::serialize(copy);
}

}  // namespace
}  // namespace sky::test
