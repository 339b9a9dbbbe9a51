/*
 * Resets the engine hooks, settings and log capture around each test, then drives frames until
 * replies have arrived or a frame budget is spent. Log text reaches the counting helpers through
 * one mutex-guarded global list, which is emptied before the sink is installed. The loopback peers
 * share one socket helper and differ in how far they take a connection: refused, left waiting, or
 * answered. The answering peer works on its own thread, so its reply is guarded by a mutex and its
 * counters are atomic; its destructor stops and joins that thread before closing the socket.
 */
#include "net_fixture.h"
#include "support/game_clock.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "core/network_manager.h"
#include "core/request_managers.h"
#include "core/settings.h"
#include "core/unix_time.h"
#include "core/web_request_post.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"

namespace sky::test {
namespace {

// Guards g_all: the sink appends under it, and counting and clearing take it too, so a line logged
// from another thread cannot disturb a scan.
std::mutex g_allMutex;
std::vector<std::string> g_all;

void captureAll(eng::log::Level, std::string_view text, void*) {
  std::lock_guard lock(g_allMutex);
  g_all.emplace_back(text);
}

// Binds port 0, so the kernel picks a free port, and reads the number back through getsockname.
// Tests running side by side therefore do not compete for a fixed port. The caller owns the
// returned descriptor.
int listenSocket(int& port, bool listening) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  // Without listen the port stays bound but connection attempts to it are refused.
  if (listening) ::listen(fd, 16);
  return fd;
}

}  // namespace

void CoreNetTest::SetUp() {
  EngineTest::SetUp();
  {
    std::lock_guard lock(g_allMutex);
    g_all.clear();
  }
  // Lines below the level in force do not reach the sink, so tests that look for info lines depend
  // on this; TearDown puts it back to Warning.
  eng::log::setLevel(eng::log::Level::Info);
  eng::log::setCaptureSink(&captureAll, nullptr);
  GameSettings::ResetToDefaults();
  NetworkManager::SetQuickCheckOverride(nullptr);
  Networking::Managers::RequestDataManager::userIdSource() = nullptr;
  eng::Prefs::Use(nullptr);
  eng::Device::SetUniqueId("test-device-0001");
}

void CoreNetTest::TearDown() {
  EngineTest::TearDown();
  eng::log::setLevel(eng::log::Level::Warning);
  GameSettings::ResetToDefaults();
  NetworkManager::SetQuickCheckOverride(nullptr);
  eng::Device::Reset();
}

// The goal is tested before each frame and once more after the last, so a goal that already holds
// costs no frame. The default 10 s gives 10000 * 2 = 20000 frames, about 333 s of game time at
// 1/60. It also gives up as soon as AwaitReplies returns false.
bool CoreNetTest::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout, double step) {
  const long long frames = FramesFor(timeout);
  for (long long i = 0; !done(); ++i) {
    if (i >= frames || !AwaitReplies()) return false;
    eng::Engine::Step(step);
  }
  return true;
}

// Ends early, without telling the caller, when AwaitReplies returns false.
void CoreNetTest::RunFor(std::chrono::milliseconds real, double step) {
  const long long frames = FramesFor(real);
  for (long long i = 0; i < frames && AwaitReplies(); ++i) eng::Engine::Step(step);
}

void CoreNetTest::UseServer(const std::string& url) {
  // Starts from the current settings, so a value a test changed earlier, such as a timeout,
  // survives the change of address.
  GameSettings s = GameSettings::Get();
  s.serverUrl = s.statisticsUrl = s.publicPageUrl = url;
  GameSettings::Set(s);
  if (NetworkManager* nm = NetworkManager::instance()) nm->SetURL();
}

void CoreNetTest::EnterScene(const std::string& name) {
  // The scene gets an empty builder: its name is what matters here. One frame is stepped after the
  // load before the caller goes on.
  eng::SceneManager::Register(name, [](eng::Scene&) {});
  eng::SceneManager::LoadScene(name);
  eng::Engine::Step(1.0 / 60);
}

bool CoreNetTest::LoggedAny(std::string_view fragment) const { return CountLogged(fragment) > 0; }

