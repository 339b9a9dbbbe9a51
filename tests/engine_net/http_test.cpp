// The HTTP layer against the local game server on loopback.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/defaults.h"
#include "engine/net/http.h"
#include "support/devserver_process.h"

namespace {

using namespace std::chrono_literals;
using eng::net::HttpClient;
using eng::net::HttpResult;
using testsupport::DevServerProcess;
using testsupport::postAndWait;
using testsupport::signedBody;

// The route is user/time. HttpStalledServer holds exactly this route, while HttpAgainstServer
// forces failures only on user/online, so the same body succeeds on one server and hangs on the
// other.
const testsupport::FieldList kTimeRequest = {{"ctr", "user"}, {"act", "time"}, {"uID", "device-1"}};

// Counts the completions of one request and keeps the first. It signals under its lock, so a waiter
// that wakes and destroys it cannot do so while the worker still touches it; tests declare it before
// the client, whose destruction ends the workers.
struct Recorder {
  // Guards calls and first. Tests read first without it once waitFirst has returned true, because
  // only the first completion writes first and later ones just raise calls.
  std::mutex mutex;
  std::condition_variable changed;
  int calls = 0;
  HttpResult first;

  // The callback keeps a pointer to this Recorder, so the object must stay at its address until
  // the callback can no longer run.
  eng::net::Completion completion() {
    return [this](HttpResult r) {
      std::lock_guard lock(mutex);
      if (calls++ == 0) first = std::move(r);
      changed.notify_all();
    };
  }
  // Returns at once when a completion has already arrived, because the predicate is tested before
  // sleeping and again after a wake-up. False means the timeout passed with calls still 0.
  bool waitFirst(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return calls > 0; });
  }
  int count() {
    std::lock_guard lock(mutex);
    return calls;
  }
};

// A port on which nothing listens: bound, so nobody else takes it, but never listening.
class DeadPort {
 public:
  DeadPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves sin_port at 0, which asks the kernel to pick a free port when the socket is
    // bound; getsockname then reads the choice back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~DeadPort() { ::close(fd_); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class HttpAgainstServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new DevServerProcess;
    // The fixed --time value is what SignedPostRoundTrip expects back as __time, and the failing
    // route supplies the 500 in ErrorStatusesAreFailures.
    ASSERT_TRUE(server_->start({"--time", "1700000000", "--fail-route", "user/online"})) << server_->error();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  static DevServerProcess* server_;
  HttpClient client_;
};
DevServerProcess* HttpAgainstServer::server_ = nullptr;

TEST_F(HttpAgainstServer, SignedPostRoundTrip) {
  HttpResult r = postAndWait(client_, server_->url("/"), signedBody(kTimeRequest));
  ASSERT_TRUE(r.ok) << r.text;
  EXPECT_EQ(r.status, 200);
  auto reply = boost::json::parse(r.text);
  EXPECT_EQ(reply.at("data").at("__time").as_int64(), 1700000000);
}

TEST_F(HttpAgainstServer, PostSendsOnlyTheContentTypeAndTheWholeBody) {
  // curl adds "Expect: 100-continue" to large bodies by itself; a server that ignores it costs a second.
  for (std::size_t size : {std::size_t(10), std::size_t(2u << 20)}) {
    std::string body(size, 'b');
    // The leading '&' and the unescaped é, = and % would come back changed if the client parsed or
    // re-encoded the body.
    body[0] = '&';
    body += "é=%";
    HttpResult r = postAndWait(client_, server_->url("/_debug/echo"), body);
    ASSERT_TRUE(r.ok) << r.text;
    auto echo = boost::json::parse(r.text).as_object();
    EXPECT_EQ(echo.at("body").as_string(), body);
    std::vector<std::string> names;
    for (const auto& h : echo.at("headers").as_array()) {
      std::string name(h.as_array()[0].as_string());
      // Header names ignore case, so they are lowered before comparing. The cast to unsigned char
      // is needed because tolower is undefined for negative char values.
      for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      names.push_back(name);
      if (name == "content-type") {
        EXPECT_EQ(h.as_array()[1].as_string(), eng::net::kFormContentType);
      }
    }
    for (const auto& name : names)
      EXPECT_TRUE(name == "host" || name == "content-type" || name == "content-length" ||
                  // the server library's own entries for the peer's address
                  name == "remote_addr" || name == "remote_port" || name == "local_addr" || name == "local_port")
          << "unexpected header " << name << " for a body of " << size;
    // The value check in the loop above runs only if the header came, so its absence has to be
    // caught here.
    EXPECT_NE(std::find(names.begin(), names.end(), "content-type"), names.end());
  }
}

