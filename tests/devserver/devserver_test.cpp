// The local game server as the client sees it: signed form posts over loopback.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/net/defaults.h"
#include "engine/net/form.h"
#include "engine/net/http.h"
#include "support/devserver_process.h"

namespace {

using namespace std::chrono_literals;
using eng::net::HttpClient;
using eng::net::HttpResult;
using testsupport::DevServerProcess;
using testsupport::FieldList;
using testsupport::postAndWait;
using testsupport::signedBody;

// The shared server's clock is pinned to this, so replies can be compared as exact text. Bodies
// signed with the helper's defaults carry the same number as their pid, which the signature test
// relies on when it replaces "&pid=1700000000".
constexpr std::int64_t kFixedTime = 1700000000;
// The plain request used wherever a test just needs one that is accepted. The order of the fields
// matters, because the signature runs over the values in that order.
const FieldList kTime = {{"ctr", "user"}, {"act", "time"}, {"uID", "device-1"}};

// The placement goes in as given, even when empty; one test uses that to get a 400.
FieldList kick(const std::string& uid, const std::string& world, const std::string& placement) {
  return {{"uID", uid}, {"wID", world}, {"sID", "260"}, {"id", placement}, {"mID", "45"},
          {"act", "mkick"}, {"ctr", "mfloors"}};
}

// Throws when the reply is not JSON, which includes an empty reply, so a test that may get either
// looks at the status or the text first.
boost::json::value parsed(const HttpResult& r) { return boost::json::parse(r.text); }

// A plain loopback connection, for requests no well-behaved client sends.
class RawConnection {
 public:
  // Failure is recorded rather than thrown: if the socket or the connect fails, connected() stays
  // false. Tests assert it before they send, so a missing server shows up as that and not as an
  // empty reply.
  explicit RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  // The object owns its descriptor and closes it here. Tests that keep many connections open hold
  // them through unique_ptr, so there is one owner for each descriptor.
  ~RawConnection() { ::close(fd_); }
  bool connected() const { return connected_; }
  // False once the peer stopped taking bytes.
  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to
      // a closed connection into an error return; without it SIGPIPE would end the whole test
      // process.
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  // What arrives until TEXT has been seen, the peer closes, or the time is up.
  std::string readUntil(std::string_view text, std::chrono::milliseconds timeout) {
    // The end is fixed once, so a peer that sends in many small pieces cannot stretch the wait:
    // all the reads share one limit.
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The search covers what earlier calls received as well, so a text that has already arrived is
    // found without waiting.
    while (received_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char buf[4096];
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) break;
      received_.append(buf, static_cast<std::size_t>(n));
    }
    // This is the whole stream since the connection was opened, not just the new part. Callers
    // rely on that to test how the first reply begins and to find several replies in order.
    return received_;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::string received_;
};

// One server process serves the whole suite, so stored players and log lines carry over from test
// to test; tests that store something use device ids of their own. The client is new for each
// test. A derived suite runs the same set-up and gets its own process, and the shared pointer is
// enough because gtest runs suites one after the other.
class Devserver : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new DevServerProcess;
    // The fixed clock and the store version give the time reply its exact text, and the failing
    // route gives UnknownRouteAndForcedFailure its 500.
    ASSERT_TRUE(server_->start({"--time", std::to_string(kFixedTime), "--store-version", "2.5", "--store-critical",
                                "1", "--fail-route", "user/broken"}))
        << server_->error();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  // Sends the text as it stands, which the tests of altered or malformed bodies need. The overload
  // below signs a field list first.
  HttpResult send(const std::string& body) { return postAndWait(client_, server_->url("/"), body); }
  HttpResult send(const FieldList& fields) { return send(signedBody(fields)); }

  static DevServerProcess* server_;
  HttpClient client_;
};
DevServerProcess* Devserver::server_ = nullptr;

TEST_F(Devserver, TimeReplyHasTheClockAndTheStoreVersionBlock) {
  HttpResult r = send(kTime);
  ASSERT_TRUE(r.ok) << r.text;
  // The exact shape the clock reads: "__time" a number, the version block as texts.
  EXPECT_EQ(r.text, "{\"data\":{\"__time\":1700000000,\"version\":{\"android\":\"2.5\",\"critical\":\"1\"}}}");
}