std::size_t CoreNetTest::CountLogged(std::string_view fragment) const {
  std::lock_guard lock(g_allMutex);
  std::size_t n = 0;
  // Counts lines, not occurrences: a line holding the fragment twice adds one.
  for (auto& l : g_all)
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

void StartServer(testsupport::DevServerProcess& server, const std::vector<std::string>& args) {
  // A fatal assertion returns from this helper alone; the calling test carries on with its next
  // statement.
  ASSERT_TRUE(server.start(args)) << server.error();
}

// Each "request ctr=" marker opens one candidate that runs to the end of its line, so text before
// the marker is not searched. A last line without a newline still counts: substr clamps the
// length, and moving to out.size() ends the loop.
int CountRequests(const testsupport::DevServerProcess& server, std::string_view fragment) {
  const std::string out = server.output();
  int n = 0;
  std::size_t at = 0;
  while ((at = out.find("request ctr=", at)) != std::string::npos) {
    auto end = out.find('\n', at);
    if (out.substr(at, end - at).find(fragment) != std::string::npos) ++n;
    at = end == std::string::npos ? out.size() : end;
  }
  return n;
}

// The descriptor is held for the object's lifetime, which keeps the port reserved so that no other
// program starts listening on it in the meantime.
DeadPort::DeadPort() { fd_ = listenSocket(port_, false); }
DeadPort::~DeadPort() { ::close(fd_); }
std::string DeadPort::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

// Nothing accepts, yet the kernel completes the handshake into the backlog, so a client connects
// normally and then waits for a reply until its own timeout.
SilentPort::SilentPort() { fd_ = listenSocket(port_, true); }
SilentPort::~SilentPort() { ::close(fd_); }
std::string SilentPort::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

CannedServer::CannedServer(int status, std::string body) : status_(status), body_(std::move(body)) {
  fd_ = listenSocket(port_, true);
  // The thread starts in the constructor body, after the reply, the flags and the socket are set,
  // because Loop uses them at once.
  thread_ = std::thread([this] { Loop(); });
}

CannedServer::~CannedServer() {
  // The order matters: raise the flag, wait for Loop to leave, then close. Closing first would let
  // Loop poll a descriptor number that may already belong to something else.
  stop_ = true;
  thread_.join();
  ::close(fd_);
}

void CannedServer::SetReply(int status, std::string body) {
  // Status and body change under one lock, so a reply cannot pair the old status with the new
  // body.
  std::lock_guard lock(mutex_);
  status_ = status;
  body_ = std::move(body);
}

std::string CannedServer::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void CannedServer::Loop() {
  while (!stop_) {
    pollfd p{fd_, POLLIN, 0};
    // The 20 ms limit lets an idle loop notice stop_ soon; without it the destructor's join could
    // wait forever.
    if (::poll(&p, 1, 20) <= 0) continue;
    int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Serve(client);
    ::close(client);
  }
}

void CannedServer::Serve(int client) {
  // Reads the head and the body it announces; bounded by a short wait for each read.
  std::string in;
  // npos means that the end of the head has not been seen yet; afterwards this is the total byte
  // count to wait for.
  std::size_t need = std::string::npos;
  char buf[4096];
  // Bounds the wait for a stalled client: 200 rounds of at most 50 ms make about 10 s.
  for (int rounds = 0; rounds < 200; ++rounds) {
    auto head = in.find("\r\n\r\n");
    if (head != std::string::npos && need == std::string::npos) {
      need = head + 4;
      const char* cl = "Content-Length:";
      auto at = in.find(cl);
      if (at == std::string::npos) at = in.find("content-length:");
      // A match beyond the head belongs to the body and is ignored. With the blank line found at
      // 120 and a length of 35, need is 120 + 4 + 35 = 159 bytes.
      if (at != std::string::npos && at < head) need += std::strtoul(in.c_str() + at + std::strlen(cl), nullptr, 10);
    }
    if (need != std::string::npos && in.size() >= need) break;
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    ssize_t n = ::recv(client, buf, sizeof buf, 0);
    // A client that hangs up or fails before its request is complete gets no reply and is not
    // counted.
    if (n <= 0) return;
    in.append(buf, static_cast<std::size_t>(n));
  }
  // Counted before the reply goes out, so a client that has its answer already finds its request
  // in requests().
  ++requests_;
  int status;
  std::string body;
  {
    // Copies the reply under the lock and sends from the copy, so a slow client does not hold up
    // SetReply.
    std::lock_guard lock(mutex_);
    status = status_;
    body = body_;
  }
  std::string out = "HTTP/1.1 " + std::to_string(status) + " Canned\r\nContent-Type: text/plain\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  ::send(client, out.data(), out.size(), MSG_NOSIGNAL);
}

}  // namespace sky::test
