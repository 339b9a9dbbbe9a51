/*
 * Steps the engine in fixed frames and holds game time still, in real time, while requests are
 * pending. The run functions all go through GameFrame(), which calls AwaitReplies() before each
 * step, and they stop early when a reply fails to come.
 */
#include "support/game_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/web_request_post.h"
#include "engine/engine.h"
#include "engine/net/http.h"
#include "engine/time.h"
#include "support/engine_fixture.h"

namespace sky::test {

namespace {
constexpr auto kReplyWait = std::chrono::minutes(2);

// Text for the failure message; the fallback covers a request counted as in flight that has no
// unfinished result to name.
std::string Pending() {
  std::string names;
  for (int id = 0; id < static_cast<int>(WebRequestPost::ResultCount()); ++id)
    if (const WebRequestResultPtr r = WebRequestPost::GetResult(id); r && !r->finish())
      names += (names.empty() ? "" : ", ") + SentRoute(id);
  if (const std::size_t downloads = eng::net::HttpClient::shared().pendingCount())
    names += (names.empty() ? "" : ", ") + std::to_string(downloads) + " engine download(s)";
  return names.empty() ? "nothing named" : names;
}
}  // namespace

bool AwaitReplies() {
  const auto end = std::chrono::steady_clock::now() + kReplyWait;
  while (WebRequestPost::InFlight() > 0 || eng::net::HttpClient::shared().pendingCount() > 0) {
    if (std::chrono::steady_clock::now() > end) {
      ADD_FAILURE() << "no reply came in two minutes; still pending: " << Pending();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// The frame is stepped even after a failed wait; the false result is what ends the callers' loops.
bool GameFrame() {
  const bool answered = AwaitReplies();
  eng::Engine::Step(kGameFrame);
  return answered;
}

void RunGameFrames(int frames) {
  for (int i = 0; i < frames && GameFrame(); ++i) {
  }
}

void RunGameSeconds(double seconds) {
  // The small margin absorbs rounding: if sixty steps of 1/60 add up to slightly under 1.0, one
  // second does not cost a 61st frame.
  const double end = eng::Time::time() + seconds - 1e-9;
  while (eng::Time::time() < end && GameFrame()) {
  }
}

bool RunGameUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& each) {
  const double end = eng::Time::time() + seconds;
  // A condition that already holds costs no frame, and it is tested again after each callback,
  // before the time limit.
  while (!done()) {
    if (eng::Time::time() > end || !GameFrame()) return false;
    if (each) each();
  }
  return true;
}

}  // namespace sky::test
