// sky_devserver: the local game server that tests and local play talk to. Loopback only.
#include <httplib.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "devserver/user_pictures.h"
#include "devserver/player_store.h"
#include "devserver/protocol.h"
#include "devserver/request_loop.h"
#include "devserver/router.h"
#include "devserver/settings.h"
#include "engine/cli.h"
#include "engine/log.h"
#include "engine/net/defaults.h"

namespace {

constexpr const char* kHost = "127.0.0.1";

// The connection of the request the current worker answers (-1 outside one), and whether its answer
// is to be left out (the connection then just ends).
thread_local int tAnsweredFd = -1;
thread_local bool tDropAnswer = false;

// Every body, with a length or chunked, is cut at this size and answered with 413.
constexpr std::size_t kMaxBodyBytes = 16u * 1024u * 1024u;
constexpr int kKeepAliveRequests = 8;
constexpr int kKeepAliveSeconds = 1;
// Glibc hands blocks this large back to the system when they are freed; without a fixed threshold
// it raises its own after each large free, and 16 MB bodies then stay in the heap.
constexpr int kReturnedBlockBytes = 256 * 1024;

devserver::RequestLimits requestLimits(int deadlineMs) {
  devserver::RequestLimits l;
  l.requestDeadline = std::chrono::milliseconds(deadlineMs);
  l.maxBodyBytes = kMaxBodyBytes;
  l.keepAliveRequests = kKeepAliveRequests;
  l.idleTimeout = std::chrono::seconds(kKeepAliveSeconds);
  return l;
}

// One whole request, already read by the connection loop, and the reply as the library writes it.
class BufferedExchange : public httplib::Stream {
 public:
  BufferedExchange(std::string request, const devserver::Peer& peer) : in_(std::move(request)), peer_(peer) {}
  bool is_readable() const override { return at_ < in_.size(); }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    const std::size_t n = std::min(size, in_.size() - at_);
    std::memcpy(ptr, in_.data() + at_, n);
    at_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    out.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = peer_.remoteIp;
    port = peer_.remotePort;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = peer_.localIp;
    port = peer_.localPort;
  }
  socket_t socket() const override { return peer_.fd; }

  std::string out;

 private:
  std::string in_;
  std::size_t at_ = 0;
  devserver::Peer peer_;
};

// Whether a reply's head says that the connection ends after it.
bool closesConnection(std::string_view reply) {
  std::string head(reply.substr(0, reply.find("\r\n\r\n")));
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  return head.find("\r\nconnection: close") != std::string::npos;
}

// The library's routing and replies over the connection loop: the library's own threads would each
// wait on one peer's bytes. Its accepting thread hands every connection to the loop at once.
class LoopServer : public httplib::Server {
 public:
  explicit LoopServer(int deadlineMs)
      : loop_(requestLimits(deadlineMs), [this](std::string request, bool last, const devserver::Peer& peer) {
          return Answer(std::move(request), last, peer);
        }) {
    new_task_queue = [] { return new InlineQueue; };
  }
  ~LoopServer() override { loop_.Stop(); }

  // One request of each kind on this thread before the workers share the library: what it makes
  // on first use (its routes' regular expressions touch the locale's lazily made caches) is made
  // here, not by two workers at once.
  void Warm() {
    const devserver::Peer peer{"127.0.0.1", "127.0.0.1", 0, 0, -1};
    for (const char* request : {"GET / HTTP/1.1\r\n\r\n", "POST /_debug/echo HTTP/1.1\r\nContent-Length: 0\r\n\r\n"})
      (void)Answer(request, true, peer);
  }

 private:
  struct InlineQueue : httplib::TaskQueue {
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
  };

  bool process_and_close_socket(socket_t sock) override {
    loop_.Adopt(sock);
    return true;
  }

