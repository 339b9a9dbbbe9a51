#pragma once
// An island scene "81" with the profile sync and, unless a test says otherwise, the friends manager,
// over a window registry with the save choice, talking to the local game server. The social network
// is the platform's local stand-in, which tests script.
#include <boost/json/value.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/devserver_process.h"
#include "support/island_fixture.h"
#include "support/recording_camera_control.h"

namespace eng::platform {
class LocalSocialNetwork;
}

namespace sky {
class FriendsPanel;
class SocialFriendsManager;
class SocialNetworking;
class SyncManager;
class WindowManager;
}  // namespace sky

namespace sky::test {

inline constexpr std::string_view kSocialConfig = R"({
  "storage": {"2": {"type": "Energy"}, "3": {"type": "Coins"}, "4": {"type": "Exp"}, "5": {"type": "Gems"},
              "100": {"type": "Decor"}},
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 10}, {"experience": 30}]
})";

inline constexpr std::int64_t kServerTime = 1'700'000'000;

class SocialTest : public IslandTest {
 protected:
  explicit SocialTest(std::string_view config = kSocialConfig) : IslandTest(config) {}
  void SetUp() override;
  void TearDown() override;
  void AddToScene(eng::GameObject* camera, eng::GameObject* island) override;

  // Game frames, each once the replies on their way have come, until DONE or SECONDS of game time.
  static bool RunUntil(const std::function<bool()>& done, double seconds = 10);
  // Lets the requests under way reach the server and their answers be looked at, in little game time.
  static void Settle();
  std::size_t Received(std::string_view ctr, std::string_view act) const { return server.requestsReceived(ctr, act); }
  // The "data" text of the last push built, parsed.
  boost::json::value Pushed() const;
  // The keys of the last request built, in order.
  std::vector<std::string> RequestKeys() const;
  static std::vector<std::string> MemberNames(const boost::json::value& object);
  static eng::platform::LocalSocialNetwork& Network();
  // Whether App has the camera switched off.
  bool CameraOff() const { return cameraControl->IsReplace(); }
  // The scene's placeholder pictures of friends' photos, as the scenes name them.
  static void AddFriendPictures();
  // COUNT playing friends "Friend 1" ... with social ids "soc1" ...; their keys are "p1" ... (ids
  // that differ from the social ids) or, with SOCIALKEYS, the social ids themselves.
  void PlayingFriends(int count, bool socialKeys = false);
  // A copy of the player's profile pushed from another device, linked to social id FK.
  void PushFrom(const std::string& uid, const std::string& fk, int level, const std::string& aka = "");

  // Set before LoadIsland: the scene without the friends manager.
  bool withFriends = true;
  // Extra server options, set before SetUp runs.
  std::vector<std::string> serverArgs;

  testsupport::DevServerProcess server;
  RecordingCameraControl* cameraControl = nullptr;
  SocialNetworking* sn = nullptr;
  SocialFriendsManager* friends = nullptr;
  SyncManager* sync = nullptr;
  WindowManager* wm = nullptr;
  // The HUD's friends strip, as the top panel hands it the friends (the panel itself stays asleep).
  FriendsPanel* strip = nullptr;
};

}  // namespace sky::test
