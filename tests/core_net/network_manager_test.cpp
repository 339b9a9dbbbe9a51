// The network manager's connectivity checks and its older signed post, on loopback.
#include <gtest/gtest.h>

#include "core/network_manager.h"
#include "core/settings.h"
#include "core/web_request_post.h"
#include "net_fixture.h"

namespace sky::test {
namespace {

using namespace std::chrono_literals;

class NetworkManagerChecks : public CoreNetTest {
 protected:
  // Every call creates another game object with its own manager, so a test that needs one manager
  // throughout keeps the pointer.
  NetworkManager* Manager() { return eng::GameObject::Create("NetworkManagerChecks")->AddComponent<NetworkManager>(); }

  // Runs the page fetch to its end and answers the flag.
  bool FetchPage(NetworkManager* nm) {
    nm->internetConnected = !nm->internetConnected;  // so a fetch that never ends shows
    bool finished = false;
    // An empty component whose sole job is to host the coroutine that awaits CheckInternet.
    struct Runner : eng::Component {};
    auto* runner = eng::GameObject::Create("Runner")->AddComponent<Runner>();
    // The pointers are passed as parameters because a coroutine copies those into its frame.
    // Captures would live in the temporary lambda, which is gone after this statement while the
    // routine still runs.
    runner->StartCoroutine([](NetworkManager* target, bool* end) -> eng::Routine {
      co_await target->CheckInternet();
      *end = true;
    }(nm, &finished));
    EXPECT_TRUE(RunUntil([&] { return finished; }, 10s));
    return nm->IsInternetConnected();
  }
};

TEST_F(NetworkManagerChecks, TheQuickCheckResolvesTheConfiguredHost) {
  EXPECT_TRUE(NetworkManager::checkInternetQuick());  // "localhost" by default
  // Replaces the real lookup; the fixture clears the override before and after each test, so it
  // does not leak into others.
  NetworkManager::SetQuickCheckOverride([] { return false; });
  EXPECT_FALSE(NetworkManager::checkInternetQuick());
}

TEST_F(NetworkManagerChecks, ThePageFetchSetsTheFlag) {
  testsupport::DevServerProcess server;
  StartServer(server);
  NetworkManager* nm = Manager();
  UseServer(server.url("/"));
  EXPECT_TRUE(FetchPage(nm));

  // The same manager goes from reachable to refused, which shows that a later fetch can also clear
  // the flag.
  DeadPort dead;
  UseServer(dead.url());
  EXPECT_FALSE(FetchPage(nm));
}

TEST_F(NetworkManagerChecks, ThePageFetchGivesUpAfterItsShortTimeOut) {
  SilentPort silent;
  UseServer(silent.url());
  // Copied after UseServer so that writing the settings back keeps the silent peer's address and
  // alters just the timeout.
  GameSettings s = GameSettings::Get();
  s.pageFetchTimeout = 300ms;
  GameSettings::Set(s);
  // Measured in real time, since the peer stays silent: 5 s leaves a slow machine ample room over
  // the 300 ms limit.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(FetchPage(Manager()));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(NetworkManagerChecks, TheOlderPostIsSignedLikeTheServerExpects) {
  testsupport::DevServerProcess server;
  StartServer(server);
  UseServer(server.url("/"));
  NetworkManager* nm = Manager();
  EXPECT_NE(nm->POST({{"ctr", "user"}, {"act", "online"}, {"uID", "d"}}, false), 0u);
  // A nonzero return from POST says nothing about the signature; the status 200 in the server's
  // log shows that the request was accepted.
  EXPECT_TRUE(server.waitForOutput("act=online uID=d status=200", 10s)) << server.output();
  EXPECT_EQ(nm->Md5Sum("a"), WebRequestPost::Md5Sum("a"));
}

}  // namespace
}  // namespace sky::test
