#pragma once
// What the core network tests share: a fresh engine, default settings, a fresh store and no
// hooks; frames stepped while real replies come in; loopback peers that misbehave on purpose.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/devserver_process.h"
#include "support/engine_fixture.h"

namespace sky::test {

class CoreNetTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Steps frames of STEP game seconds, each once the replies on their way have come, until DONE
  // holds; false after as many frames as TIMEOUT names (two a millisecond, as many as a fast machine
  // once stepped in that real time), so the game time at each reply is the same on any machine.
  static bool RunUntil(const std::function<bool()>& done,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10), double step = 1.0 / 60);
  // The same number of frames, awaited the same way, without a goal.
  static void RunFor(std::chrono::milliseconds real, double step = 1.0 / 60);
  static long long FramesFor(std::chrono::milliseconds t) { return t.count() * 2; }

  // Points every address at URL (the settings and, when there is one, the scene's network manager).
  static void UseServer(const std::string& url);
  // Registers and loads a scene of that name, so scene-dependent rules can be tried.
  static void EnterScene(const std::string& name);

  // Lines logged at any level since the test began (the fixture logs from info up).
  bool LoggedAny(std::string_view fragment) const;
  std::size_t CountLogged(std::string_view fragment) const;
};

// Starts the local game server or fails the current test.
void StartServer(testsupport::DevServerProcess& server, const std::vector<std::string>& args = {});
// How often the server logged a request line containing FRAGMENT ("act=online").
int CountRequests(const testsupport::DevServerProcess& server, std::string_view fragment);

// A loopback port on which nothing listens.
class DeadPort {
 public:
  DeadPort();
  ~DeadPort();
  std::string url() const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A loopback port that takes connections and never answers on them.
class SilentPort {
 public:
  SilentPort();
  ~SilentPort();
  std::string url() const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A loopback HTTP server that answers every request with one canned reply: the replies the game
// server never gives (empty, not JSON, no time). Serves until destroyed.
class CannedServer {
 public:
  CannedServer(int status, std::string body);
  ~CannedServer();
  void SetReply(int status, std::string body);
  std::string url() const;
  int requests() const { return requests_.load(); }

 private:
  void Loop();
  void Serve(int client);

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  int status_;
  std::string body_;
  std::thread thread_;
};

}  // namespace sky::test