TEST_F(Devserver, SignatureIsCheckedOverTheRawValuesInOrder) {
  // Values that would break an unencoded form body, or a decoder that mishandles "+".
  const FieldList tricky = {{"ctr", "user"}, {"act", "time"}, {"uID", "a&b=c+d%20é Привет"}};
  EXPECT_TRUE(send(tricky).ok);

  struct Case {
    const char* what;
    std::string body;
    long status;
  };
  std::string good = signedBody(kTime);
  std::string tampered = good;
  // Only the value changes and the crc stays that of "device-1". The two names have the same
  // length, so nothing else in the body moves.
  tampered.replace(tampered.find("device-1"), 8, "device-2");
  std::string otherPid = good;
  // "&pid=" and the ten digits make 15 characters.
  otherPid.replace(otherPid.find("&pid=1700000000"), 15, "&pid=1700000001");
  // Same fields in another order, sent with the signature of the first order.
  FieldList reordered = {{"act", "time"}, {"ctr", "user"}, {"uID", "device-1"}};
  std::string swapped = signedBody(reordered);
  // The 5 skips "&crc=" and 32 is the length of an MD5 in hex. The new signature is a right one
  // for user, time, device-1, but the body lists time before user, so the server must hash
  // "timeuserdevice-1" and find a mismatch. Without this case, a check that put the fields into an
  // order of its own would go unnoticed.
  swapped.replace(swapped.find("&crc=") + 5, 32, eng::net::md5Hex(std::string(eng::net::kDefaultSigningSalt) +
                                                                  "usertimedevice-1" + "1700000000"));
  const Case cases[] = {
      {"another salt", signedBody(kTime, "AnotherSaltText17"), 403},
      {"a value changed after signing", tampered, 403},
      {"another pid than the signed one", otherPid, 403},
      {"the values in another order", swapped, 403},
  };
  for (const auto& c : cases) {
    HttpResult r = send(c.body);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
  }
  EXPECT_TRUE(server_->waitForOutput("status=403 (bad signature)", 2s));
  EXPECT_EQ(server_->output().find(eng::net::kDefaultSigningSalt), std::string::npos) << "the salt leaked into the log";
}

TEST_F(Devserver, MalformedBodiesAreRefused) {
  // Signs the salt and the pid but no field values, which is right only for an object without
  // fields. The bodies with fields therefore carry a wrong signature too, and their 400 instead of
  // 403 shows that the form is judged before the signature. For the pid "12a" the signature
  // matches, so the pid alone is the reason for the refusal.
  auto body = [](const std::string& data, const std::string& pid = "1") {
    std::string crc = eng::net::md5Hex(std::string(eng::net::kDefaultSigningSalt) + pid);
    return "data=" + eng::net::percentEncode(data) + "&crc=" + crc + "&pid=" + pid + "&index=1";
  };
  const std::pair<const char*, std::string> cases[] = {
      {"data not JSON", body("{\"ctr\":")},
      {"data an array", body("[\"user\"]")},
      {"a number field", body("{\"ctr\":\"user\",\"n\":5}")},
      {"a nested object", body("{\"ctr\":{\"a\":\"b\"}}")},
      {"trailing text", body("{} x")},
      {"pid not a number", body("{}", "12a")},
      {"broken escape", "data=%7&crc=0&pid=1"},
      {"no crc", "data=%7B%7D&pid=1"},
      {"crc twice", body("{}") + "&crc=0"},
      {"empty body", ""},
  };
  for (const auto& [what, b] : cases) {
    HttpResult r = send(b);
    EXPECT_FALSE(r.ok) << what;
    EXPECT_EQ(r.status, 400) << what;
  }
  // The empty object is valid: it is signed over the salt and the pid alone.
  HttpResult empty = send(body("{}"));
  EXPECT_EQ(empty.status, 404) << "well formed, but no route";
}

TEST_F(Devserver, OddLengthsAndOversizedBodiesAreAnswered) {
  const std::string head = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";
  struct Case {
    const char* what;
    std::string request;
    const char* status;
  };
  // The limit is 16 MB: 16777217 is 16 * 1024 * 1024 + 1. 2^64 does not fit a 64 bit number and
  // 2^64 - 1 just does; both must count as too large rather than wrap round to something small.
  // What is not a plain number gets 400. Only three body bytes follow, so the answer has to come
  // from the header alone.
  const Case cases[] = {
      {"a length of -1", head + "Content-Length: -1\r\n\r\nabc", "HTTP/1.1 400"},
      {"a length of 2^64", head + "Content-Length: 18446744073709551616\r\n\r\nabc", "HTTP/1.1 413"},
      {"a length of 2^64 - 1", head + "Content-Length: 18446744073709551615\r\n\r\nabc", "HTTP/1.1 413"},
      {"a length over the limit", head + "Content-Length: 16777217\r\n\r\nabc", "HTTP/1.1 413"},
      {"a length that is no number", head + "Content-Length: 12abc\r\n\r\nabc", "HTTP/1.1 400"},
  };
  for (const Case& c : cases) {
    // A connection for each case, because the stray "abc" would otherwise be read as the start of
    // the next request.
    RawConnection conn(server_->port());
    ASSERT_TRUE(conn.connected()) << c.what;
    ASSERT_TRUE(conn.send(c.request)) << c.what;
    const std::string reply = conn.readUntil("\r\n\r\n", 3s);
    // rfind with position 0 matches only at the start of the text, so this checks what the reply
    // begins with.
    EXPECT_EQ(reply.rfind(c.status, 0), 0u) << c.what << ": " << reply;
  }

  // A chunked body is cut at the same limit: the server answers 413 long before 64 MB went in.
  RawConnection chunked(server_->port());
  ASSERT_TRUE(chunked.connected());
  ASSERT_TRUE(chunked.send(head + "Transfer-Encoding: chunked\r\n\r\n"));
  // The size line of a chunk is in hex: 100000 is 0x100000, or 1 MB.
  const std::string chunk = "100000\r\n" + std::string(0x100000, 'a') + "\r\n";
  std::string reply;
  for (int i = 0; i < 64 && reply.empty(); ++i) {
    // A failed send is no test failure here: the server may close the connection once it has
    // refused the body, and the reply is read below.
    if (!chunked.send(chunk)) break;
    reply = chunked.readUntil("\r\n\r\n", 0ms);
  }
  reply = chunked.readUntil("\r\n\r\n", 3s);
  EXPECT_EQ(reply.rfind("HTTP/1.1 413", 0), 0u) << reply.substr(0, 200);
}