  devserver::Answer Answer(std::string request, bool last, const devserver::Peer& peer) {
    BufferedExchange exchange(std::move(request), peer);
    bool closed = false;
    tAnsweredFd = peer.fd;
    tDropAnswer = false;
    process_request(exchange, last, closed, nullptr);
    tAnsweredFd = -1;
    if (tDropAnswer) return {std::string(), true};
    const bool close = closed || last || closesConnection(exchange.out);
    return {std::move(exchange.out), close};
  }

  devserver::RequestLoop loop_;
};

std::string joinRoutes(const devserver::Router& router) {
  std::string out;
  for (const auto& [ctr, act] : router.routes()) out += (out.empty() ? "" : ", ") + ctr + "/" + act;
  return out;
}

bool parseMatches(const std::vector<std::string>& texts, std::vector<devserver::RouteMatch>& out,
                  const char* option) {
  for (const auto& t : texts) {
    auto m = devserver::RouteMatch::parse(t);
    if (!m) {
      std::cerr << option << ": expected ctr/act, ctr/* or *, got \"" << t << "\"\n";
      return false;
    }
    out.push_back(*m);
  }
  return true;
}

// The body, or nullopt once it passes kMaxBodyBytes (the rest is not read).
std::optional<std::string> readBody(const httplib::ContentReader& reader) {
  std::string body;
  bool tooLarge = false;
  reader([&](const char* data, std::size_t length) {
    if (length > kMaxBodyBytes - body.size()) {
      tooLarge = true;
      return false;
    }
    body.append(data, length);
    return true;
  });
  if (tooLarge) return std::nullopt;
  return body;
}

// The rest of a refused body is never read, so the connection ends with this answer.
void refuse(httplib::Response& res, int status, const char* text) {
  res.status = status;
  res.set_header("Connection", "close");
  res.set_content(text, "text/plain");
}

// Tests look at what the client really sent: headers in order, and the body.
void echo(const httplib::Request& req, httplib::Response& res, const std::string& body) {
  boost::json::array headers;
  for (const auto& [name, value] : req.headers) headers.push_back(boost::json::array{name.c_str(), value.c_str()});
  boost::json::object reply;
  reply["method"] = req.method;
  reply["headers"] = std::move(headers);
  reply["body"] = body;
  res.set_content(boost::json::serialize(reply), "application/json");
}

}  // namespace

