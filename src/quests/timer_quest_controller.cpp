/*
 * Keeps the seconds left for open timed quests and expires those that run out. The constructor
 * subscribes to the tick, the clock sync and the manager's quest events, then loads the quests
 * already open. questsLeftTime is the state they share: AddQuestTimer fills it, Tick counts it
 * down, a sync recomputes it from the configured ends, and completion removes the entry. The
 * readers of the configuration throw on a broken record; loading, the sync and the quest-added
 * handler catch and log that, while the public calls IsQuestValid, AddQuestTimer and OpenQuest
 * pass it on to their caller.
 */
#include "quests/timer_quest_controller.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/app.h"
#include "core/timer.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "quests/quest_item_data.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "ui/top_panel.h"

namespace sky {
namespace json = boost::json;

namespace {

// Asked, never made: a clock made here would start its own server requests.
std::int64_t ServerNow() {
  const UnixTime* clock = eng::SceneInstance<UnixTime>::Get();
  // Without a clock the time reads as 0, which is not after any positive start, so IsQuestValid
  // then answers false for such windows.
  return clock ? clock->GetNowTime() : 0;
}

// A member read as a whole number through its plain text; none when it is missing or no number.
std::optional<std::int64_t> WholeMember(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (!v || v->is_null()) return std::nullopt;
  return eng::json::parseInt64(eng::json::asString(*v));
}

std::runtime_error TimedQuestError(const std::string& qId, const std::string& what) {
  return std::runtime_error("timed quest " + qId + ": " + what);
}

}  // namespace

// The handlers capture this, so OnDestroy has to remove them before the object goes. The
// configuration is fetched first because LoadTimerQuests, called at the end, reads it.
TimerQuestController::TimerQuestController(QuestManager* manager) : questManager(manager) {
  data = App::GetJsonData("quests");
  tickToken_ = Timer::OnTick().Add([this] { Tick(); });
  syncToken_ = UnixTime::OnServerTimeSync().Add([this] { OnServerTimeSync(); });
  if (questManager) {
    completeToken_ = questManager->QuestCompleteEvent.Add(
        [this](QuestManager*, const QuestEventArgs& args) { OnQuestComplete(args); });
    addToken_ =
        questManager->QuestAddEventEvent.Add([this](QuestManager*, const QuestEventArgs& args) { OnQuestAdd(args); });
  }
  LoadTimerQuests();
}

TimerQuestController::~TimerQuestController() { OnDestroy(); }

// May run twice, by an explicit call and again from the destructor: the tokens are zeroed, so the
// second run does nothing. questManager is a bare pointer and must still be alive here while its
// tokens are set.
void TimerQuestController::OnDestroy() {
  if (tickToken_) Timer::OnTick().Remove(tickToken_);
  if (syncToken_) UnixTime::OnServerTimeSync().Remove(syncToken_);
  if (questManager && completeToken_) questManager->QuestCompleteEvent.Remove(completeToken_);
  if (questManager && addToken_) questManager->QuestAddEventEvent.Remove(addToken_);
  tickToken_ = syncToken_ = completeToken_ = addToken_ = 0;
}

// Returns a reference into the shared configuration, not a copy. Callers need no null check: a
// missing quest, or one that is not an object, throws.
const json::object& TimerQuestController::QuestRecord(const std::string& qId) const {
  const json::value* quest = data ? eng::json::find(*data, qId) : nullptr;
  if (!quest || !quest->is_object()) throw TimedQuestError(qId, "not configured");
  return quest->get_object();
}

// Does not throw for an unknown quest, unlike the other readers, so the loader and the add handler
// can ask about whatever id they get.
bool TimerQuestController::IsSpecial(const std::string& qId) const {
  const json::value* type = data ? eng::json::path(*data, {qId, "type"}) : nullptr;
  if (!type) return false;
  const std::optional<std::int64_t> t = eng::json::parseInt64(eng::json::asString(*type));
  return t && (*t == int(QuestType::TIMER) || *t == int(QuestType::TARGET));
}

TimerQuestController::TimeWindow TimerQuestController::ReadWindow(const std::string& qId) const {
  const json::object& quest = QuestRecord(qId);
  std::optional<std::int64_t> start = WholeMember(quest, "tstartAndroid"), end = WholeMember(quest, "tendAndroid");
  // The two pairs are not mixed: with "tstartAndroid" 100, no "tendAndroid", "bTime" 50 and
  // "eTime" 200, the window is 50 to 200. QuestEnd looks at the end alone.
  if (!start || !end) {
    start = WholeMember(quest, "bTime");
    end = WholeMember(quest, "eTime");
  }
  if (!start || !end) throw TimedQuestError(qId, "its time window cannot be read");
  return {*start, *end};
}

std::optional<std::int64_t> TimerQuestController::QuestEnd(const json::value& quest) {
  if (!quest.is_object()) return std::nullopt;
  std::optional<std::int64_t> end = WholeMember(quest.get_object(), "tendAndroid");
  if (!end) end = WholeMember(quest.get_object(), "eTime");
  return end;
}

std::int64_t TimerQuestController::ReadEnd(const std::string& qId) const {
  // Called for its check, not its result: it throws when the configuration or the quest is
  // missing, which makes both dereferences on the next line valid.
  QuestRecord(qId);
  const std::optional<std::int64_t> end = QuestEnd(*eng::json::find(*data, qId));
  if (!end) throw TimedQuestError(qId, "its end cannot be read");
  return *end;
}

bool TimerQuestController::IsQuestValid(const std::string& qId) const {
  const json::object& quest = QuestRecord(qId);
  const json::value* parent = quest.if_contains("parent");
  if (!parent) throw TimedQuestError(qId, "it has no \"parent\"");
  // A null "parent" means the same as "0", a root quest. A record with no "parent" member at all
  // is an error and throws.
  const std::string parentId = parent->is_null() ? "0" : eng::json::asString(*parent);
  if (parentId != "0") {
    // The parent is looked up in the saved data because CompleteQuest takes expired quests out of
    // openQuests. A finish other than 0 counts as finished, and so does questEndByTime.
    const UserController* uc = UserController::instance();
    const std::string* saved = uc ? uc->questData.Find(parentId) : nullptr;
    const std::optional<QuestItemData> record = saved ? QuestItemData::FromSavedText(*saved) : std::nullopt;
    if (!record || record->finish == 0) return false;
  }
  const TimeWindow window = ReadWindow(qId);
  const std::int64_t now = ServerNow();
  // Both ends are excluded: for a window from 100 to 200 the quest is valid at 101 and 199, but
  // not at 100 or 200.
  const bool valid = window.start < now && now < window.end;
  eng::log::info(qId + "____" + (valid ? "True" : "False"));
  return valid;
}

void TimerQuestController::AddQuestTimer(const std::string& qId) {
  // Read before the validity test, so an unreadable end throws and does not pass as a skipped
  // quest. With an end of 5000 and a clock at 4400 the countdown starts at 600.
  const std::int64_t end = ReadEnd(qId);
  if (!IsQuestValid(qId)) {
    eng::log::error("Quest skip");
    return;
  }
  questsLeftTime[qId] = int(std::clamp<std::int64_t>(end - ServerNow(), INT32_MIN, INT32_MAX));
}

void TimerQuestController::LoadTimerQuests() {
  if (!questManager) return;
  // The ids are copied first because CompleteQuest removes entries from openQuests, which must not
  // change while it is being walked.
  std::vector<std::string> open;
  for (const auto& [id, record] : questManager->openQuests) open.push_back(id);
  // One try surrounds the whole loop: the first broken record ends the loading, and the ids after
  // it get no countdown here.
  try {
    for (const std::string& id : open) {
      if (!IsSpecial(id)) continue;
      if (IsQuestValid(id))
        AddQuestTimer(id);
      else
        CompleteQuest(id);
    }
  } catch (const std::exception& e) {
    eng::log::error(std::string("TimerQuestController: loading the countdowns stopped: ") + e.what());
  }
}

// Without a user controller the level counts as too low, so OpenQuest opens nothing. A level equal
// to the needed one is enough.
bool TimerQuestController::IsLevelToLow(const std::string& qId) const {
  const json::value* level = QuestRecord(qId).if_contains("level");
  const std::optional<std::int64_t> needed = level ? eng::json::parseInt64(eng::json::asString(*level)) : std::nullopt;
  if (!needed) throw TimedQuestError(qId, "it has no level");
  const UserController* uc = UserController::instance();
  return !uc || uc->userLevel < *needed;
}

void TimerQuestController::OpenQuest(const std::string& qId) {
  if (IsLevelToLow(qId)) return;
  AddQuestTimer(qId);
  CreateQuestInManager(qId);
}

void TimerQuestController::CreateQuestInManager(const std::string& qId) {
  const json::object& quest = QuestRecord(qId);
  const json::value* id = quest.if_contains("ID");
  if (!id) throw TimedQuestError(qId, "it has no \"ID\"");
  const json::value* missions = quest.if_contains("missions");
  std::map<int, int> counts;
  // Missions are counted from 1: three missions give {1: 0, 2: 0, 3: 0}, no progress yet. The keys
  // come from the number of missions, not from their names in the configuration.
  if (missions && missions->is_object())
    for (int n = 1; n <= int(missions->get_object().size()); ++n) counts[n] = 0;
  const QuestItemData record(0, std::move(counts));
  const std::string key = eng::json::asString(*id);
  // Stored under the text of the record's own "ID", in the open quests and in the saved data
  // alike, so that both hold the same new record.
  questManager->openQuests.Set(key, record);
  if (UserController* uc = UserController::instance()) uc->questData.Set(key, record.ToJson());
}

// Closes the quest as expired and raises no event itself. The record pointer leads into
// openQuests, so it is written to the saved data before Remove; the panel comes last and gets the
// list without this quest. A quest that is not open is left alone.
void TimerQuestController::CompleteQuest(const std::string& qId) {
  QuestItemData* record = questManager ? questManager->openQuests.Find(qId) : nullptr;
  if (!record) return;
  record->finish = questEndByTime;
  if (UserController* uc = UserController::instance()) uc->questData.Set(qId, record->ToJson());
  questManager->openQuests.Remove(qId);
  if (TopPanel* panel = TopPanel::instance()) panel->UpdateQuestScroll(questManager->openQuests);
}

void TimerQuestController::Tick() {
  // Walks a copy because the body erases from the real map; id belongs to the copy and stays valid
  // after the erase. A count of 2 becomes 1, then 0, and the third tick expires the quest.
  for (const auto& [id, left] : std::map(questsLeftTime)) {
    if (left < 1) {
      questsLeftTime.erase(id);
      CompleteQuest(id);
    } else {
      questsLeftTime[id] = left - 1;
    }
  }
}

void TimerQuestController::OnServerTimeSync() {
  const std::int64_t now = ServerNow();
  // Changes values but no keys, so the map can be walked directly. An end of 100 with the clock at
  // 130 gives -30, which the next Tick expires. The try is inside the loop, so one unreadable end
  // does not stop the others.
  for (auto& [id, left] : questsLeftTime) {
    try {
      left = int(std::clamp<std::int64_t>(ReadEnd(id) - now, INT32_MIN, INT32_MAX));
    } catch (const std::exception& e) {
      eng::log::error(std::string("TimerQuestController: ") + e.what() + "; its countdown goes on by ticks");
    }
  }
}

// Erasing an id that has no countdown does nothing, so quests of other types need no test here.
void TimerQuestController::OnQuestComplete(const QuestEventArgs& args) { questsLeftTime.erase(args.QuestID); }

void TimerQuestController::OnQuestAdd(const QuestEventArgs& args) {
  // The exception is stopped here so that it does not travel through the event into the code that
  // added the quest.
  try {
    if (IsSpecial(args.QuestID)) AddQuestTimer(args.QuestID);
  } catch (const std::exception& e) {
    eng::log::error(std::string("TimerQuestController: ") + e.what());
  }
}

}  // namespace sky
