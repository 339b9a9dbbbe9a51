// The social login as a player meets it in the shipped game, through the pointer stream: a share
// while logged out shows the login notice, a tap on its button logs in, the friends who play come
// from the local game server, the profile pushed next names the account, and the first login is
// announced once, not again in the next scene.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>

#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/ui/frame.h"
#include "periphery/login_notice_window.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "social/social_friends_manager.h"
#include "social/social_networking.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;
namespace fs = std::filesystem;

class SocialLoginScene : public PlaythroughTest {
 protected:
  SocialLoginScene() { keepShots_ = true; }
  // A profile pushed from another device, linked to social id FK.
  void PushFrom(const std::string& uid, const std::string& fk, int level) {
    json::object data{{"user", json::object{{"uID", uid}, {"fk", fk}, {"level", level}, {"aka", "Friend " + fk}}}};
    auto res = WebRequestPost::StartSocketWebRequest(
        {{"ctr", "sync"}, {"act", "push"}, {"uID", uid}, {"data", json::serialize(data)}},
        WebRequestPost::RouteType::NULL_);
    ASSERT_TRUE(RunUntil([&] { return res->finish(); }));
  }
  // What a share button does while the player is logged out: the login notice, with sparkles.
  static LoginNoticeWindow* ShareWhileLoggedOut() {
    EXPECT_FALSE(SocialNetworking::instance()->IsLoggedToFB());
    LoginNoticeWindow* notice = WindowManager::instance()->loginNoticeWindow();
    if (!notice) return nullptr;
    notice->gameObject()->SetActive(true);
    notice->Initialization(false, true);
    return notice;
  }
  static void Picture(const std::string& name) {
    const fs::path file = fs::path(SKY_BINARY_DIR) / "social" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
};

TEST_F(SocialLoginScene, TheLoginNoticeLogsInAndTheFriendsWhoPlayFollow) {
  auto* network = eng::Platform::LocalSocial();
  network->SetFriends({{"f1", "Ann"}, {"f2", "Bob"}, {"f3", "Cid"}, {"f4", "Dot"}, {"f5", "Eve"}});
  PushFrom("dev-f2", "f2", 12);
  PushFrom("dev-f4", "f4", 30);
  int firsts = 0;
  SocialNetworking::OnFirstFBConnect().Add([&] { ++firsts; });
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  SocialFriendsManager* friends = SocialFriendsManager::instance();
  ASSERT_NE(friends, nullptr);
  ASSERT_TRUE(friends->IsNeighborsLoaded());

  LoginNoticeWindow* notice = ShareWhileLoggedOut();
  ASSERT_NE(notice, nullptr);
  eng::Engine::RunSeconds(0.6);  // its pop-in
  Picture("login_notice");
  Tap(ScreenOfWidget(notice->connectButton));
  EXPECT_FALSE(notice->isShown());
  ASSERT_TRUE(RunUntil([&] { return friends->GetAllFriends().Count() == 3; }));
  std::vector<std::string> keys;
  for (const auto& [key, data] : friends->GetAllFriends()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"1", "f2", "f4"}));
  EXPECT_EQ(friends->GetAllFriends().Find("f4")->level, 30);
  EXPECT_EQ(eng::Prefs::GetInt("needConnectFB"), 1);
  EXPECT_EQ(firsts, 1);

  // The next profile push names the account; the server keeps it.
  SocialNetworking* sn = SocialNetworking::instance();
  eng::Engine::RunSeconds(UserController::kSaveInterval);
  const json::value pushed = json::parse(sn->pushJson);
  EXPECT_EQ(eng::json::asString(pushed.at("user").at("fk")), network->Profile().id);
  EXPECT_EQ(json::serialize(pushed.at("friendsIDs")), R"(["1","f2","f4"])");
  ASSERT_TRUE(RunUntil([&] {
    const json::value* fk = eng::json::path(UserController::instance()->serverUserJsonFile(), {"user", "fk"});
    return fk && eng::json::asString(*fk) == network->Profile().id;
  }));

  // The next scene logs in again by itself, and announces nothing.
  eng::SceneManager::LoadScene("81");
  ASSERT_TRUE(RunUntil([] {
    SocialFriendsManager* again = SocialFriendsManager::instance();
    return again && again->IsNeighborsLoaded() && again->GetAllFriends().Count() == 3;
  }));
  EXPECT_EQ(firsts, 1);
}

}  // namespace
}  // namespace sky::test
