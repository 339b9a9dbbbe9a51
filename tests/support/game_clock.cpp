#include "support/game_clock.h"

#include <chrono>
#include <thread>

#include "core/web_request_post.h"
#include "engine/engine.h"
#include "engine/net/http.h"
#include "engine/time.h"

namespace sky::test {

bool AwaitReplies() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (WebRequestPost::InFlight() > 0 || eng::net::HttpClient::shared().pendingCount() > 0) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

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
  const double end = eng::Time::time() + seconds - 1e-9;
  while (eng::Time::time() < end && GameFrame()) {
  }
}

bool RunGameUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& each) {
  const double end = eng::Time::time() + seconds;
  while (!done()) {
    if (eng::Time::time() > end || !GameFrame()) return false;
    if (each) each();
  }
  return true;
}

}  // namespace sky::test
