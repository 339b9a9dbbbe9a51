#pragma once
// The home island "81" with the game rating: the built-in configuration and rating asset, the
// window registry, the HUD's rating button and reward button, the social network manager (logged
// out until LogIn), a server clock the test sets and the scene's rating manager, which starts at
// the island's first frame. With `withServer` the local game server answers the requests.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "event_server_fixture.h"

namespace sky {
class GameRatingManager;
class RewardButton;
class SocialNetworking;
class WindowManager;
}  // namespace sky

namespace sky::test {

// Within the built-in rating's dates, and its end.
inline constexpr std::int64_t kRatingNow = 1'800'000'000;
inline constexpr std::int64_t kRatingEnd = 2'114'380'800;
inline constexpr int kRatingItem = 2430;

class GameRatingTest : public EventServerTest {
 protected:
  GameRatingTest();
  void AddToScene(eng::GameObject* camera, eng::GameObject* island) override;
  // The player at LEVEL loads the island at NOW with SAVED as "gameRatingSave" (none: the member
  // left out); the rating starts at the first frame.
  void Start(int level = 4, std::int64_t now = kRatingNow, const std::string& saved = "{}");
  // One request of another device to the local server; its reply.
  std::string Send(const std::vector<std::pair<std::string, std::string>>& fields);
  bool ButtonShown() const;

 public:
  GameRatingManager* rating = nullptr;
  RewardButton* reward = nullptr;
  eng::GameObject* button = nullptr;
  // "kick" requests sent since the start.
  int kicks = 0;
};

}  // namespace sky::test
