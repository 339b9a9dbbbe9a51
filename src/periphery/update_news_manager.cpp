/*
 * Finds this platform's newest release, hands its quest to the quest manager and decides whether
 * its news window opens. A check settles the release and its entry in "updates" first and sets the
 * members only then, so a failed lookup leaves the earlier update in place. Stored preferences
 * carry the count of showings and the next allowed day from run to run. The window follows later,
 * through a delayed call and a coroutine that waits for other windows to close.
 */
#include "periphery/update_news_manager.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "periphery/statistics_collector.h"
#include "periphery/update_news_window.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace sky {

namespace {
namespace json = boost::json;
constexpr std::int64_t kDaySeconds = 86400;

// A release time: an integer, or a text holding one.
std::optional<std::int64_t> releaseTime(const json::value& v) {
  if (v.is_int64()) return v.as_int64();
  if (v.is_uint64()) return static_cast<std::int64_t>(v.as_uint64());
  if (v.is_string()) return eng::json::parseInt64(std::string_view(v.as_string()));
  // A value of another kind, such as a fraction or null, ends here, and CheckMaxUpdate then gives
  // up the whole check.
  return std::nullopt;
}

const json::value* updateEntry(const std::string& id) {
  const json::value* updates = App::GetJsonData("updates");
  return updates ? eng::json::find(*updates, id) : nullptr;
}
}  // namespace

UpdateNewsManager* UpdateNewsManager::instance() {
  return eng::SceneInstance<UpdateNewsManager>::GetOrCreate("UpdateNewsManager");
}

void UpdateNewsManager::CheckMaxUpdate() {
  // A broken list skips the check: the player's state loads on without the news.
  const json::value* list = App::GetJsonData("updatelist");
  const json::value* releases = list ? eng::json::find(*list, StatisticsCollector::GetPlatform()) : nullptr;
  if (!releases || !releases->is_object()) {
    eng::log::error(std::string("UpdateNewsManager: no updatelist for ") + StatisticsCollector::GetPlatform() +
                    "; the update check is skipped");
    return;
  }
  // Both start from the last check's result, so a repeated check cannot go back to an older
  // release.
  std::int64_t newest = maxTime;
  std::string newestId = updateId;
  for (const auto& [id, time] : releases->as_object()) {
    const auto t = releaseTime(time);
    if (!t) {
      eng::log::error("UpdateNewsManager: the release time of update " + std::string(id) +
                      " is no integer; the update check is skipped");
      return;
    }
    if (*t > newest) newest = *t;
  }
  // The id is found in a second pass, once the newest time is known. Of two updates with the same
  // time the later one in the list wins; if none has it, the id of the earlier check stays.
  for (const auto& [id, time] : releases->as_object())
    if (releaseTime(time) == newest) newestId = std::string(id);
  const json::value* entry = updateEntry(newestId);
  if (!entry) {
    eng::log::error("UpdateNewsManager: update " + newestId + " has no entry in updates; the update check is skipped");
    return;
  }
  maxTime = newest;
  updateId = newestId;
  updateQuestId = eng::json::getString(*entry, "quests");
  SendUpdateQuestToQuestManager();

  const std::int64_t now = UnixTime::CurrentTime();
  const int openCount = eng::Prefs::GetInt(kOpenCountKey, 0);
  // The first showing sets the count to 1; the two later ones raise it to 2 and 3, and at 3 this
  // branch stays closed until a newer release sets it back to 1.
  if (openCount == 1 || openCount == 2) {
    if (now < eng::Prefs::GetInt(kOnceAtDayKey, 0)) return;
    eng::Prefs::SetInt(kOpenCountKey, openCount + 1);
    ScheduleNews();
  }
  const UserController* player = UserController::instance();
  if (eng::Prefs::GetInt(kLastTimeKey, 0) >= maxTime || !player || player->userLevel < kLevel ||
      App::InFriendWorld() || eng::SceneManager::ActiveSceneName() != "81")
    return;
  eng::Prefs::SetInt(kLastTimeKey, static_cast<int>(maxTime));
  eng::Prefs::SetInt(kOpenCountKey, 1);
  ScheduleNews();
}

void UpdateNewsManager::SendUpdateQuestToQuestManager() {
  if (updateQuestId.empty()) {
    eng::log::warning("No parent quest in gameJson/updates/updateId/quests");
    return;
  }
  if (eng::Prefs::GetString(kQuestKey) == updateQuestId) return;
  // Parsed before the id is stored: a text that is no number is not remembered, and the next check
  // meets it again.
  const auto quest = eng::json::parseInt64(updateQuestId);
  if (!quest) {
    eng::log::error("UpdateNewsManager: the quest \"" + eng::log::cut(updateQuestId) + "\" of update " + updateId +
                    " is no quest id");
    return;
  }
  eng::Prefs::SetString(kQuestKey, updateQuestId);
  if (QuestManager* quests = QuestManager::instance()) quests->NewUpdateQuestComing(static_cast<int>(*quest));
}

void UpdateNewsManager::ScheduleNews() {
  const std::int64_t now = UnixTime::CurrentTime();
  // The next UTC midnight: at 200000 the day began at 172800, so the key becomes 259200. It is
  // written when the news is scheduled, not when the window opens.
  eng::Prefs::SetInt(kOnceAtDayKey, static_cast<int>(now - now % kDaySeconds + kDaySeconds));
  Invoke("OpenWindow", kOpenDelay, [this] { OpenWindow(); });
}

void UpdateNewsManager::OpenWindow() {
  const json::value* entry = updateEntry(updateId);
  if (!entry) return;
  if (const json::value* show = eng::json::find(*entry, "showWindow"); show && eng::json::asString(*show) == "0") return;
  StartCoroutine(Open(), "Open");
}

eng::Routine UpdateNewsManager::Open() {
  while (!window_services::NoWindowOpen()) co_await eng::Wait(0.5);
  WindowManager* wm = WindowManager::instance();
  UpdateNewsWindow* window = wm ? wm->GetTyped<UpdateNewsWindow>(UpdateNewsWindow::kTemplateName) : nullptr;
  // Looked up again after the wait, which has no time limit, instead of holding a pointer across
  // it.
  const json::value* entry = updateEntry(updateId);
  if (!window || !entry) co_return;
  window->gameObject()->SetActive(true);
  window->Initialize(*entry, updateId);
}

}  // namespace sky