// An error status differs from a transport failure: ok is false in both, but here status keeps the
// server's code instead of 0. A 404 gives the text "HTTP status 404".
TEST_F(HttpAgainstServer, ErrorStatusesAreFailures) {
  struct Case {
    const char* what;
    std::string body;
    long status;
  };
  const Case cases[] = {
      {"forced failure", signedBody({{"ctr", "user"}, {"act", "online"}, {"uID", "d"}}), 500},
      {"unknown route", signedBody({{"ctr", "nobody"}, {"act", "nothing"}}), 404},
      {"bad signature", signedBody(kTimeRequest, "WrongSaltWrong17!"), 403},
  };
  for (const auto& c : cases) {
    HttpResult r = postAndWait(client_, server_->url("/"), c.body);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.text, "HTTP status " + std::to_string(c.status)) << c.what << ": the error page is not the reply";
  }
}

TEST_F(HttpAgainstServer, GetFetchesThePage) {
  HttpResult r = testsupport::getAndWait(client_, server_->url("/"));
  ASSERT_TRUE(r.ok) << r.text;
  EXPECT_NE(r.text.find("sky devserver"), std::string::npos);
}

TEST_F(HttpAgainstServer, ManyRequestsInFlightEachCompleteOnce) {
  // More than the per-worker limit, so some wait in line.
  constexpr int kCount = 120;
  // Built at full size and never resized, since the completions hold pointers to the elements and
  // a mutex cannot be moved.
  std::vector<Recorder> recorders(kCount);
  for (int i = 0; i < kCount; ++i)
    ASSERT_NE(client_.post(server_->url("/"), signedBody(kTimeRequest, eng::net::kDefaultSigningSalt, 1, i + 1),
                           eng::net::kFormContentType, recorders[i].completion()),
              0u);
  for (auto& r : recorders) ASSERT_TRUE(r.waitFirst(20s));
  for (auto& r : recorders) {
    EXPECT_EQ(r.count(), 1);
    EXPECT_TRUE(r.first.ok) << r.first.text;
  }
  // The count drops once a completion has returned, a moment after it recorded its result.
  for (int i = 0; i < 200 && client_.pendingCount() > 0; ++i) std::this_thread::sleep_for(5ms);
  // The poll above gives up after about a second (200 waits of 5 ms), so a count that never drops
  // fails here instead of hanging.
  EXPECT_EQ(client_.pendingCount(), 0u);
}

TEST_F(HttpAgainstServer, ReplyLargerThanTheLimitFails) {
  HttpClient small(eng::net::ClientConfig{.maxReplyBytes = 1000});
  HttpResult r = postAndWait(small, server_->url("/_debug/echo"), std::string(5000, 'x'));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.text.find("larger than"), std::string::npos) << r.text;
}

TEST(HttpNoServer, NothingListeningFailsWithExactlyOneCompletion) {
  DeadPort dead;
  Recorder post, get;
  HttpClient client;
  client.post(dead.url(), "data=%7B%7D", eng::net::kFormContentType, post.completion());
  client.get(dead.url(), get.completion());
  ASSERT_TRUE(post.waitFirst(10s));
  ASSERT_TRUE(get.waitFirst(10s));
  // Both first results are in; the pause gives a repeated completion time to show up in count().
  std::this_thread::sleep_for(200ms);
  for (Recorder* r : {&post, &get}) {
    EXPECT_EQ(r->count(), 1);
    EXPECT_FALSE(r->first.ok);
    EXPECT_EQ(r->first.status, 0);
    EXPECT_FALSE(r->first.text.empty());
  }
}

TEST(HttpNoServer, SchemesOtherThanHttpAreRefused) {
  HttpClient client;
  // curl itself can read file URLs, so the client has to restrict the schemes; otherwise an
  // existing file would come back as a success.
  HttpResult r = testsupport::getAndWait(client, "file:///etc/hostname");
  EXPECT_FALSE(r.ok);
}

// A server that holds every reply far longer than the client's stall limit.
class HttpStalledServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new DevServerProcess;
    // Only user/time is held. The 20 s hold is longer than every waitFirst timeout in this suite
    // (at most 10 s), so a wait that succeeds was ended by the client and not by a late reply.
    ASSERT_TRUE(server_->start({"--stall-ms", "20000", "--stall-route", "user/time"})) << server_->error();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  static DevServerProcess* server_;
};
DevServerProcess* HttpStalledServer::server_ = nullptr;

