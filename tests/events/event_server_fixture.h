#pragma once
// The home island "81" of the event tests: the built-in configuration, the window, event, social and
// sync components, the English texts, the social network manager (logged out until LogIn) and a
// server clock the test sets. With `withServer` the local game server answers the requests.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/devserver_process.h"
#include "support/island_fixture.h"

namespace sky {
class SocialNetworking;
class WindowManager;
}  // namespace sky

namespace sky::test {

class EventServerTest : public IslandTest {
 protected:
  EventServerTest();
  void SetUp() override;
  void TearDown() override;
  static void SetNow(std::int64_t t);
  // The social network reports the player's profile with social id FK.
  void LogIn(const std::string& fk = "fb-7");
  // Game frames, each once the replies on their way have come, until DONE or SECONDS of game time.
  static bool RunUntil(const std::function<bool()>& done, double seconds = 10);

 public:
  bool withServer = false;
  std::vector<std::string> serverArgs;
  testsupport::DevServerProcess server;
  WindowManager* wm = nullptr;
  SocialNetworking* sn = nullptr;
};

}  // namespace sky::test
