// The request transport against the local game server on loopback.
#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/network_manager.h"
#include "core/settings.h"
#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/net/form.h"
#include "net_fixture.h"

namespace sky::test {
namespace {

using namespace std::chrono_literals;
using Route = WebRequestPost::RouteType;

// The smallest request the server answers with its clock. The transport adds the rest of the form
// itself, including "pid" and "index".
const RequestFields kTime = {{"ctr", "user"}, {"act", "time"}, {"uID", "test-device-0001"}};

// Every callback of one request, with where and when it ran.
struct CallbackLog {
  int calls = 0;
  std::string text;
  // Request ids start at 0, so -1 cannot be mistaken for a real one.
  int id = -1;
  bool onMainThread = false;
  bool handleFinishedFirst = false;
  WebRequestResultPtr handle;

  // The callback keeps a pointer to this log, so the log must outlive the request. SendAndWait
  // sees to that by stepping frames until the callback has run.
  MainThread::Function function() {
    // Taken on the test's own thread, where the frames are stepped, and compared later with the
    // thread the callback runs on.
    const auto main = std::this_thread::get_id();
    return WebRequestPost::OnResult([this, main](const WebRequestPost::WebRequestCallBackResult& r) {
      ++calls;
      text = r.ToString();
      id = r.Id;
      onMainThread = std::this_thread::get_id() == main;
      // Stays false if the handle is not finished yet, and also if the callback ran inside the
      // start call, before SendAndWait could store the handle.
      handleFinishedFirst = handle && handle->finish();
    });
  }
};

// One server process is shared by the tests of a suite, as starting one for each would be slow.
// Tests that need a server with other arguments start their own beside it.
class WebRequestTransport : public CoreNetTest {
 protected:
  // gtest calls this once per suite. TransportFailures inherits it and is a suite of its own, so
  // it gets a fresh server through the same pointer.
  static void SetUpTestSuite() {
    server_ = new testsupport::DevServerProcess;
    ASSERT_TRUE(server_->start()) << server_->error();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  static testsupport::DevServerProcess& server() { return *server_; }

  // Sends and steps frames until the handle and, when given, the callback are done.
  static WebRequestResultPtr SendAndWait(const RequestFields& fields, CallbackLog* log = nullptr,
                                         std::chrono::milliseconds timeout = 10s) {
    auto handle = WebRequestPost::StartSocketWebRequest(fields, Route::NULL_, log ? log->function() : nullptr);
    // Stored before any frame is stepped, since the callback, which runs during a later frame,
    // looks at it.
    if (log) log->handle = handle;
    // Waiting for the handle alone would be too short: it is finished before the callback has been
    // dispatched.
    EXPECT_TRUE(RunUntil([&] { return handle->finish() && (!log || log->calls > 0); }, timeout));
    // A few more passes of the dispatcher: a second callback would show up here.
    RunFor(50ms);
    return handle;
  }

  static testsupport::DevServerProcess* server_;
};
testsupport::DevServerProcess* WebRequestTransport::server_ = nullptr;

TEST_F(WebRequestTransport, SignedRoundTripHandsTheWholeReplyToHandleAndCallback) {
  UseServer(server().url("/"));
  CallbackLog log;
  auto handle = SendAndWait(kTime, &log);
  auto reply = eng::json::parse(handle->resultString());
  ASSERT_TRUE(reply) << handle->resultString();
  // The bound lies in September 2020, so the reply must hold a real clock in seconds, not a small
  // counter or a zero.
  EXPECT_GT(eng::json::asInt64(*eng::json::path(*reply, {"data", "__time"})), 1'600'000'000);
  EXPECT_EQ(log.calls, 1);
  // On success the polled text and the callback's text are the same; on failure they differ in
  // case, "ERROR" and "Error".
  EXPECT_EQ(log.text, handle->resultString());
  EXPECT_EQ(log.id, handle->id());
  EXPECT_TRUE(log.onMainThread);
  EXPECT_TRUE(log.handleFinishedFirst);
}

TEST_F(WebRequestTransport, IdsIndexAndPidOverARun) {
  // The server's echo route answers with the body it received.
  UseServer(server().url("/_debug/echo"));
  // A fixed clock makes the "pid" field predictable; its value is sent unchanged as text.
  WebRequestPost::SetPidClock([] { return 1700000000LL; });
  std::vector<WebRequestResultPtr> handles;
  // All ten are started before a frame is stepped, so they are under way together and the
  // numbering cannot depend on the order of the replies.
  for (int i = 0; i < 10; ++i) handles.push_back(WebRequestPost::StartSocketWebRequest(kTime, Route::NULL_));
  EXPECT_EQ(WebRequestPost::curMaxID(), 10);
  EXPECT_EQ(WebRequestPost::curID(), 10);
  ASSERT_TRUE(RunUntil([&] {
    for (auto& h : handles)
      if (!h->finish()) return false;
    return true;
  }));
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    // Ids count from 0 while "index" counts from 1: the first request has id 0 and index "1", the
    // tenth id 9 and index "10".
    EXPECT_EQ(handles[i]->id(), i);
    EXPECT_EQ(WebRequestPost::GetResult(i), handles[i]);
    auto echo = eng::json::parse(handles[i]->resultString());
    ASSERT_TRUE(echo);
    auto form = eng::net::parseForm(eng::json::getString(*echo, "body"));
    ASSERT_TRUE(form);
    ASSERT_EQ(form->size(), 4u);
    EXPECT_EQ((*form)[2], (std::pair<std::string, std::string>{"pid", "1700000000"}));
    EXPECT_EQ((*form)[3], (std::pair<std::string, std::string>{"index", std::to_string(i + 1)}));
    // One content type, the form's, and no header of our own beyond it.
    std::string headers = eng::json::serialize(*eng::json::find(*echo, "headers"));
    EXPECT_NE(headers.find("application/x-www-form-urlencoded"), std::string::npos);
    EXPECT_EQ(headers.find("Expect"), std::string::npos);
  }
  // Finished requests stay in the table, so GetResult still finds them by id. The count is of
  // requests made, not of requests open.
  EXPECT_EQ(WebRequestPost::ResultCount(), 10u);
}

// Nothing is sent here; only the chosen addresses are compared. As long as no NetworkManager
// exists the settings decide, and from then on its own two fields do.
TEST_F(WebRequestTransport, RoutesGoToTheNetworkManagersAddressesOrTheSettings) {
  GameSettings s;
  s.serverUrl = "http://127.0.0.1:1/main";
  s.statisticsUrl = "http://127.0.0.1:2/stat";
  GameSettings::Set(s);
  EXPECT_EQ(WebRequestPost::routeURL(Route::STATISTICS), s.statisticsUrl);
  EXPECT_EQ(WebRequestPost::routeURL(Route::NULL_), s.serverUrl);

  auto* nm = eng::GameObject::Create("Network")->AddComponent<NetworkManager>();
  EXPECT_EQ(nm->url, s.serverUrl);
  EXPECT_EQ(nm->urlStat, s.serverUrl);  // one game server serves both
  // Both fields start out equal, so one is changed; otherwise a route that used the wrong field
  // would go unnoticed.
  nm->urlStat = "http://127.0.0.1:3/stat";
  struct Case {
    Route route;
    std::string url;
  };
  for (const Case& c : {Case{Route::STATISTICS, nm->urlStat}, Case{Route::CHECKPAYMENT, nm->url},
                        Case{Route::NULL_, nm->url}})
    EXPECT_EQ(WebRequestPost::routeURL(c.route), c.url) << static_cast<int>(c.route);
}

// A failure is told by its text, "ERROR" or "Error", and not by an empty one. Code that took ""
// for a failure would break on this reply.
TEST_F(WebRequestTransport, AnEmptyReplyIsAReplyNotAFailure) {
  UseServer(server().url("/"));
  // "user"/"version" answers with an empty body while the server has no version set.
  CallbackLog log;
  auto handle = SendAndWait({{"ctr", "user"}, {"act", "version"}, {"uID", "d"}}, &log);
  EXPECT_EQ(handle->resultString(), "");
  EXPECT_EQ(log.calls, 1);
  EXPECT_EQ(log.text, "");
}

// With no log, SendAndWait passes a null callback. The request must then finish without leaving a
// call in the main thread's queue.
TEST_F(WebRequestTransport, ARequestWithoutCallbackQueuesNothing) {
  UseServer(server().url("/"));
  auto handle = SendAndWait(kTime);
  EXPECT_NE(handle->resultString(), "ERROR");
  EXPECT_EQ(MainThread::PendingCalls(), 0u);
}

// Every way a request can fail ends alike: "ERROR" polled, "Error" called back once.
struct FailureCase {
  const char* name;
  std::vector<std::string> serverArgs;  // a server of its own with these arguments, or the suite's
  bool deadPort;
  bool wrongSalt;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class TransportFailures : public WebRequestTransport, public ::testing::WithParamInterface<FailureCase> {};

// Each case differs from a working request in one thing: where it goes, how the server answers, or
// which salt signs it. The code that waits for the reply sees no difference between them.
TEST_P(TransportFailures, FinishWithErrorAndOneErrorCallback) {
  const FailureCase& c = GetParam();
  testsupport::DevServerProcess own;
  DeadPort dead;
  // The branches are tried in this order, and one address is set per case. `own` exists in every
  // case but is started only when there are arguments for it.
  if (c.deadPort) {
    UseServer(dead.url());
  } else if (!c.serverArgs.empty()) {
    StartServer(own, c.serverArgs);
    UseServer(own.url("/"));
  } else {
    UseServer(server().url("/"));
  }
  if (c.wrongSalt) {
    GameSettings s = GameSettings::Get();
    // The server keeps its usual salt, so the signature does not match and the refusal must come
    // out as an ordinary failure.
    s.signingSalt = "not-the-real-salt";
    GameSettings::Set(s);
  }
  CallbackLog log;
  auto handle = SendAndWait(kTime, &log);
  EXPECT_EQ(handle->resultString(), "ERROR");
  EXPECT_EQ(log.calls, 1);
  EXPECT_EQ(log.text, "Error");
  EXPECT_TRUE(LoggedAny("WebRequestError"));
}

// The route given to "--fail-route" is the controller and action of kTime, so the server started
// for that case fails the very request being sent.
INSTANTIATE_TEST_SUITE_P(WebRequestTransport, TransportFailures,
                         ::testing::Values(FailureCase{"nothingListening", {}, true, false},
                                           FailureCase{"http500", {"--fail-route", "user/time"}, false, false},
                                           FailureCase{"badSalt", {}, false, true}),
                         [](const ::testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

TEST_F(WebRequestTransport, AStalledServerFailsAfterTheStallLimit) {
  testsupport::DevServerProcess stalled;
  // The server holds back this route's reply for 30 seconds, far beyond the limit set below.
  StartServer(stalled, {"--stall-ms", "30000", "--stall-route", "user/time"});
  UseServer(stalled.url("/"));
  GameSettings s = GameSettings::Get();
  // Lowered from the default of 60 seconds, so the limit strikes quickly and well inside the 15
  // seconds that SendAndWait is given.
  s.stallLimit = 300ms;
  GameSettings::Set(s);

  CallbackLog log;
  const auto start = std::chrono::steady_clock::now();
  auto handle = SendAndWait(kTime, &log, 15s);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(handle->resultString(), "ERROR");
  EXPECT_EQ(log.calls, 1);
  EXPECT_EQ(log.text, "Error");
  // The lower bound shows that the limit ended the request and not an immediate error such as a
  // refused connection.
  EXPECT_GE(took, 300ms);
  EXPECT_LT(took, 10s);  // the server would have held the reply for 30 s
}

TEST_F(WebRequestTransport, TheSaltIsNeverLogged) {
  GameSettings s = GameSettings::Get();
  s.signingSalt = "Qz9!secret-salt-X";
  GameSettings::Set(s);
  DeadPort dead;
  UseServer(dead.url());
  SendAndWait(kTime);
  // Without this check the two below would also pass on an empty log.
  EXPECT_TRUE(LoggedAny("crc="));  // the body went to the log
  EXPECT_FALSE(LoggedAny("Qz9!secret-salt-X"));
  // Form values are written percent-encoded, so the salt could also show up in that spelling.
  EXPECT_FALSE(LoggedAny(eng::net::percentEncode("Qz9!secret-salt-X")));
}

}  // namespace
}  // namespace sky::test
