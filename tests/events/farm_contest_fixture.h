#pragma once
// The home island "81" with the farm contest: the built-in configuration and contest asset, the
// window registry, the HUD's contest icon, the social network manager (logged out until LogIn) and
// a server clock the test sets. With `withServer` the local game server answers the requests.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "event_server_fixture.h"

namespace sky {
class FarmContestManager;
class SocialNetworking;
class WindowManager;
}  // namespace sky

namespace sky::test {

// Within the built-in contest's dates.
inline constexpr std::int64_t kContestNow = 1'800'000'000;
inline constexpr std::int64_t kContestEnd = 2'114'380'800;

class FarmContestTest : public EventServerTest {
 protected:
  FarmContestTest();
  void AddToScene(eng::GameObject* camera, eng::GameObject* island) override;
  // The player at LEVEL loads the island at NOW (the contest starts with the player state).
  void Start(int level = 5, std::int64_t now = kContestNow);
  // What the reply of ACT would be: {"data": DATA}.
  static std::string Reply(const std::string& data) { return R"({"data": )" + data + "}"; }

 public:
  FarmContestManager* contest = nullptr;
  eng::GameObject* icon = nullptr;
};

}  // namespace sky::test