TEST_F(Devserver, IdleKeptAliveConnectionsDoNotStarveOthers) {
  // More idle connections than the server once had threads: each holds a thread while kept alive.
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 64; ++i) {
    idle.push_back(std::make_unique<RawConnection>(server_->port()));
    ASSERT_TRUE(idle.back()->connected());
    ASSERT_TRUE(idle.back()->send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  }
  // Waits for every greeting before going on, so that all 64 connections are answered and idle
  // when the new client asks.
  for (auto& c : idle) ASSERT_NE(c->readUntil("sky devserver", 5s).find("sky devserver"), std::string::npos);
  // The idle ones keep their connections open; a new client is still answered at once.
  const auto started = std::chrono::steady_clock::now();
  HttpResult r = send(kTime);
  EXPECT_TRUE(r.ok) << r.text;
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
}

// The connection loop frames requests itself: "100 Continue", chunked bodies and requests sent
// back to back on one connection reach the routes as the client meant them.
TEST_F(Devserver, RequestsAreFramedAsClientsSendThem) {
  // The echo route sends back what it understood of the request, so the test can see the body
  // after framing.
  const std::string echo = "POST /_debug/echo HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  struct Case {
    const char* what;
    std::vector<std::string> parts;  // sent one after the other, each once the server has answered the last
    std::vector<const char*> replies;  // in order in what comes back
    const char* absent;  // never in what comes back
  };
  // In the chunked case "6;x=1" is a size with an extension that must be ignored; 5 bytes and 6
  // bytes join to "hello world". The body one byte over 16 MB must be refused without first being
  // invited by a 100 Continue. The large head has no blank line at its end, so the 431 has to come
  // while the head is still arriving.
  const Case cases[] = {
      {"a body after 100 Continue",
       {echo + "Expect: 100-continue\r\nContent-Length: 5\r\n\r\n", "hello"},
       {"HTTP/1.1 100 Continue\r\n\r\n", "HTTP/1.1 200", "\"body\":\"hello\""},
       "\"Expect\""},
      {"100 Continue refused for a body too large",
       {echo + "Expect: 100-continue\r\nContent-Length: 16777217\r\n\r\n"},
       {"HTTP/1.1 413"},
       "100 Continue"},
      {"a chunked body",
       {echo + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;x=1\r\n world\r\n0\r\n\r\n"},
       {"HTTP/1.1 200", "\"body\":\"hello world\""},
       "HTTP/1.1 4"},
      {"two requests in one send",
       {echo + "Content-Length: 3\r\n\r\none" + echo + "Content-Length: 3\r\n\r\ntwo"},
       {"HTTP/1.1 200", "\"body\":\"one\"", "HTTP/1.1 200", "\"body\":\"two\""},
       "HTTP/1.1 4"},
      {"a broken chunk size", {echo + "Transfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n"}, {"HTTP/1.1 400"}, "HTTP/1.1 200"},
      {"a head larger than 64 KB", {echo + "X-Big: " + std::string(70000, 'a')}, {"HTTP/1.1 431"}, "HTTP/1.1 200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawConnection conn(server_->port());
    ASSERT_TRUE(conn.connected());
    std::string got;
    for (const std::string& part : c.parts) {
      ASSERT_TRUE(conn.send(part));
      // Waits for the last expected reply even after the first part. With 100 Continue that one
      // cannot come yet, so the full 500 ms pass, which gives the interim answer time to arrive
      // before "hello" is sent.
      got = conn.readUntil(c.replies.back(), 500ms);
    }
    got = conn.readUntil(c.replies.back(), 3s);
    std::size_t at = 0;
    for (const char* r : c.replies) {
      at = got.find(r, at);
      ASSERT_NE(at, std::string::npos) << r << " in " << got.substr(0, 400);
      // The next search starts behind this match. Two expected "HTTP/1.1 200" thus need two
      // replies; the same one cannot count twice.
      at += std::strlen(r);
    }
    EXPECT_EQ(got.find(c.absent), std::string::npos) << got.substr(0, 400);
  }
}

// Peers that send their heads a byte at a time once took every thread the server had: 256 of them
// and nobody else was answered. Now they hold a buffer each, never a worker.
TEST_F(Devserver, PeersTricklingTheirHeadsDoNotStopOthersBeingAnswered) {
  // More than the 256 peers named above, so a thread for each peer would run out.
  constexpr int kSlowPeers = 300;
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < kSlowPeers; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server_->port()));
    ASSERT_TRUE(slow.back()->connected());
  }
  // A head that never ends: a header line that grows a byte at a time, for as long as the test runs.
  const std::string head = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
  std::atomic<bool> done{false};
  // Only this thread uses the slow connections while it runs. Between here and the join the test
  // uses EXPECT and not ASSERT: an early return would destroy a thread that has not been joined,
  // and that ends the process.
  std::thread trickle([&] {
    for (std::size_t at = 0; !done; ++at) {
      // Once the head text is used up, each round adds an "a" to the X-Slow value, so the blank
      // line that ends a head does not come. The result of the send is ignored, since the server
      // may drop a slow peer.
      for (auto& c : slow) c->send(at < head.size() ? head.substr(at, 1) : "a");
      std::this_thread::sleep_for(100ms);
    }
  });
  std::this_thread::sleep_for(300ms);  // every slow peer has begun its head
  for (int i = 0; i < 5; ++i) {
    HttpResult r = postAndWait(client_, server_->url("/"), signedBody(kTime), eng::net::kFormContentType, 5s);
    EXPECT_TRUE(r.ok) << "request " << i << ": " << r.text;
  }
  // Must come before the join, which would otherwise wait for a loop that has no other end.
  done = true;
  trickle.join();
}