TEST_F(HttpStalledServer, StalledTransferFailsAfterTheStallLimit) {
  Recorder r;
  HttpClient client(eng::net::ClientConfig{.stallLimit = 400ms});
  auto started = std::chrono::steady_clock::now();
  client.post(server_->url("/"), signedBody(kTimeRequest), eng::net::kFormContentType, r.completion());
  ASSERT_TRUE(r.waitFirst(10s));
  auto elapsed = std::chrono::steady_clock::now() - started;
  EXPECT_FALSE(r.first.ok);
  EXPECT_EQ(r.first.status, 0);
  EXPECT_NE(r.first.text.find("no progress"), std::string::npos) << r.first.text;
  EXPECT_GE(elapsed, 400ms);
  EXPECT_LT(elapsed, 5s);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(r.count(), 1);

  // Requests that are not held still go through on the same client.
  HttpResult online = postAndWait(client, server_->url("/"), signedBody({{"ctr", "user"}, {"act", "online"}}));
  // This server has no failing route, so user/online succeeds here. The failed request must not
  // have left the client unable to carry new ones.
  EXPECT_TRUE(online.ok) << online.text;
}

TEST_F(HttpStalledServer, TotalTimeoutEndsARequestBeforeTheStallLimit) {
  Recorder r;
  HttpClient client;  // default stall limit: 60 s
  eng::net::RequestOptions options;
  // Of the three limits in play, 300 ms total, 20 s hold and 60 s stall, only the first can end
  // the request within the 10 s wait.
  options.totalTimeout = 300ms;
  client.post(server_->url("/"), signedBody(kTimeRequest), eng::net::kFormContentType, r.completion(), options);
  ASSERT_TRUE(r.waitFirst(10s));
  EXPECT_FALSE(r.first.ok);
  EXPECT_EQ(r.first.status, 0);
}

TEST_F(HttpStalledServer, CancelCompletesOnceAsCancelled) {
  Recorder r;
  HttpClient client;
  auto id = client.post(server_->url("/"), signedBody(kTimeRequest), eng::net::kFormContentType, r.completion());
  // Gives a worker time to start the transfer, so the cancel is meant to meet a running request,
  // not a queued one.
  std::this_thread::sleep_for(100ms);
  client.cancel(id);
  ASSERT_TRUE(r.waitFirst(5s));
  client.cancel(id);  // already completed: nothing more
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(r.count(), 1);
  EXPECT_FALSE(r.first.ok);
  EXPECT_EQ(r.first.text, "cancelled");
}

TEST_F(HttpStalledServer, ShutdownFailsPendingRequestsBeforeItReturns) {
  // Held by pointer so that the test can destroy the client before late, which is declared after
  // it.
  auto client = std::make_unique<HttpClient>();
  constexpr int kCount = 20;  // more than one worker carries at once, so some still wait in line
  std::vector<Recorder> recorders(kCount);
  for (auto& r : recorders)
    client->post(server_->url("/"), signedBody(kTimeRequest), eng::net::kFormContentType, r.completion());
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(client->pendingCount(), static_cast<std::size_t>(kCount));
  client->shutdown();
  // No waiting here: shutdown() must have run all 20 completions by the time it returns.
  for (auto& r : recorders) {
    EXPECT_EQ(r.count(), 1);
    EXPECT_FALSE(r.first.ok);
    EXPECT_EQ(r.first.text, "client shut down");
  }
  EXPECT_EQ(client->pendingCount(), 0u);

  Recorder late;
  // After shutdown a post is refused: the id is 0 and its completion is never run, so a caller has
  // to check the id.
  EXPECT_EQ(client->post(server_->url("/"), "x", eng::net::kFormContentType, late.completion()), 0u);
  client.reset();
  EXPECT_EQ(late.count(), 0);
}

TEST_F(HttpStalledServer, DroppingAtShutdownRunsNoCompletion) {
  HttpClient client;
  Recorder r;
  client.post(server_->url("/"), signedBody(kTimeRequest), eng::net::kFormContentType, r.completion());
  std::this_thread::sleep_for(100ms);
  client.shutdown(HttpClient::Pending::Drop);
  // Read straight after shutdown returns. With Drop the requests leave the pending count without
  // an answer, so a caller must not rely on the callback for clean-up.
  EXPECT_EQ(r.count(), 0);
  EXPECT_EQ(client.pendingCount(), 0u);
}

}  // namespace