int main(int argc, char** argv) {
  eng::cli::Parser cli{"Local game server for tests and local play (listens on 127.0.0.1 only)"};
  int port = 0;
  std::string salt = eng::net::kDefaultSigningSalt;
  std::string dbPath = ":memory:";
  std::string dataDir;
  std::string configFile;
  std::int64_t fixedTime = 0;
  std::string storeVersion;
  std::string storeCritical = "0";
  bool noVersionBlock = false;
  std::string appVersion;
  int stallMs = 0;
  std::vector<std::string> stallRoutes;
  std::vector<std::string> failRoutes;
  std::vector<std::string> dropRoutes, refuseRoutes, twiceRoutes;
  std::string bundlesDir;
  std::string bundlesPath = "/resources/AssetBundles/Android/Ravive42";
  int lifetime = 0;
  int requestDeadlineMs = 10000;

  cli.add("--port", port, "Port; 0 picks a free one (printed as \"listening on 127.0.0.1:PORT\")")
      .range(0, 65535);
  cli.add("--salt", salt, "Signing salt shared with the client");
  cli.add("--db", dbPath, "SQLite file of the players (default: in memory)");
  cli.add("--data", dataDir, "Folder of data files served to later requests").existingDirectory();
  // Tests pass their own configuration after the built-in one.
  cli.add("--config", configFile, "The game's configuration (assets/dataJSON/game.json)").lastWins();
  const auto timeOption = cli.add("--time", fixedTime, "Fixed server time in Unix seconds (default: wall clock)");
  std::string clockOffsetFile;
  cli.add("--clock-offset-file", clockOffsetFile,
          "Seconds added to the clock, read from this file at every reply (tests let game time pass)");
  cli.add("--store-version", storeVersion, "\"data\".\"version\".\"android\" of the time reply");
  cli.add("--store-critical", storeCritical, "\"data\".\"version\".\"critical\" of the time reply")
      .oneOf({"0", "1"});
  cli.flag("--no-version-block", noVersionBlock, "Leave \"version\" out of the time reply");
  const auto appVersionOption =
      cli.add("--app-version", appVersion, "\"data\".\"appVersion\" of the version reply (default: empty body)");
  cli.add("--stall-ms", stallMs, "Hold replies this long (see --stall-route)").nonNegative();
  cli.add("--stall-route", stallRoutes, "Requests held by --stall-ms: ctr/act, ctr/* or * (default *)");
  cli.add("--fail-route", failRoutes, "Requests answered with HTTP 500: ctr/act, ctr/* or *");
  cli.add("--drop-route", dropRoutes, "Requests whose route is not run and whose connection ends unanswered");
  cli.add("--refuse-route", refuseRoutes, "Requests refused (\"data\".\"error\") without running their route");
  cli.add("--twice-route", twiceRoutes, "Requests that arrive twice (the second is answered as a repeat)");
  cli.add("--request-deadline-ms", requestDeadlineMs,
          "A request's head and body must arrive within this long of its first byte (answered 408 otherwise)")
      .range(1, 3600000);
  cli.add("--bundles", bundlesDir, "Folder served as static files under --bundles-path")
      .existingDirectory();
  cli.add("--bundles-path", bundlesPath, "URL path of the --bundles folder");
  // Test helpers pass their own lifetime; a later one given on the command line wins.
  cli.add("--lifetime", lifetime, "Stop by itself after this many seconds (0: until stopped)")
      .nonNegative()
      .lastWins();
  if (int status = cli.parse(argc, argv); status >= 0) return status;

  devserver::Settings settings;
  settings.salt = salt;
  if (timeOption.count() > 0) settings.fixedTime = fixedTime;
  settings.clockOffsetFile = clockOffsetFile;
  settings.versionBlock = !noVersionBlock;
  settings.storeVersion = storeVersion;
  settings.storeCritical = storeCritical;
  if (appVersionOption.count() > 0) settings.appVersion = appVersion;
  settings.dataDir = dataDir;
  settings.configFile = configFile;
  settings.stallMs = stallMs;
  if (stallRoutes.empty()) stallRoutes.push_back("*");
  if (!parseMatches(stallRoutes, settings.stallRoutes, "--stall-route") ||
      !parseMatches(failRoutes, settings.failRoutes, "--fail-route") ||
      !parseMatches(dropRoutes, settings.dropRoutes, "--drop-route") ||
      !parseMatches(refuseRoutes, settings.refuseRoutes, "--refuse-route") ||
      !parseMatches(twiceRoutes, settings.twiceRoutes, "--twice-route"))
    return 2;
  if (salt.size() != 17) eng::log::warning("devserver: the salt is not 17 characters long");

  std::unique_ptr<devserver::PlayerStore> players;
  try {
    players = std::make_unique<devserver::PlayerStore>(dbPath);
  } catch (const std::exception& e) {
    eng::log::error(std::string("devserver: ") + e.what());
    return 1;
  }

  // Signals are taken by one thread with sigtimedwait, so stopping never runs inside a handler.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  const devserver::Router& router = devserver::registeredRoutes();
  devserver::Service service(settings, *players, router);

  mallopt(M_MMAP_THRESHOLD, kReturnedBlockBytes);
  // The connection loop reads the requests: lengths, bodies, deadlines and "100 Continue" are its.
  LoopServer server(requestDeadlineMs);
  // Replies go out as header and body writes; without this, Nagle and delayed ACKs add 40 ms
  // to every request on a kept-alive connection.
  server.set_tcp_nodelay(true);
  server.set_keep_alive_timeout(kKeepAliveSeconds);
  server.set_keep_alive_max_count(kKeepAliveRequests);
  server.set_payload_max_length(kMaxBodyBytes);
  // Bodies are read through a content reader: the library refuses form bodies over 8 KB when it
  // reads them itself, and profile pushes and statistics are larger than that.
  server.Post("/_debug/echo", [](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) {
    if (auto body = readBody(reader)) return echo(req, res, *body);
    refuse(res, 413, "body too large");
  });
  server.Post(".*", [&](const httplib::Request&, httplib::Response& res, const httplib::ContentReader& reader) {
    auto body = readBody(reader);
    if (!body) return refuse(res, 413, "body too large");
    const int fd = tAnsweredFd;
    devserver::Reply reply = service.handle(*body, [fd] { return devserver::PeerWaiting(fd); });
    if (reply.drop) {
      tDropAnswer = true;
      return;
    }
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
  });
  // The public page that the connectivity check fetches in local play and tests.
  server.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<!DOCTYPE html><html><body>sky devserver</body></html>", "text/html");
  });
  // The pages the settings panel links to in local play.
  for (const char* page : {"/community", "/developer", "/privacy"})
    server.Get(page, [page](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string("<!DOCTYPE html><html><body>sky devserver: ") + (page + 1) + "</body></html>",
                      "text/html");
    });
  // Any player's picture address (the social network's "/graph/<id>/picture"): a placeholder photo.
  server.Get(R"(/graph/[^/]+/picture)", [](const httplib::Request&, httplib::Response& res) {
    const std::string_view png = devserver::PlaceholderPicture();
    res.set_content(std::string(png), "image/png");
  });
  if (!bundlesDir.empty() && !server.set_mount_point(bundlesPath, bundlesDir)) {
    eng::log::error("devserver: cannot serve " + bundlesDir + " under " + bundlesPath);
    return 1;
  }

  // The library listens with a backlog of 5, so a client opening a dozen connections at once sees
  // dropped connects and one-second retries. Take the socket as it is made and widen the backlog.
  int listenSocket = -1;
  server.set_socket_options([&](int sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listenSocket = sock;
  });

  int bound = port;
  if (port == 0) {
    bound = server.bind_to_any_port(kHost);
    if (bound <= 0) {
      eng::log::error("devserver: cannot bind to a free port on 127.0.0.1");
      return 1;
    }
  } else if (!server.bind_to_port(kHost, port)) {
    eng::log::error("devserver: cannot bind to 127.0.0.1:" + std::to_string(port));
    return 1;
  }

  if (listenSocket >= 0) ::listen(listenSocket, 256);
  settings.selfUrl = std::string("http://") + kHost + ":" + std::to_string(bound);

  std::atomic<bool> listeningDone{false};
  std::thread stopper([&] {
    timespec wait{lifetime > 0 ? lifetime : 3600, 0};
    std::time_t deadline = std::time(nullptr) + lifetime;
    for (;;) {
      int sig = sigtimedwait(&stopSignals, nullptr, &wait);
      if (sig > 0) {
        eng::log::info("devserver: stopping on signal " + std::to_string(sig));
        break;
      }
      if (sig < 0 && errno == EAGAIN && lifetime > 0 && std::time(nullptr) >= deadline) {
        eng::log::info("devserver: lifetime over, stopping");
        break;
      }
      if (lifetime > 0) wait.tv_sec = std::max<std::time_t>(1, deadline - std::time(nullptr));
    }
    service.stop();
    // A stop that comes before the server runs is lost by the library, so repeat it until it takes.
    // The library then waits out the keep-alive time of idle connections; tests should not, so after a
    // short grace the process ends here; SQLite rolls back a request cut off mid-way.
    auto grace = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!listeningDone) {
      server.stop();
      if (std::chrono::steady_clock::now() > grace) {
        eng::log::info("devserver: stopped (idle connections dropped)");
        std::fflush(nullptr);
        std::_Exit(0);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });

  eng::log::info("devserver: routes " + joinRoutes(router));
  std::cout << "listening on " << kHost << ":" << bound << std::endl;
  server.Warm();
  bool ok = server.listen_after_bind();
  listeningDone = true;

  // If listening ended on its own, wake the stopper so that it can be joined.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  eng::log::info("devserver: stopped");
  return ok ? 0 : 1;
}