TEST(DevserverDeadline, ARequestThatDoesNotArriveInTimeIsAnswered408AndClosed) {
  DevServerProcess server;
  ASSERT_TRUE(server.start({"--request-deadline-ms", "400"})) << server.error();
  struct Case {
    const char* what;
    std::string sent;
  };
  // The three places where a request can stop short: in the head, in a body of known length, and
  // in a chunked body without its closing chunk of size 0.
  const Case cases[] = {
      {"a head never finished", "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n"},
      {"a body shorter than its length", "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\nabc"},
      {"a chunked body never ended", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawConnection conn(server.port());
    ASSERT_TRUE(conn.connected());
    ASSERT_TRUE(conn.send(c.sent));
    // Still trickling: a byte a tenth of a second past the deadline changes nothing.
    for (int i = 0; i < 8; ++i) {
      std::this_thread::sleep_for(100ms);
      // Eight rounds of 100 ms make 800 ms, twice the deadline of 400. The spaces do not complete
      // a request by accident: the second case gets at most 3 + 8 of its 100 bytes. The loop ends
      // early if the server has already closed.
      if (!conn.send(" ")) break;
    }
    // Waits for the text in the body of the reply and not just for its head, so the whole answer
    // must get through although the connection is closed after it.
    const std::string reply = conn.readUntil("request too slow", 3s);
    EXPECT_EQ(reply.rfind("HTTP/1.1 408", 0), 0u) << reply;
  }
  // Whole requests sent at once still get their answers.
  HttpClient client;
  EXPECT_TRUE(postAndWait(client, server.url("/"), signedBody(kTime)).ok);
}

// Refused bodies were once kept, about 48 MB each, across the server's threads.
TEST(DevserverMemory, RefusedBodiesDoNotKeepMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer holds freed memory in its quarantine, so resident memory says nothing here";
#endif
  DevServerProcess server;
  ASSERT_TRUE(server.start()) << server.error();
  // Reads the resident size of the server process from Linux's /proc. The value there is in kB,
  // and the division makes it MB. A missing file or line gives -1, which the check on the first
  // reading catches.
  auto residentMb = [&] {
    std::ifstream status("/proc/" + std::to_string(server.pid()) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    return -1L;
  };
  const long before = residentMb();
  ASSERT_GT(before, 0);
  const std::string chunk = "100000\r\n" + std::string(0x100000, 'a') + "\r\n";
  for (int body = 0; body < 20; ++body) {
    RawConnection conn(server.port());
    ASSERT_TRUE(conn.connected());
    ASSERT_TRUE(conn.send("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"));
    // The loop has no body because the send is its condition: it stops after 20 MB or when the
    // server takes no more.
    for (int mb = 0; mb < 20 && conn.send(chunk); ++mb) {
    }
    EXPECT_EQ(conn.readUntil("\r\n\r\n", 3s).rfind("HTTP/1.1 413", 0), 0u);
  }
  // If each of the 20 bodies left the permitted 16 MB behind, the growth would be 320 MB. A limit
  // of 64 still catches 4 MB kept for each body, 80 in all, and leaves the allocator some room.
  EXPECT_LT(residentMb() - before, 64) << "MB kept after 20 refused bodies of 20 MB";
}

TEST_F(Devserver, UnknownRouteAndForcedFailure) {
  // The signature is right, so the 404 comes from the route lookup. The log line must name the
  // route and the device.
  HttpResult unknown = send(FieldList{{"ctr", "user"}, {"act", "nothing"}, {"uID", "u1"}});
  EXPECT_EQ(unknown.status, 404);
  EXPECT_TRUE(server_->waitForOutput("request ctr=user act=nothing uID=u1 status=404", 2s)) << server_->output();
  HttpResult forced = send(FieldList{{"ctr", "user"}, {"act", "broken"}});
  EXPECT_EQ(forced.status, 500);
}

TEST(DevserverOutcomes, EachReplyOutcomeATestPlaysLeavesTheServerAsTheOutcomeSays) {
  const FieldList start = {{"ctr", "tradeshop"}, {"act", "start"}, {"uID", "dev-o"}, {"sID", "3180"}, {"wID", "81"},
                           {"items", "[null,null,null]"}, {"photo", ""}, {"aka", ""}, {"ship", "1"}, {"level", "1"}};
  // Asks for the boats that are away. This tells what happened on the server even when the asker
  // heard nothing.
  const FieldList check = {{"ctr", "tradeshop"}, {"act", "check"}, {"uID", "dev-o"}, {"wID", "81"}};
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool heard;        // the asker hears an answer
    bool refused;      // ... and it is a refusal
    bool away;         // the route ran: the boat left
    std::size_t logged;  // requests the server counts
  };
  // A dropped request is counted, but its route does not run, so the boat stays. A refusal is also
  // counted without effect, but the asker hears it. A request arriving twice counts as two, while
  // the asker still gets the plain success.
  const Case cases[] = {
      {"on time", {}, true, false, true, 1},
      {"lost on the way", {"--drop-route", "tradeshop/start"}, false, false, false, 1},
      {"refused", {"--refuse-route", "tradeshop/start"}, true, true, false, 1},
      {"arriving twice", {"--twice-route", "tradeshop/start"}, true, false, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new server for each case: the outcome is chosen by a start option, and a boat sent off in
    // one case must not show in the next.
    DevServerProcess server;
    std::vector<std::string> args = {"--time", "1700000000"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_TRUE(server.start(args)) << server.error();
    HttpClient client;
    const HttpResult r = postAndWait(client, server.url("/"), signedBody(start));
    EXPECT_EQ(r.ok, c.heard) << r.status << " " << r.text;
    // A refusal comes with a successful HTTP status, so only the text tells it from a success.
    if (r.ok) EXPECT_EQ(r.text, c.refused ? R"({"data":{"error":"refused"}})" : R"({"data":{}})");
    const HttpResult listed = postAndWait(client, server.url("/"), signedBody(check));
    ASSERT_TRUE(listed.ok);
    // The boats are keyed by their number as text; "1" is the ship that the start request sent.
    EXPECT_EQ(boost::json::parse(listed.text).at("data").at("ships").as_object().contains("1"), c.away);
    EXPECT_EQ(server.requestsReceived("tradeshop", "start"), c.logged);
  }
}

TEST_F(Devserver, ABodyDeliveredAgainIsAnsweredAsTheFirstTimeWithoutASecondEffect) {
  const FieldList start = {{"ctr", "tradeshop"}, {"act", "start"}, {"uID", "dev-r"}, {"sID", "3180"}, {"wID", "81"},
                           {"items", "[null,null,null]"}, {"photo", ""}, {"aka", ""}, {"ship", "2"}, {"level", "1"}};
  // The pid and the index are fixed, so both sends carry the same bytes, as when a client repeats
  // a request whose answer it missed.
  const std::string body = signedBody(start, eng::net::kDefaultSigningSalt, 1700000000, 41);
  HttpResult first = send(body);
  ASSERT_TRUE(first.ok) << first.text;
  EXPECT_EQ(first.text, R"({"data":{}})");
  HttpResult again = send(body);
  ASSERT_TRUE(again.ok) << again.text;
  EXPECT_EQ(again.text, first.text) << "the boat would be away for a second start";
  EXPECT_TRUE(server_->waitForOutput("a repeat, answered as before", 2s));
  // The same fields as another request (another index) are a request of their own.
  HttpResult other = send(signedBody(start, eng::net::kDefaultSigningSalt, 1700000000, 42));
  ASSERT_TRUE(other.ok);
  // The refusal also shows that the first start did take effect; the repeat was answered from the
  // earlier reply and not by running the route again.
  EXPECT_EQ(parsed(other).at("data").at("error"), "the boat is away");
}

TEST_F(Devserver, OnlineAndVersionReplies) {
  HttpResult online = send(FieldList{{"ctr", "user"}, {"act", "online"}, {"uID", "u1"}, {"platform", "Android"}});
  ASSERT_TRUE(online.ok) << online.text;
  EXPECT_TRUE(parsed(online).at("data").is_object());
  // Without --app-version the answer is empty, which the client takes as "any version".
  HttpResult version = send(FieldList{{"ctr", "user"}, {"act", "version"}, {"uID", "u1"}});
  ASSERT_TRUE(version.ok) << version.text;
  EXPECT_EQ(version.text, "");
}

TEST_F(Devserver, AMaterialKickWithoutTheGamesConfigurationIsRefused) {
  // The worth of a kick comes from the configuration (--config); the counting is the floors routes' test.
  HttpResult r = send(kick("kicker", "81", "17"));
  ASSERT_TRUE(r.ok) << r.text;
  // A refusal by the game's rules is a normal reply with "error" in its data. The kick with an
  // empty placement below is a faulty request and gets the status 400 instead.
  EXPECT_TRUE(parsed(r).at("data").as_object().contains("error")) << r.text;
  FieldList noPlacement = kick("kicker", "81", "");
  EXPECT_EQ(send(noPlacement).status, 400);
}

TEST(DevserverOptions, VersionBlockLeftOutAndWallClock) {
  DevServerProcess server;
  ASSERT_TRUE(server.start({"--no-version-block", "--app-version", "1.2.3"})) << server.error();
  HttpClient client;
  HttpResult r = postAndWait(client, server.url("/"), signedBody(kTime));
  ASSERT_TRUE(r.ok) << r.text;
  // The object is copied out, because the parsed value it belongs to is gone at the end of this
  // statement.
  auto data = parsed(r).at("data").as_object();
  EXPECT_EQ(data.if_contains("version"), nullptr);
  auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  // Time passes between the server's reading of the clock and this one, hence the 5 seconds of
  // tolerance.
  EXPECT_NEAR(static_cast<double>(data.at("__time").as_int64()), static_cast<double>(now.count()), 5.0);

  HttpResult version = postAndWait(client, server.url("/"), signedBody({{"ctr", "user"}, {"act", "version"}}));
  EXPECT_EQ(version.text, "{\"data\":{\"appVersion\":\"1.2.3\"}}");
}

TEST(DevserverOptions, TheClockMovesByTheSecondsInItsOffsetFile) {
  // The process id in the name keeps test runs at the same time apart. A file left by an earlier
  // process with that id is removed first, since the first check needs it to be absent.
  const auto file = std::filesystem::temp_directory_path() / ("sky-clock-" + std::to_string(::getpid()));
  std::filesystem::remove(file);
  DevServerProcess server;
  ASSERT_TRUE(server.start({"--time", "1700000000", "--clock-offset-file", file.string()})) << server.error();
  HttpClient client;
  auto timeNow = [&] {
    HttpResult r = postAndWait(client, server.url("/"), signedBody(kTime));
    return r.ok ? parsed(r).at("data").at("__time").as_int64() : -1;
  };
  EXPECT_EQ(timeNow(), 1700000000) << "no file yet: nothing added";
  // The server keeps running, so it must look at the file again for later requests. The offset
  // counts from the start time and does not add up: 90000 after 3600 gives 1700090000, not
  // 1700093600. Text that is no number counts as 0.
  for (const auto& [text, expected] : std::vector<std::pair<std::string, std::int64_t>>{
           {"3600\n", 1700003600}, {"90000", 1700090000}, {"not a number", 1700000000}}) {
    // The stream is a temporary and closes at the end of the statement, so the text is written out
    // before the next request asks for the time.
    std::ofstream(file) << text;
    EXPECT_EQ(timeNow(), expected) << text;
  }
  std::filesystem::remove(file);
}

TEST(DevserverOptions, SaltSettingIsShared) {
  DevServerProcess server;
  ASSERT_TRUE(server.start({"--salt", "SomeOtherSalt17!!"})) << server.error();
  HttpClient client;
  // The helper signs with the default salt here, which a server started with another one must
  // refuse.
  EXPECT_EQ(postAndWait(client, server.url("/"), signedBody(kTime)).status, 403);
  EXPECT_TRUE(postAndWait(client, server.url("/"), signedBody(kTime, "SomeOtherSalt17!!")).ok);
  EXPECT_EQ(server.output().find("SomeOtherSalt17!!"), std::string::npos);
}

TEST(DevserverOptions, PlayersSurviveARestartWithADatabaseFile) {
  auto dir = std::filesystem::temp_directory_path() / ("sky_devserver_db_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string db = (dir / "players.db").string();
  HttpClient client;
  for (int run = 1; run <= 2; ++run) {
    // Declared inside the loop, so the first server is gone before the second opens the same
    // database file.
    DevServerProcess server;
    ASSERT_TRUE(server.start({"--db", db})) << server.error();
    // The first run stores a profile; the second reads it back.
    if (run == 1) {
      HttpResult pushed = postAndWait(client, server.url("/"),
                                      signedBody({{"ctr", "sync"}, {"act", "push"}, {"uID", "keeper"},
                                                  {"data", R"({"kept": 7})"}}));
      ASSERT_TRUE(pushed.ok) << pushed.text;
    }
    HttpResult r = postAndWait(client, server.url("/"), signedBody({{"ctr", "sync"}, {"act", "pop"}, {"uID", "keeper"}}));
    ASSERT_TRUE(r.ok) << r.text;
    // Checked in both runs. The second one pushes nothing, so its 7 can only come from the file.
    EXPECT_EQ(parsed(r).at("data").at("json").at("kept").as_int64(), 7) << r.text;
  }
  std::filesystem::remove_all(dir);
}

TEST(DevserverOptions, ServesBundleFilesOnlyFromItsFolder) {
  auto dir = std::filesystem::temp_directory_path() / ("sky_devserver_bundles_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "served");
  std::ofstream(dir / "served" / "Dependencies.json") << "{\"bundles\":[]}";
  // Lies one level above the served folder, just where the paths with ".." below would lead.
  std::ofstream(dir / "secret.txt") << "secret";
  {
    // The inner block ends the server before its folder is removed.
    DevServerProcess server;
    ASSERT_TRUE(server.start({"--bundles", (dir / "served").string()})) << server.error();
    HttpClient client;
    const std::string base = "/resources/AssetBundles/Android/Ravive42/";
    HttpResult manifest = testsupport::getAndWait(client, server.url(base + "Dependencies.json"));
    ASSERT_TRUE(manifest.ok) << manifest.text;
    EXPECT_EQ(manifest.text, "{\"bundles\":[]}");
    // The same step upwards in three spellings: plain, with the slash encoded, and with the dots
    // encoded. Checking the path before decoding it would miss the last two.
    for (const char* escape : {"../secret.txt", "..%2Fsecret.txt", "%2E%2E/secret.txt"}) {
      HttpResult r = testsupport::getAndWait(client, server.url(base + escape));
      // How the request is turned down is left open; only a successful reply with the text of the
      // outer file fails.
      EXPECT_FALSE(r.ok && r.text == "secret") << escape;
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(DevserverLifecycle, StopsCleanlyOnRequestAndByItself) {
  DevServerProcess server;
  ASSERT_TRUE(server.start()) << server.error();
  server.stop();
  // WIFEXITED is false for a process ended by a signal. It is asserted first because WEXITSTATUS
  // has a meaning only after a normal exit.
  ASSERT_TRUE(WIFEXITED(server.exitStatus())) << "killed instead of stopping";
  EXPECT_EQ(WEXITSTATUS(server.exitStatus()), 0);

  // The same object is started a second time. Now nobody calls stop before the check: the server
  // must end by itself after its lifetime and say so in its log.
  ASSERT_TRUE(server.start({"--lifetime", "1"})) << server.error();
  EXPECT_TRUE(server.waitForOutput("devserver: stopped", 5s)) << server.output();
}

TEST(DevserverLifecycle, HeldRepliesDoNotDelayTheStop) {
  DevServerProcess server;
  ASSERT_TRUE(server.start({"--stall-ms", "60000"})) << server.error();
  HttpClient client;
  // The post returns without waiting for the reply, which the server holds back for a minute; the
  // callback has nothing to check.
  client.post(server.url("/"), signedBody(kTime), eng::net::kFormContentType, [](HttpResult) {});
  // Gives the request time to reach the server. A stop before that would find no held reply and
  // prove nothing.
  std::this_thread::sleep_for(200ms);
  auto started = std::chrono::steady_clock::now();
  server.stop();
  // Waiting for the held reply would take about 60 seconds, so 4 tell the two apart clearly.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
  EXPECT_TRUE(WIFEXITED(server.exitStatus()));
}

}  // namespace

// ---- the players' copies and the social ids ----

class DevserverProfiles : public Devserver {
 protected:
  // A full push from device UID; FK links it to a social id when not empty.
  void push(const std::string& uid, const std::string& fk, int level, const std::string& aka = "") {
    // A link or a name that is empty is left out of the object rather than sent as empty text, so
    // the server sees a player without one.
    boost::json::object user{{"uID", uid}, {"level", level}};
    if (!fk.empty()) user["fk"] = fk;
    if (!aka.empty()) user["aka"] = aka;
    boost::json::object data = boost::json::parse(R"({"worlds":{"81":{"units":{"1":{"sid":"100"}}}},
                                                      "stock":{"3":10}})").as_object();
    data["user"] = user;
    // ASSERT_EQ leaves only this helper when it fails, not the test that called it; the test goes
    // on with its later checks.
    ASSERT_EQ(send({{"ctr", "sync"}, {"act", "push"}, {"uID", uid}, {"data", boost::json::serialize(data)}}).status,
              200);
  }
  boost::json::value pop(const std::string& uid, const std::string& field = "") {
    FieldList f{{"ctr", "sync"}, {"act", "pop"}, {"uID", uid}};
    // With a field the answer holds just that part of the copy; without one it is the whole copy.
    if (!field.empty()) f.emplace_back("field", field);
    return parsed(send(f));
  }
  boost::json::value ask(const FieldList& f) { return parsed(send(f)); }
};

TEST_F(DevserverProfiles, APushComesBackAndAUnitPushMergesIntoTheWorlds) {
  push("prof-a", "", 4);
  // The "synctype" of 1 makes this a unit push: unit 2 joins unit 1 in world 81, world 112 is new,
  // and the user and stock that it does not mention must stay as they were.
  ASSERT_EQ(send({{"ctr", "sync"}, {"act", "push"}, {"synctype", "1"}, {"uID", "prof-a"},
                  {"data", R"({"worlds":{"81":{"units":{"2":{"sid":"200"}}}, "112":{"units":{"5":{"sid":"7"}}}}})"}})
                .status,
            200);
  // Kept in a variable of its own, because the reference to the units below points into it.
  const boost::json::value copy = pop("prof-a").at("data").at("json");
  EXPECT_EQ(copy.at("user").at("level"), 4);
  EXPECT_EQ(copy.at("stock").at("3"), 10);
  const auto& units81 = copy.at("worlds").at("81").at("units").as_object();
  EXPECT_TRUE(units81.contains("1"));  // kept beside the merged unit
  EXPECT_EQ(units81.at("2").at("sid"), "200");
  EXPECT_EQ(copy.at("worlds").at("112").at("units").at("5").at("sid"), "7");
  // A later full push replaces its members whole.
  push("prof-a", "", 5);
  EXPECT_EQ(pop("prof-a").at("data").at("json").at("user").at("level"), 5);
}

TEST_F(DevserverProfiles, TheKeyCheckAnswersTheLinkedSocialId) {
  push("prof-b", "", 1);
  push("prof-c", "fb-c", 1);
  // A device with a copy but no link answers with an empty text, which differs from having no
  // copy, where "json" is absent.
  EXPECT_EQ(pop("prof-b", "fk").at("data").at("json").at("fk"), "");
  EXPECT_EQ(pop("prof-c", "fk").at("data").at("json").at("fk"), "fb-c");
  // Nobody pushed from that device: no copy at all.
  EXPECT_FALSE(pop("prof-nobody", "fk").at("data").as_object().contains("json"));
}

TEST_F(DevserverProfiles, PlayingFriendsAnswerWithTheirNewestDevice) {
  push("old-phone", "fb-ann", 3);
  // Both phones belong to "fb-ann" and this one is pushed later, so its device and its level 9
  // must be the answer.
  push("new-phone", "fb-ann", 9);
  push("bob-phone", "fb-bob", 2);
  const boost::json::value reply = ask({{"ctr", "user"}, {"uID", "asker"}, {"act", "uidsbyfk"},
                                        {"fk", R"(["fb-ann","fb-bob","fb-nobody",7,""])"}});
  EXPECT_EQ(reply.at("error"), "0");
  const auto& result = reply.at("data").at("result").as_object();
  // Of the five entries only two give a result. The id nobody has, the number 7 and the empty text
  // are passed over without spoiling the rest of the list.
  EXPECT_EQ(result.size(), 2u);
  EXPECT_EQ(result.at("fb-ann").at("uID"), "new-phone");
  EXPECT_EQ(result.at("fb-ann").at("level"), 9);
  EXPECT_EQ(result.at("fb-bob").at("level"), 2);
  // Neither is a JSON array: one is no JSON at all, the other an object. The error then differs
  // from "0", but "result" must still be there as an empty object, so the reply keeps its shape.
  for (const char* broken : {"not json", R"({"a":1})"}) {
    SCOPED_TRACE(broken);
    const boost::json::value bad = ask({{"ctr", "user"}, {"uID", "asker"}, {"act", "uidsbyfk"}, {"fk", broken}});
    EXPECT_NE(bad.at("error"), "0");
    EXPECT_TRUE(bad.at("data").at("result").as_object().empty());
  }
}

TEST_F(DevserverProfiles, RandomPlayersAreTwentyPlayersWithASocialIdButNotTheAsker) {
  // 25 linked players are more than the 20 that are handed out, so the limit really cuts. Those
  // with an odd number have the name "P", the others have none.
  for (int i = 0; i < 25; ++i) push("rnd-" + std::to_string(i), "fb-rnd-" + std::to_string(i), 1, i % 2 ? "P" : "");
  push("rnd-self", "fb-rnd-self", 1, "Me");
  // "Me" and "Nobody" mark the two players who must not be drawn: if either turned up, the check
  // of the names in the loop would fail.
  push("rnd-unlinked", "", 1, "Nobody");
  const boost::json::value reply = ask({{"ctr", "invites"}, {"act", "get"}, {"uID", "rnd-self"}});
  const auto& random = reply.at("data").at("random").as_array();
  EXPECT_EQ(random.size(), 20u);
  for (const auto& player : random) {
    const std::string fk(player.at("fk").as_string());
    EXPECT_NE(fk, "fb-rnd-self");
    // A player pushed without a name comes back with null here, not with an empty text.
    EXPECT_TRUE(player.at("aka").is_null() || player.at("aka") == "P") << fk;
  }
}
