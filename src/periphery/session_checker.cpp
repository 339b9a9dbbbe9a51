#include "periphery/session_checker.h"

#include <string>
#include <vector>

#include "core/unix_time.h"
#include "engine/store.h"
#include "periphery/statistics_collector.h"
#include "save/user_controller.h"

namespace sky {

// Subscribed for the run: the checker lives on the collector's object, which is never destroyed.
void SessionChecker::Awake() {
  UnixTime::OnPauseChanged().Add(eng::HandlerKey{this, "OnPause"}, [this](bool paused) { OnPause(paused); });
  UnixTime::OnServerTimeSync().Add(eng::HandlerKey{this, "OnServerTimeSync"}, [this] { OnServerTimeSync(); });
}

void SessionChecker::OnDestroy() {
  UnixTime::OnPauseChanged().RemoveOwner(this);
  UnixTime::OnServerTimeSync().RemoveOwner(this);
}

void SessionChecker::OnServerTimeSync() {
  const int start = eng::Prefs::GetInt(kStartKey, 0);
  // The stored values are read before the new session overwrites its start.
  if (start != 0) StartCoroutine(Report(start, eng::Prefs::GetInt(kEndKey, 0)), "Report");
  eng::Prefs::SetInt(kStartKey, static_cast<int>(UnixTime::CurrentTime()));
}

void SessionChecker::OnPause(bool paused) {
  if (paused) StoreEnd();
}

void SessionChecker::OnApplicationQuit() { StoreEnd(); }

void SessionChecker::StoreEnd() { eng::Prefs::SetInt(kEndKey, static_cast<int>(UnixTime::CurrentTime())); }

eng::Routine SessionChecker::Report(std::int32_t start, std::int32_t end) {
  const std::int64_t length = std::int64_t(end) - start;
  if (end == 0 || length < 1) co_return;
  // The level is the player's, known once an island scene holds the player state.
  while (!UserController::instance()) co_await eng::Wait(0.1);
  const std::string level = std::to_string(UserController::instance()->userLevel);
  StatisticsCollector::instance()->AddToStat(StatisticType::Session, static_cast<int>(length), {level, "sum"}, 1, true);
}

}  // namespace sky
