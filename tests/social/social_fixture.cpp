/*
 * Builds the island scene that the social tests run in, with a local game server behind it, and
 * takes both down again. SetUp registers the component kinds, starts the server and points the
 * game's addresses at it; AddToScene then creates the objects and fills the pointers that the
 * tests use. The helpers that read the last push or request, or that place friends, go through
 * those pointers and so need a loaded scene. The others drive game time or send a profile to the
 * server.
 */
#include "social_fixture.h"
#include "support/game_clock.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <chrono>
#include <thread>

#include "core/network_manager.h"
#include "core/settings.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/particles/particles.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/ui/widget.h"
#include "save/sync_manager.h"
#include "social/facebook_friends_data.h"
#include "social/social_friends_manager.h"
#include "social/friends_panel.h"
#include "social/social_networking.h"
#include "social/universal_friend_manager.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"

namespace sky::test {

namespace json = boost::json;

void SocialTest::SetUp() {
  IslandTest::SetUp();
  RegisterWindowComponents();
  RegisterSyncComponents();
  RegisterSocialComponents();
  eng::RegisterParticleComponents();
  std::vector<std::string> args = serverArgs;
  // The addresses below are taken from the running server, so a failed start ends SetUp here and
  // the test body does not run.
  ASSERT_TRUE(server.start(args)) << server.error();
  GameSettings s = GameSettings::Get();
  s.serverUrl = s.statisticsUrl = s.publicPageUrl = server.url("/");
  s.socialPictureUrl = server.url("/graph/");
  s.webServerUrl = server.url("/");
  GameSettings::Set(s);
  // Replaces the connection check, so results do not depend on the machine's network. Tests of the
  // offline case swap in their own answer.
  NetworkManager::SetQuickCheckOverride([] { return true; });
}

void SocialTest::TearDown() {
  NetworkManager::SetQuickCheckOverride(nullptr);
  // Requests are shut down while the server still runs, so none is left talking to a stopped one.
  // The settings are reset afterwards because they are global and hold this server's addresses.
  WebRequestPost::Shutdown();
  server.stop();
  GameSettings::ResetToDefaults();
  IslandTest::TearDown();
}

void SocialTest::AddToScene(eng::GameObject* camera, eng::GameObject*) {
  cameraControl = camera->AddComponent<RecordingCameraControl>();
  // The server clock, asleep at a fixed time.
  auto* sleeping = eng::GameObject::Create("Clock");
  sleeping->SetActive(false);
  sleeping->AddComponent<UnixTime>()->serverTime = kServerTime;
  auto* root = eng::ui::Root::Create();
  auto* wmGo = eng::GameObject::Create("WindowManager");
  // Kept inactive until rootToParent is set, so that the manager does not wake up without the
  // parent for its windows.
  wmGo->SetActive(false);
  wm = wmGo->AddComponent<WindowManager>();
  wm->rootToParent = root->gameObject();
  wmGo->SetActive(true);
  sync = eng::GameObject::Create("SyncManager")->AddComponent<SyncManager>();
  auto* hud = eng::GameObject::Create("HUD");
  hud->SetActive(false);
  auto* top = hud->AddComponent<TopPanel>();
  top->friendPanel = eng::GameObject::Create("FriendsPanel", hud);
  strip = top->friendPanel->AddComponent<FriendsPanel>();
  sn = eng::GameObject::Create("SocialNetworking")->AddComponent<SocialNetworking>();
  friends = withFriends ? eng::GameObject::Create("SocialFriendsManager")->AddComponent<SocialFriendsManager>()
                        : nullptr;
}

bool SocialTest::RunUntil(const std::function<bool()>& done, double seconds) { return RunGameUntil(done, seconds); }

void SocialTest::Settle() { RunGameFrames(20); }

json::value SocialTest::Pushed() const {
  auto v = eng::json::parse(sn->pushJson);
  // A text that does not parse becomes a JSON null, so the caller's comparison fails instead of an
  // empty optional being read.
  return v ? *v : json::value();
}

std::vector<std::string> SocialTest::RequestKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : sn->request) keys.push_back(key);
  return keys;
}

std::vector<std::string> SocialTest::MemberNames(const json::value& object) {
  std::vector<std::string> out;
  if (object.is_object())
    for (const auto& [k, v] : object.as_object()) out.emplace_back(k);
  return out;
}

eng::platform::LocalSocialNetwork& SocialTest::Network() { return *eng::Platform::LocalSocial(); }

void SocialTest::AddFriendPictures() {
  auto* pictures = eng::GameObject::Create("UniversalFriendManager")->AddComponent<UniversalFriendManager>();
  pictures->defaultFBSprite = "FriendFbAvatar";
  pictures->downloadingSprite = "FriendPhotoDownloading";
  pictures->defaultSprite = "FriendBlankAvatar";
}

void SocialTest::PlayingFriends(int count, bool socialKeys) {
  FriendTable t;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    // For count 2 without socialKeys the table holds "p1" and "p2" with social ids "soc1" and
    // "soc2" and uids "uid1" and "uid2".
    t.Set(socialKeys ? "soc" + n : "p" + n, FacebookFriendData("Friend " + n, "soc" + n, i, "", "uid" + n));
  }
  // Replaces the whole table, so a second call does not add to the first, and no server lookup is
  // involved. The unchecked cast relies on the Facebook backend being the one in use.
  static_cast<FacebookFriendsData&>(*friends->social).playingFriends = t;
}

void SocialTest::PushFrom(const std::string& uid, const std::string& fk, int level, const std::string& aka) {
  json::object user{{"uID", uid}, {"fk", fk}, {"level", level}};
  // An empty name is left out of the profile and not sent as empty text, which lets tests cover
  // unnamed players.
  if (!aka.empty()) user["aka"] = aka;
  json::object data{{"user", std::move(user)}};
  auto res = WebRequestPost::StartSocketWebRequest(
      {{"ctr", "sync"}, {"act", "push"}, {"uID", uid}, {"data", json::serialize(data)}},
      WebRequestPost::RouteType::NULL_);
  // Waits for the answer, so the profile is stored before the caller asks the server for it.
  ASSERT_TRUE(RunUntil([&] { return res->finish(); }));
  ASSERT_NE(res->resultString(), "ERROR");
}

}  // namespace sky::test
