/*
 * Counts player actions towards quests and opens, completes and saves those quests. A report is
 * looked up by controller and event in the quest index, raises the mission counts of matching open
 * quests, and hands the changed ids to the completion check. Completing a quest starts its reward
 * window, records its finish time and opens its children, so one report can run through a whole
 * chain. Two stores are kept in step: openQuests holds running quests, while the user controller's
 * questData also holds finished ones and is what tells whether a quest was ever opened.
 * Configuration errors travel as exceptions and mostly end in a log line that stops the current
 * pass. The quest index and the save have to be loaded before reports can count.
 */
#include "quests/quest_manager.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <stdexcept>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "offers/sales_manager.h"
#include "periphery/update_news_manager.h"
#include "quests/daily_quest_manager.h"
#include "quests/quest_reward_window.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "ui/top_panel.h"
#include "ui/window_manager.h"
#include "world/world_manager.h"

namespace sky {
namespace json = boost::json;

namespace {

// The configuration is trusted: a member every quest carries that is missing stops the operation.
struct ConfigError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Only an absent key throws. A member that is present but null is returned, so callers that allow
// null test for it themselves. The reference points into the configuration document.
const json::value& Member(const json::object& o, std::string_view key, std::string_view questId) {
  const json::value* v = o.if_contains(key);
  if (!v) throw ConfigError("quest " + std::string(questId) + " has no \"" + std::string(key) + "\"");
  return *v;
}

// The caller composes the text for WHAT even when nothing fails, which suits opening and
// completing but not the loops that run for each report.
const json::object& ObjectOf(const json::value& v, std::string_view what) {
  if (!v.is_object()) throw ConfigError(std::string(what) + " is not an object");
  return v.get_object();
}

// The same, the message WHAT OF QUEST ID built only when it is needed: these run for every mission
// of every report.
const json::object& ObjectOf(const json::value& v, std::string_view what, std::string_view id) {
  if (!v.is_object()) throw ConfigError(std::string(what) + " of quest " + std::string(id) + " is not an object");
  return v.get_object();
}

// The plain text of a value: a number's digits, a text itself, "" for null.
std::string PlainText(const json::value& v) { return v.is_null() ? std::string() : eng::json::asString(v); }

// A numeric value read through its plain text.
int NumberOf(const json::value& v, std::string_view what) {
  // Going through the plain text lets a number written as text count too: "5" gives 5 just as 5
  // does.
  const std::optional<std::int64_t> n = eng::json::parseInt64(PlainText(v));
  if (!n) throw ConfigError(std::string(what) + " is not a whole number: " + eng::json::serialize(v));
  return int(*n);
}

int NumberOf(const json::value& v, std::string_view what, std::string_view id) {
  if (v.is_int64()) return int(v.get_int64());  // its plain text is its digits
  const std::optional<std::int64_t> n = eng::json::parseInt64(PlainText(v));
  if (!n)
    throw ConfigError(std::string(what) + " of quest " + std::string(id) + " is not a whole number: " +
                      eng::json::serialize(v));
  return int(*n);
}

// Whether V's plain text is TEXT, without making the text of a text.
bool PlainTextIs(const json::value& v, std::string_view text) {
  if (const json::string* str = v.if_string()) return std::string_view(*str) == text;
  return PlainText(v) == text;
}

// The scene's number for the "dream" lists: its name, "ZozudaIsland" counting as 196.
std::optional<std::int64_t> SceneNumber() {
  const std::string name = eng::SceneManager::ActiveSceneName();
  if (name == "ZozudaIsland") return 196;
  // A scene whose name is not a number gives no value, and then no quest is shown there by number.
  return eng::json::parseInt64(name);
}

// The scene list is fetched before the scene is looked at, so a quest without "dream" throws even
// in a scene that has no number.
bool InDream(const json::object& quest, std::string_view questId) {
  const json::value& dream = Member(quest, "dream", questId);
  const std::optional<std::int64_t> scene = SceneNumber();
  if (!scene || !dream.is_array()) return false;
  for (const json::value& v : dream.get_array()) {
    // An entry may be a number or a text: in scene 196 both 196 and "196" match. An entry that is
    // neither is passed over rather than reported.
    const std::optional<std::int64_t> n =
        v.is_number() ? std::optional<std::int64_t>(eng::json::asInt64(v)) : eng::json::parseInt64(PlainText(v));
    if (n && *n == *scene) return true;
  }
  return false;
}

// A quest with missions has a "missions" object with at least one member.
bool HasMissions(const json::value& missions) { return missions.is_object() && !missions.get_object().empty(); }

// An empty result lets callers choose: a quest id that is no number is merely not marked as new,
// while a mission name that is no number is an error.
std::optional<int> IdNumber(std::string_view id) {
  const std::optional<std::int64_t> n = eng::json::parseInt64(id);
  return n ? std::optional<int>(int(*n)) : std::nullopt;
}

std::int64_t Now() {
  UnixTime* clock = UnixTime::instance();
  return clock ? clock->GetNowTime() : 0;
}

bool WindowsOpen() {
  // Without a window manager nothing counts as open, so a routine waiting for the windows to close
  // goes on at once.
  WindowManager* wm = WindowManager::instance();
  return wm && !wm->openWindows.empty();
}

// Runs F and turns a standard exception into a log line. Nothing is rolled back: what F did before
// the throw stays done, and the rest of F, including the remaining quests of a loop, is skipped
// until the next call.
template <class F>
void Guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    eng::log::error(std::string("QuestManager: ") + what + ": " + e.what());
  }
}

}  // namespace

QuestManager* QuestManager::instance() { return eng::SceneInstance<QuestManager>::GetOrCreate("QuestManager"); }

bool QuestManager::IsQuestOpen(std::string_view id) {
  // Asks for an existing manager instead of using instance(), so a mere question does not create
  // one. With no manager, no quest is open.
  const QuestManager* q = eng::SceneInstance<QuestManager>::Get();
  return q && q->openQuests.ContainsKey(id);
}

eng::Event<QuestManager*, const QuestEventArgs&>& QuestManager::QuestCompleteAction() {
  // One event shared by all managers, built on first use. It outlives a scene's manager, so a
  // handler added here stays until it is removed.
  static eng::Event<QuestManager*, const QuestEventArgs&> e;
  return e;
}

void QuestManager::VisitFields(eng::FieldVisitor& v) { v.Field("needOpenQuest", needOpenQuest); }

// ---- The action feed ----

void QuestManager::Report(const std::string& controller, const std::string& event, const std::string& fId, int count,
                          double delay) {
  // The oldest report leaves before the new one enters, so the feed stays within kReportedKept
  // entries.
  if (reported.size() >= kReportedKept) reported.pop_front();
  reported.push_back({controller, event, fId, count, delay});
}

void QuestManager::CheckAction(const std::string& controller, const std::string& event, const std::string& fId,
                               double delay) {
  Report(controller, event, fId, 1, delay);
  // The daily quests hear of the action at once with a count of 1; the delay and the
  // sleeping-object test below apply only to the ordinary quests.
  DailyQuestManager::instance()->CheckAction(controller, event, fId, 1);
  // A report made while the engine's object is asleep (a scene being torn down) counts for no quest.
  if (gameObject() && gameObject()->activeInHierarchy())
    StartCoroutine(CheckActionCoro(controller, event, fId, delay), "CheckActionCoro");
}

// The texts are taken by value because the routine goes on after its caller has returned, when
// references to the caller's strings could be dangling.
eng::Routine QuestManager::CheckActionCoro(std::string controller, std::string event, std::string fId, double delay) {
  co_await eng::Wait(delay);
  // The scene and the open quests are read now, after the wait. A quest opened during the delay
  // can still count the report, and one completed meanwhile does not.
  CountDelayed(controller, event, fId);
}

// The type of the fourth argument picks the overload: 0.5 is a delay, 1 is a count. This one has
// finished counting, and any completion that follows, by the time it returns.
void QuestManager::CheckAction(const std::string& controller, const std::string& event, const std::string& fId,
                               int count) {
  Report(controller, event, fId, count, 0);
  DailyQuestManager::instance()->CheckAction(controller, event, fId, count);
  CountNow(controller, event, fId, count);
}

// The index is nested as controller, then event, then a list of quest ids. A step that is missing
// gives null, which means that no quest listens to this pair.
const json::array* QuestManager::IndexedQuests(const std::string& controller, const std::string& event) const {
  const json::value* byEvent = questsData ? eng::json::find(*questsData, controller) : nullptr;
  const json::value* list = byEvent ? eng::json::find(*byEvent, event) : nullptr;
  return list ? list->if_array() : nullptr;
}

// Adds in 64 bits so the sum cannot wrap, then keeps the count from falling or passing the int
// limit: 5 and 3 give 8, 5 and -2 stay at 5, and 2147483647 and 1 stay at 2147483647.
int QuestManager::AddCount(int count, int more) {
  const std::int64_t sum = std::int64_t(count) + more;
  return sum > INT32_MAX ? INT32_MAX : sum < count ? count : int(sum);
}

// Copies the open record into the save data. A quest that is no longer open is left alone, so a
// finished record is not overwritten from here.
void QuestManager::SaveRecord(const std::string& qId) {
  UserController* uc = UserController::instance();
  const QuestItemData* record = openQuests.Find(qId);
  if (uc && record) uc->questData.Set(qId, record->ToJson());
}

namespace {

// TEXT as a number when it is a number's JSON text (its digits, no sign of "+", no leading zero).
std::optional<std::int64_t> CanonicalNumber(const std::string& text) {
  const std::optional<std::int64_t> n = eng::json::parseInt64(text);
  return n && std::to_string(*n) == text ? n : std::nullopt;
}

// Whether V's JSON text is TEXT (NUMBER: TEXT read by CanonicalNumber); whole numbers are compared
// without writing their text.
bool JsonTextIs(const json::value& v, const std::string& text, std::optional<std::int64_t> number) {
  if (v.is_int64()) return number && v.get_int64() == *number;
  // The sign is tested first because casting a negative number to unsigned would turn it into a
  // huge value that could match by accident.
  if (v.is_uint64()) return number && *number >= 0 && v.get_uint64() == std::uint64_t(*number);
  // A text keeps its quotes in JSON, so the text "12" does not match an fId of 12 here, while the
  // number 12 does. CountDelayed compares plain text and takes both.
  return eng::json::serialize(v) == text;
}

// The open quests that PAIR lists, in its order (a quest listed twice comes twice).
std::vector<std::string> Candidates(const json::array* listed, const OpenQuests& open) {
  // The ids are copied out before any counting, so the callers' loops do not walk the open quests
  // while their records change.
  std::vector<std::string> out;
  if (!listed) return out;
  for (const json::value& entry : *listed) {
    std::string id = PlainText(entry);
    if (open.ContainsKey(id)) out.push_back(std::move(id));
  }
  return out;
}

// The mission numbered N of a quest's "missions": a missing one is a configuration error.
const json::object& MissionAt(const json::object& missions, int n, std::string_view questId) {
  // Missions are keyed by the texts "1", "2" and so on, and the callers walk from 1 to the number
  // of members, so a gap in the numbering ends up here as an error.
  const json::value* mission = missions.if_contains(std::to_string(n));
  if (!mission) throw ConfigError("quest " + std::string(questId) + " has no mission " + std::to_string(n));
  // The description is composed on the failing path only; passing it to ObjectOf each time would
  // build a string for each mission of a report.
  if (!mission->is_object()) return ObjectOf(*mission, "mission " + std::to_string(n), questId);
  return mission->get_object();
}

// A quest's "missions": null or an empty list means none.
const json::object* MissionsOf(const json::object& quest, std::string_view questId) {
  const json::value& missions = Member(quest, "missions", questId);
  if (missions.is_null()) return nullptr;
  // An empty list stands in for an empty object. A list with members is not accepted and throws
  // below.
  if (const json::array* a = missions.if_array(); a && a->empty()) return nullptr;
  return &ObjectOf(missions, "the missions of quest " + std::string(questId));
}

}  // namespace

// The lenient way of counting, used for delayed reports: always adds 1, compares scenes and
// targets as plain text, and treats a mission without a target list as open to whatever fId comes.
// The strict way is CountNow.
void QuestManager::CountDelayed(const std::string& controller, const std::string& event, const std::string& fId) {
  const std::vector<std::string> candidates = Candidates(IndexedQuests(controller, event), openQuests);
  const std::string name = eng::SceneManager::ActiveSceneName();
  // Scenes are compared as text here, so a scene whose name is not a number can still match an
  // entry of "dream".
  const std::string scene = name == "ZozudaIsland" ? "196" : name;
  std::vector<std::string> changed;
  try {
    for (const std::string& id : candidates) {
      const json::object* quest = Quest(id);
      if (!quest) throw ConfigError("the open quest " + id + " is not configured");
      const json::value& dream = Member(*quest, "dream", id);
      bool shown = false;
      if (const json::array* scenes = dream.if_array())
        for (const json::value& s : *scenes) shown = shown || PlainText(s) == scene;
      if (!shown) continue;
      const json::object* missions = MissionsOf(*quest, id);
      const int n = missions ? int(missions->size()) : 0;
      bool counted = false;
      for (int k = 1; k <= n; ++k) {
        const json::object& mission = MissionAt(*missions, k, id);
        if (PlainText(Member(mission, "event", id)) != event) continue;
        const json::value* target = mission.if_contains("target");
        // Without a target list the mission counts the event whatever its fId. An empty list is
        // still a list and matches nothing.
        bool counts = !target || !target->is_array();
        if (!counts)
          for (const json::value& t : target->get_array())
            if (PlainText(t) == fId) {
              counts = true;
              break;
            }
        if (!counts) continue;
        QuestItemData* record = openQuests.Find(id);
        if (!record) break;
        // The index operator adds a mission the saved record lacks at 0, so one configured after
        // the quest was opened can be counted as well.
        int& count = record->missionAndCount[k];
        count = AddCount(count, 1);
        counted = true;
      }
      // Once a quest: the completion check reads all of its missions.
      if (counted) {
        SaveRecord(id);
        changed.push_back(id);
      }
    }
  } catch (const std::exception& e) {
    // What was counted stays; the quests are checked at the next report.
    eng::log::error("QuestManager: the report " + eng::log::cut(controller) + "-" + eng::log::cut(event) + " " +
                    eng::log::cut(fId) + " stopped: " + e.what());
    return;
  }
  // Checked after the whole loop, because completing a quest opens others and changes the open
  // quests. It also keeps quests opened by this report from counting it.
  CheckQuestComplete(changed);
}

// The strict way of counting, for reports that carry their own count. A scene list, a target list
// or a scene number that is malformed stops the report, where CountDelayed would let it pass.
void QuestManager::CountNow(const std::string& controller, const std::string& event, const std::string& fId,
                            int count) {
  const json::array* listed = IndexedQuests(controller, event);
  if (!listed) return;
  const std::vector<std::string> candidates = Candidates(listed, openQuests);
  // The scene and the number in fId are worked out once for the whole report, so the inner loops
  // can compare whole numbers without building texts.
  const std::optional<std::int64_t> scene = SceneNumber();
  const std::optional<std::int64_t> fNumber = CanonicalNumber(fId);
  std::vector<std::string> changed;
  try {
    for (const std::string& id : candidates) {
      const json::object* quest = Quest(id);
      if (!quest) throw ConfigError("the open quest " + id + " is not configured");
      const json::value& dream = Member(*quest, "dream", id);
      if (!dream.is_array()) throw ConfigError("the scenes of quest " + id + " are not a list");
      bool shown = false;
      // Once a scene has matched, the remaining entries are not read, and in a scene without a
      // number none are. A malformed entry therefore throws only if it is reached before a match.
      for (const json::value& s : dream.get_array())
        shown = shown || (scene && NumberOf(s, "a scene", id) == *scene);
      if (!shown) continue;
      const json::object* missions = MissionsOf(*quest, id);
      const int n = missions ? int(missions->size()) : 0;
      bool counted = false;
      for (int k = 1; k <= n; ++k) {
        const json::object& mission = MissionAt(*missions, k, id);
        if (!PlainTextIs(Member(mission, "event", id), event)) continue;
        const json::value& target = Member(mission, "target", id);
        if (!target.is_array()) throw ConfigError("mission " + std::to_string(k) + " of quest " + id + " has no target list");
        for (const json::value& t : target.get_array()) {
          if (!JsonTextIs(t, fId, fNumber)) continue;
          if (QuestItemData* record = openQuests.Find(id)) {
            int& c = record->missionAndCount[k];
            c = AddCount(c, count);
            counted = true;
          }
          // The first matching target ends the search, so a mission counts a report once: with
          // targets [7, 7], fId 7 and a count of 3, it gains 3 and not 6.
          break;
        }
      }
      // Once a quest: the completion check reads all of its missions.
      if (counted) {
        SaveRecord(id);
        changed.push_back(id);
      }
    }
  } catch (const std::exception& e) {
    // The collecting units' own line, so a log reads the same wherever the report came from.
    eng::log::error("No pair " + eng::log::cut(controller) + "-" + eng::log::cut(event) + " in quest.json (" +
                    e.what() + ")");
    return;
  }
  CheckQuestComplete(changed);
}

// ---- The configuration ----

const json::object* QuestManager::Quest(std::string_view id) const {
  // The index is brought up to date before the lookup, since byId_ holds positions in configured_
  // that a changed document makes stale. The result points into the document and is null for an id
  // that is not configured.
  Configuration();
  auto it = byId_.find(std::string(id));
  return it == byId_.end() ? nullptr : configured_[it->second].record;
}

const std::vector<QuestManager::Configured>& QuestManager::Configuration() const {
  const json::value* quests = App::GetJsonData("quests");
  const json::object* o = quests ? quests->if_object() : nullptr;
  // The index holds on while the document is the same; a new one (another scene's, a test's) is read again.
  const json::value* first = o && !o->empty() ? &o->begin()->value() : nullptr;
  // Comparing the address of the first value and the number of members is cheap enough for each
  // lookup. An empty or absent document gives null and 0.
  if (first == indexed_ && (o ? o->size() : 0) == indexedSize_) return configured_;
  indexed_ = first;
  indexedSize_ = o ? o->size() : 0;
  // A rebuild empties all three containers together, as the positions in byId_ and children_ mean
  // nothing without configured_. References and positions a caller took earlier are lost, which is
  // why the loops that open quests work on copies.
  configured_.clear();
  byId_.clear();
  children_.clear();
  if (!o) return configured_;
  configured_.reserve(o->size());
  for (const auto& [key, v] : *o) {
    const json::object* record = v.if_object();
    const json::value* id = record ? record->if_contains("ID") : nullptr;
    if (!id) {
      eng::log::error("QuestManager: quest " + std::string(key) + " has no \"ID\"; it is left out");
      continue;
    }
    const json::value* parent = record->if_contains("parent");
    // A quest without a parent, or with a null one, is filed under the empty text.
    Configured c{PlainText(*id), parent ? PlainText(*parent) : std::string(), record};
    // The size before the push is the position the new entry will get, so both indexes are filled
    // first. When two quests share an id, lookups by id keep the first, while the child lists hold
    // both.
    byId_.emplace(c.id, configured_.size());
    children_[c.parent].push_back(configured_.size());
    configured_.push_back(std::move(c));
  }
  return configured_;
}

// An update is offered when its record's "social" object has a member for the network this build
// runs on. An unknown update or a record without "social" gives false, whereas a quest without
// "update" throws.
bool QuestManager::UpdateOffered(const json::object& quest, const std::string& questId) {
  const std::string update = PlainText(Member(quest, "update", questId));
  updatesData = App::GetJsonData("updates");
  const json::value* record = updatesData ? eng::json::find(*updatesData, update) : nullptr;
  const json::value* social = record ? eng::json::find(*record, "social") : nullptr;
  return social && social->is_object() && social->get_object().contains(App::SOCIAL);
}

// Both 1 and "1" mark a quest as for developers only. An unknown quest or a null mark does not.
bool QuestManager::IsOnlyForDev(const std::string& key) const {
  const json::object* quest = Quest(key);
  const json::value* dev = quest ? quest->if_contains("onlyForDev") : nullptr;
  return dev && !dev->is_null() && PlainText(*dev) == "1";
}

// Sets the index that IndexedQuests reads. While it is null, reports still reach the feed and the
// daily quests but count for nothing else.
void QuestManager::ReadQuestsControllers() { questsData = App::GetJsonData("questsIndex"); }

// ---- Loading ----

void QuestManager::CheckUpdatesInSave() {
  UserController* uc = UserController::instance();
  if (!uc) return;
  const json::value* list = eng::json::find(uc->userJsonFile(), "newUpdateQuests");
  if (!list) return;
  if (!list->is_array()) throw std::runtime_error("\"newUpdateQuests\" is not a list");
  // The ids are gathered aside first, so a bad element throws before newUpdateQuestsID has been
  // touched. Both 5 and "5" are accepted.
  std::vector<int> next;
  for (const auto& e : list->get_array()) {
    std::optional<std::int64_t> i;
    if (e.is_int64())
      i = e.get_int64();
    else if (e.is_string())
      i = eng::json::parseInt64(e.get_string());
    if (!i) throw std::runtime_error("an element of \"newUpdateQuests\" is not an integer");
    next.push_back(static_cast<int>(*i));
  }
  newUpdateQuestsID.insert(newUpdateQuestsID.end(), next.begin(), next.end());
}

void QuestManager::LoadQuests() {
  // First: a broken "quests" stops the rest, and the unpaid rewards must not go with it.
  LoadKeptRewards();
  data = App::GetJsonData("quests");
  updatesData = App::GetJsonData("updates");
  openQuests.Clear();
  // Collects the saved ids for checkQuest, including finished and unreadable ones. Quests opened
  // later in the session are not added.
  loadedQuestIds_.clear();
  UserController* uc = UserController::instance();
  if (!uc) return;
  const json::value* saved = eng::json::find(uc->userJsonFile(), "quests");
  // Null or nothing means a player without quests. Another kind of value throws here, before a
  // record has been taken over.
  if (saved && !saved->is_null() && !saved->is_object()) throw std::runtime_error("\"quests\" is not an object");
  if (saved && saved->is_object()) {
    for (const auto& [key, value] : saved->get_object()) {
      const std::string id(key);
      loadedQuestIds_.insert(id);
      const std::optional<QuestItemData> record = QuestItemData::FromSaved(value);
      if (!record) {
        // A text is kept as its bare content and other values as their JSON text. The id still
        // enters questData, so the quest counts as already opened and is not started afresh over
        // the old record.
        const std::string kept = value.is_string() ? std::string(value.get_string()) : eng::json::serialize(value);
        eng::log::error("QuestManager: the saved record of quest " + id + " cannot be read; it is kept as it was: " + kept);
        uc->questData.Set(id, kept);
        continue;
      }
      uc->questData.Set(id, record->ToJson());
      // A finish time above 0 means the quest is done: it stays in questData, where it blocks a
      // second opening, but does not become an open quest.
      if (record->finish > 0) continue;
      const json::object* quest = Quest(id);
      if (!quest) continue;  // no longer configured: it stays in the save
      // Disabled and developer quests keep their progress in the save but do not run, so they can
      // go on once they are allowed again.
      if (PlainText(Member(*quest, "enable", id)) == "0" || IsOnlyForDev(id)) continue;
      openQuests.Set(id, *record);
    }
  }
  // Has to follow the loop above, because it decides by what is in questData and openQuests. Run
  // earlier, it would take saved quests for new ones.
  CheckForNewUpdateQuest();
  std::vector<std::string> open;
  for (const auto& [id, record] : openQuests) open.push_back(id);
  if (gameObject()->activeInHierarchy()) StartCoroutine(WaitCheckQuest(std::move(open)), "WaitCheckQuest");
}

void QuestManager::CheckForNewUpdateQuest() {
  UserController* uc = UserController::instance();
  if (!uc) return;
  // Quests an update added under quests the player had already finished.
  for (std::size_t i = 0; i < Configuration().size(); ++i) {
    // A quest is picked when it has no record, its parent has one and the parent is not open. With
    // quest 10 finished and a new quest 11 under it, the children of 10 are opened now, as its
    // completion will not come again.
    const Configured& c = configured_[i];
    if (uc->questData.ContainsKey(c.id) || !uc->questData.ContainsKey(c.parent) || openQuests.ContainsKey(c.parent))
      continue;
    // A copy is passed because c refers into configured_, and a rebuild during the call would
    // leave the reference dangling.
    OpenChildQuests(std::string(c.parent));
  }
}

// Completes quests whose saved counts already meet their needs, without waiting for another
// report. Ids that are no longer open after the wait are skipped by the check.
eng::Routine QuestManager::WaitCheckQuest(std::vector<std::string> changedQuests) {
  co_await eng::Wait(5);
  CheckQuestComplete(changedQuests);
}

// ---- Rewards waiting for the reward window ----

std::uint64_t QuestManager::KeepReward(const std::string& id, bool daily, const std::map<int, int>& items) {
  // Each kept reward gets a fresh token, so two rewards for the same quest can be dropped
  // separately. Tokens are not saved; a loaded reward receives a new one.
  keptRewards.push_back({++nextRewardToken_, id, daily, items});
  return nextRewardToken_;
}

// A token that is not in the list removes nothing, so dropping the same reward twice does no harm.
void QuestManager::DropKeptReward(std::uint64_t token) {
  std::erase_if(keptRewards, [token](const KeptReward& k) { return k.token == token; });
}

std::optional<json::array> QuestManager::KeptRewardsSaveData() const {
  // No value says that the rewards have not been read yet, which differs from an empty list. A
  // caller that took it for an empty list would wipe the unpaid rewards from the save.
  if (!keptRewardsRead_) return std::nullopt;
  json::array out;
  for (const KeptReward& k : keptRewards) {
    json::object items;
    // JSON keys are texts, so the item id is written as one: 2 of item 7 becomes "7": 2, and
    // loading turns it back into a number.
    for (const auto& [sid, count] : k.items) items.emplace(std::to_string(sid), count);
    out.push_back(json::object{{"id", k.id}, {"daily", k.daily}, {"items", std::move(items)}});
  }
  // Entries that could not be read follow the readable ones, so saving does not lose them.
  for (const std::string& text : unreadRewards_)
    if (std::optional<json::value> v = eng::json::parse(text)) out.push_back(std::move(*v));
  return out;
}

void QuestManager::LoadKeptRewards() {
  // The lists are replaced and not added to, so loading twice does not double a reward.
  keptRewards.clear();
  unreadRewards_.clear();
  keptRewardsRead_ = true;
  UserController* uc = UserController::instance();
  const json::value* saved = uc ? eng::json::find(uc->userJsonFile(), "questRewards") : nullptr;
  if (!saved || saved->is_null()) return;  // a save of an earlier version
  if (!saved->is_array()) {
    eng::log::error("QuestManager: the saved \"questRewards\" is no list; it is saved again as it was");
    // The whole value is kept as a single text and comes out as one element of the list at the
    // next save.
    unreadRewards_.push_back(eng::json::serialize(*saved));
    return;
  }
  for (const json::value& entry : saved->get_array()) {
    const json::value* id = eng::json::find(entry, "id");
    const json::value* daily = eng::json::find(entry, "daily");
    const json::value* items = eng::json::find(entry, "items");
    std::map<int, int> reward;
    // The tests run from left to right and stop at the first failure, so a type is asked for only
    // when the member exists.
    bool readable = id && id->is_string() && daily && daily->is_bool() && items && items->is_object();
    if (readable)
      for (const auto& [sid, count] : items->get_object()) {
        const std::optional<int> item = IdNumber(sid);
        // The range is tested before the cast to int: a count of 3000000000 makes the entry
        // unreadable instead of wrapping to another number. One bad item sets the entire entry
        // aside, so a reward is not paid in part.
        if (!item || !count.is_int64() || count.get_int64() < INT32_MIN || count.get_int64() > INT32_MAX) {
          readable = false;
          break;
        }
        reward[*item] = int(count.get_int64());
      }
    if (!readable) {
      eng::log::error("QuestManager: a kept reward cannot be read; it is saved again as it was: " +
                      eng::log::cut(eng::json::serialize(entry)));
      unreadRewards_.push_back(eng::json::serialize(entry));
      continue;
    }
    KeepReward(std::string(id->get_string()), daily->get_bool(), reward);
  }
}

// ---- The start ----

void QuestManager::Start() { StartCoroutine(StartRoutine(), "Start"); }

eng::Routine QuestManager::StartRoutine() {
  // Has to come before the reports below, which find no quests without the index.
  ReadQuestsControllers();
  // The rewards a quit or a travel left unpaid wait for their window again.
  QuestRewardWindow::QueueKeptRewards();
  co_await eng::Wait(0.7);
  const std::string scene = eng::SceneManager::ActiveSceneName();
  // These reports use the delayed overload, so they count another half second later, against the
  // quests open by then.
  if (scene == "ZozudaIsland") CheckAction("user", "visit", "1", 0.5);
  CheckAction("user", "state", scene, 0.5);
  if (!needOpenQuest.empty()) {
    eng::log::error("WARNING: QuestManager contains NEED_OPEN_QUEST");
    // The children are opened only if none of them was in the save when it was loaded, so a
    // restart does not repeat the opening.
    if (!checkQuest(needOpenQuest)) {
      OpenChildQuests(needOpenQuest);
      RefreshStrip();
    }
  }
  if (!timerQuestController) timerQuestController = std::make_unique<TimerQuestController>(this);
  CheckQuestsForSpecial();
  // The token marks an existing subscription, so a second run of the routine does not add another
  // handler and check the levels twice.
  if (!levelToken_) levelToken_ = UserController::OnLevelGet().Add({this, "CheckQuestsForSpecial"}, [this] {
    CheckQuestsForSpecial();
  });
}

void QuestManager::OnDestroy() {
  // The handler holds a pointer to this manager and the event is reached without one, so it has to
  // be removed before the object goes. Clearing the token keeps a repeated call from removing it
  // again.
  if (levelToken_) UserController::OnLevelGet().Remove(levelToken_);
  levelToken_ = 0;
  if (timerQuestController) timerQuestController->OnDestroy();
}

// Tells whether a child of KEY was in the save at loading. It looks at the children and not at KEY
// itself, and a quest without children gives false.
bool QuestManager::checkQuest(const std::string& key) {
  Configuration();
  const auto kids = children_.find(key);
  if (kids == children_.end()) return false;
  return std::any_of(kids->second.begin(), kids->second.end(),
                     [&](std::size_t i) { return loadedQuestIds_.count(configured_[i].id) > 0; });
}

// ---- Opening ----

std::map<int, int> QuestManager::PreCount(const std::string& questId, const json::object& quest, int& fulfilled) {
  // Works out what the player has already achieved when a quest opens, so things done earlier
  // count. The result has an entry for each mission, and FULFILLED grows as needs are found to be
  // met.
  std::map<int, int> counts;
  fulfilled = 0;
  UserController* uc = UserController::instance();
  const bool treasureIsland = uc && uc->isTreasureIsland == 1;
  // Gives the number of placed units of a kind, or null when the kind has no entry, which keeps an
  // entry of 0 apart from none.
  auto placed = [&](const std::string& sid) -> const int* {
    if (!uc) return nullptr;
    auto it = uc->unitsCount.find(sid);
    return it == uc->unitsCount.end() ? nullptr : &it->second;
  };
  auto forUnits = [&](const std::string& sid, auto&& f) {
    if (uc)
      for (const auto& [key, unit] : uc->unitData)
        if (unit.SidKey() == sid) f(unit);
  };
  for (const auto& [name, value] : ObjectOf(Member(quest, "missions", questId), "the missions of quest " + questId)) {
    const std::optional<int> number = IdNumber(name);
    if (!number) throw ConfigError("quest " + questId + " has a mission named " + std::string(name));
    // The entry is made before the tests, so a mission that is not counted ahead still gets its 0.
    // References into a std::map stay valid while later missions are added.
    int& count = counts[*number] = 0;
    const json::object& mission = ObjectOf(value, "mission " + std::string(name) + " of quest " + questId);
    // Counting ahead happens for missions whose "score" is 1, written as a number or a text. The
    // others start from 0 even if the player has done the deed before.
    if (PlainText(Member(mission, "score", questId)) != "1" || !mission.contains("event")) continue;
    const std::string event = PlainText(mission.at("event"));
    const std::string controller = mission.contains("controller") ? PlainText(mission.at("controller")) : "";
    const int need = NumberOf(Member(mission, "need", questId), "the need of quest " + questId);
    const json::value& target = Member(mission, "target", questId);
    if (!target.is_array() || target.get_array().empty())
      throw ConfigError("quest " + questId + " counts mission " + std::string(name) + " without a target");
    const std::string t0 = PlainText(target.get_array()[0]);

    if (event == "instance") {
      if (const int* n = placed(t0)) {
        count = *n;
        ++fulfilled;
      }
    } else if (event == "reward") {
      if (placed(t0)) {
        // Each unit adds its level, and one more when it has an upgrade: units of level 2 and
        // level 3, the second upgraded, give 2 + 3 + 1 = 6.
        forUnits(t0, [&](const UnitData& u) { count += u.level + (u.upgrade > 0 ? 1 : 0); });
        if (count >= need) ++fulfilled;
      }
    } else if (event == "kostulrewardotgd") {
      if (placed(t0)) {
        // Counts the units that stand at exactly level 99, where the branch above adds levels up.
        forUnits(t0, [&](const UnitData& u) { count += u.level == 99 ? 1 : 0; });
        if (count >= need) ++fulfilled;
      }
    } else if (questId == "1944" || questId == "2071" || (questId == "1943" && event == "upgrade")) {
      // Fully upgraded units: their level is the number of levels the unit has.
      for (const json::value& t : target.get_array()) {
        const std::string sid = PlainText(t);
        if (!placed(sid)) continue;
        const json::value* storage = App::GetJsonData("storage");
        const json::value* levels = storage ? eng::json::path(*storage, {sid, "devel", "obj"}) : nullptr;
        if (!levels || !levels->is_object()) throw ConfigError("item " + sid + " has no \"devel\" levels");
        const int top = int(levels->get_object().size());
        // With 5 members in "obj", units at levels 5, 5 and 3 add 2 to the count. The count runs
        // on over the targets, so different kinds of unit add up.
        forUnits(sid, [&](const UnitData& u) { count += u.level == top ? 1 : 0; });
        if (count >= need) ++fulfilled;
      }
    } else if (event == "remove" && controller == "resource") {
      // Only target 1980 can be counted ahead, and only on the treasure island: if its object is
      // not in the scene, it is taken as removed. Other removals start from 0.
      if (t0 == "1980" && treasureIsland && !eng::FindObject("1980(Clone)")) count = 1;
      if (count == 1) ++fulfilled;
    } else if (event == "zone" && !treasureIsland) {
      WorldManager* world = WorldManager::instance();
      // A zone counts as 1 when the world's zone data has an entry for it. Without a world manager
      // the count is 0.
      count = world && world->zonesData.ContainsKey(t0) ? 1 : 0;
      if (count >= need) ++fulfilled;
    } else if (controller == "social" && (event == "facebook" || event == "rate")) {
      count = eng::Prefs::GetInt(event == "facebook" ? "needConnectFB" : "clickRateButton?", 0) == 1 ? 1 : 0;
      if (count >= need) ++fulfilled;
    }
  }
  return counts;
}

// Records a quest with missions as open and announces it. On false nothing was recorded or
// announced, and allDone keeps the caller's value.
bool QuestManager::OpenWithMissions(const std::string& qId, const json::object& quest, bool& allDone) {
  int fulfilled = 0;
  std::map<int, int> counts = PreCount(qId, quest, fulfilled);
  if (!timerQuestController) timerQuestController = std::make_unique<TimerQuestController>(this);
  // A special quest outside its valid time is turned away before it gets a record, so a later
  // attempt can still open it.
  if (timerQuestController->IsSpecial(qId) && !timerQuestController->IsQuestValid(qId)) return false;
  // Read before the counts are moved into the record, which would leave their size unreliable. The
  // flag only prompts an early check; CheckQuestComplete compares each count with its need again.
  allDone = std::size_t(fulfilled) >= counts.size();
  const QuestItemData record(0, std::move(counts));
  openQuests.Set(qId, record);
  // Handlers find the quest in openQuests already, but its record reaches questData only after
  // they return.
  QuestAddEventEvent(this, QuestEventArgs{qId, nullptr, {}});
  // The save's key is the id's JSON text, the open quests' its plain text: one for a number.
  if (UserController* uc = UserController::instance())
    uc->questData.Set(eng::json::serialize(Member(quest, "ID", qId)), record.ToJson());
  return true;
}

// Opens the quests directly under a finished or passed-over quest. Quests without missions do not
// hold the chain up: the method calls itself for them, so their children open in the same call.
void QuestManager::OpenChildQuests(const std::string& qId) {
  UserController* uc = UserController::instance();
  if (!uc) return;
  // opening_ holds the ids on the current path of calls. If 10 leads to 11 and 11 back to 10, the
  // second call for 10 stops here instead of recursing without end.
  if (std::find(opening_.begin(), opening_.end(), qId) != opening_.end()) {
    eng::log::error("QuestManager: the quests under " + qId + " lead back to it; they are not opened again");
    return;
  }
  opening_.push_back(qId);
  // Declared outside the guarded part, so quests found complete before an error are still checked
  // afterwards.
  std::vector<std::string> remembered;
  Guarded("opening the children of a quest", [&] {
    const std::optional<int> parentNumber = IdNumber(qId);
    // Being new passes down: if the parent is on the list of new quests, the children opened here
    // are added too, and through the recursion their children as well.
    const bool parentNew = parentNumber && CheckIfNew(*parentNumber);
    Configuration();
    const auto kids = children_.find(qId);
    if (kids == children_.end()) return;
    // Positions and entries are copied because the recursion and the event handlers may have the
    // index rebuilt while this loop runs.
    const std::vector<std::size_t> positions = kids->second;
    for (std::size_t i : positions) {
      const Configured c = configured_[i];
      // A record of whatever state, open, finished or unreadable, keeps the quest from being
      // opened a second time.
      if (uc->questData.ContainsKey(c.id)) continue;
      const json::object& quest = *c.record;
      // A quest from an update has two extra tests. A developer quest is passed over and its
      // children opened in its place, while one whose update is not offered on this network is
      // skipped along with what lies under it.
      if (!PlainText(Member(quest, "update", c.id)).empty()) {
        if (IsOnlyForDev(c.id)) {
          OpenChildQuests(c.id);
          continue;
        }
        if (!UpdateOffered(quest, c.id)) continue;
      }
      if (PlainText(Member(quest, "enable", c.id)) == "0") continue;
      const std::optional<int> number = IdNumber(c.id);
      if (HasMissions(Member(quest, "missions", c.id))) {
        bool allDone = false;
        if (!OpenWithMissions(c.id, quest, allDone)) continue;
        if (parentNew && number) newUpdateQuestsID.push_back(*number);
        if (allDone) remembered.push_back(c.id);
      } else {
        // The quest is announced but gets no record here. If A leads to B without missions and B
        // to C, completing A announces B and opens C.
        NoneMissionsQuestAddEvent(this, QuestEventArgs{c.id, nullptr, {}});
        if (parentNew && number) newUpdateQuestsID.push_back(*number);
        OpenChildQuests(c.id);
      }
    }
  });
  // Reached after a configuration error too, since Guarded catches it. A leftover id would block
  // later openings under this quest as if they were a loop.
  opening_.pop_back();
  if (!remembered.empty() && gameObject()->activeInHierarchy())
    StartCoroutine(checkWhenClose(std::move(remembered)), "checkWhenClose");
}

// Looks every 0.2 seconds until no window is open, so a quest that was complete when it opened
// does not finish behind a window. The list is taken by value to outlast the caller.
eng::Routine QuestManager::checkWhenClose(std::vector<std::string> list) {
  while (WindowsOpen()) co_await eng::Wait(0.2);
  CheckQuestComplete(list);
}

void QuestManager::OpenQuest(int i) {
  UserController* uc = UserController::instance();
  if (!uc) return;
  const std::string key = std::to_string(i);
  // A finished quest has a record as well, so it is not opened again by this call either.
  if (uc->questData.ContainsKey(key)) {
    eng::log::info("Quest is already open");
    return;
  }
  Guarded("opening a quest", [&] {
    const json::object* quest = Quest(key);
    if (!quest) {
      eng::log::error("QuestManager: there is no quest " + key);
      return;
    }
    if (!PlainText(Member(*quest, "update", key)).empty() && !UpdateOffered(*quest, key)) return;
    if (PlainText(Member(*quest, "enable", key)) == "0") return;
    // A quest without missions has nothing to track, so it is announced and its children are
    // opened in its place.
    if (!HasMissions(Member(*quest, "missions", key))) {
      NoneMissionsQuestAddEvent(this, QuestEventArgs{key, nullptr, {}});
      OpenChildQuests(key);
      return;
    }
    bool allDone = false;
    if (!OpenWithMissions(key, *quest, allDone)) return;
    RefreshStrip();
    if (allDone && gameObject()->activeInHierarchy()) StartCoroutine(checkWhenClose({key}), "checkWhenClose");
  });
}

// Tells whether a quest without a parent, written as null or 0, is due at the player's level.
// Quests under a parent open by its completion instead.
bool QuestManager::NeedOpenByLevel(const std::string& questId) {
  const json::object* quest = Quest(questId);
  if (!quest) return false;
  const json::value& parent = Member(*quest, "parent", questId);
  if (!parent.is_null() && PlainText(parent) != "0") return false;
  const json::value* level = quest->if_contains("level");
  if (!level || level->is_null()) return false;
  const int needed = NumberOf(*level, "the level of quest " + questId);
  // A quest with level 5 is due from user level 5 on, and one with level 3 never is. Quests of
  // type 8 are left out whatever their level.
  const UserController* uc = UserController::instance();
  // Levels 1 to 3 never open a quest by themselves.
  return needed >= 4 && uc && uc->userLevel >= needed && PlainText(Member(*quest, "type", questId)) != "8";
}

// Runs at the start and at each level gained. A quest opens either because the level is reached or
// because it is special and within its valid time; the level is tried first.
void QuestManager::CheckQuestsForSpecial() {
  UserController* uc = UserController::instance();
  if (!uc) return;
  Guarded("opening quests by level", [&] {
    if (!timerQuestController) timerQuestController = std::make_unique<TimerQuestController>(this);
    for (std::size_t i = 0; i < Configuration().size(); ++i) {
      // Copied for the same reason as in OpenChildQuests: the calls below can open further quests
      // and have the index rebuilt.
      const Configured c = configured_[i];
      if (PlainText(Member(*c.record, "enable", c.id)) == "0" || IsOnlyForDev(c.id)) continue;
      if (uc->questData.ContainsKey(c.id) || openQuests.ContainsKey(c.id)) continue;
      if (NeedOpenByLevel(c.id)) {
        // No record is made for a quest that has to wait, so the next run in a fitting scene finds
        // it again.
        if (!InDream(*c.record, c.id)) continue;  // it waits for a scene that shows it
        CheckLevelSpecial(c.id);
        // A target quest opened by level counts down from now on, without a second opening.
        if (timerQuestController->IsSpecial(c.id)) timerQuestController->AddQuestTimer(c.id);
        continue;
      }
      if (timerQuestController->IsSpecial(c.id) && timerQuestController->IsQuestValid(c.id))
        timerQuestController->OpenQuest(c.id);
    }
  });
  // Stands outside the guarded part, so quests opened before an error still appear in the strip.
  RefreshStrip();
}

// Opens a quest reached by level. Unlike OpenWithMissions, it starts each mission at 0 without
// counting earlier deeds, and it sends no event for a quest with missions.
void QuestManager::CheckLevelSpecial(const std::string& qId) {
  UserController* uc = UserController::instance();
  const json::object* quest = Quest(qId);
  if (!uc || !quest) return;
  const std::string update = PlainText(Member(*quest, "update", qId));
  // A quest belonging to the update now being announced is put on the list of new quests, before
  // its children open, so that they inherit the mark.
  if (!update.empty() && update == UpdateNewsManager::instance()->UpdateId())
    if (const std::optional<int> n = IdNumber(qId)) newUpdateQuestsID.push_back(*n);
  const json::value& missions = Member(*quest, "missions", qId);
  if (!HasMissions(missions)) {
    NoneMissionsQuestAddEvent(this, QuestEventArgs{qId, nullptr, {}});
    // A quest without missions is stored with the current time as its finish and one counted
    // mission. The record keeps the next level check from announcing it again.
    uc->questData.Set(qId, QuestItemData(int(Now()), {{1, 1}}).ToJson());
    OpenChildQuests(qId);
    return;
  }
  std::map<int, int> counts;
  for (const auto& [name, m] : missions.get_object()) {
    const std::optional<int> number = IdNumber(name);
    if (!number) throw ConfigError("quest " + qId + " has a mission named " + std::string(name));
    counts[*number] = 0;
  }
  const QuestItemData record(0, std::move(counts));
  openQuests.Set(qId, record);
  uc->questData.Set(qId, record.ToJson());
}

// ---- Completion ----

void QuestManager::CheckQuestComplete(const std::vector<std::string>& changedQuests) {
  Guarded("checking quests", [&] {
    for (const std::string& id : changedQuests) {
      const QuestItemData* open = openQuests.Find(id);
      if (!open) continue;
      const json::object* quest = Quest(id);
      if (!quest) throw ConfigError("the open quest " + id + " is not configured");
      const json::value& missions = Member(*quest, "missions", id);
      // The mission numbers are copied first because the handlers called below may change or
      // remove the record being walked.
      std::vector<int> numbers;
      for (const auto& [number, count] : open->missionAndCount) numbers.push_back(number);
      bool complete = true;
      for (int number : numbers) {
        const json::value* mission = missions.is_object() ? missions.get_object().if_contains(std::to_string(number)) : nullptr;
        // A mission that is in the save but no longer configured does not hold the quest back.
        if (!mission) continue;
        const int need = NumberOf(Member(ObjectOf(*mission, "a mission", id), "need", id), "the need", id);
        // Looked up anew for each mission, as a handler may have removed the quest. In that case
        // complete is still true, and the ContainsKey test after the loop prevents a completion.
        QuestItemData* record = openQuests.Find(id);
        if (!record) break;
        const int count = record->missionAndCount[number];
        // The first mission that falls short ends the check: with a need of 3 and a count of 2 the
        // quest stays open, and later missions are not announced until this one is met.
        if (count < need) {
          complete = false;
          break;
        }
        // kMissionDone marks a mission that has been announced. A count below it sends the event
        // and is then raised to the mark, so the next check of the open quest does not send it
        // again.
        if (count <= QuestItemData::kMissionDone - 1) {
          MissionEventArgs args;
          args.QuestID = id;
          args.MissionID = number;
          MissionCompleteEvent(this, args);
        }
        // A handler may have changed the open quests.
        if (QuestItemData* again = openQuests.Find(id)) again->missionAndCount[number] = QuestItemData::kMissionDone;
      }
      if (complete && openQuests.ContainsKey(id)) CompleteQuest(id);
    }
  });
}

QuestEventArgs QuestManager::CreateQuestArgs(const std::string& qID, const QuestItemData& qData) {
  QuestEventArgs args;
  args.QuestID = qID;
  // The finish time shares one container with the mission counts, which are keyed by their
  // numbers, so handlers read both from missionData.
  args.missionData.Set("finished", qData.finish);
  for (const auto& [number, count] : qData.missionAndCount) args.missionData.Set(std::to_string(number), count);
  return args;
}

void QuestManager::OnQuestComplete(const QuestEventArgs& args) {
  // Handlers of this manager run first, then those of the shared event.
  QuestCompleteEvent(this, args);
  QuestCompleteAction()(this, args);
}

// The order of the steps matters. The reward is read first, so a malformed bonus throws while the
// quest is still open and nothing has been changed.
void QuestManager::CompleteQuest(const std::string& qId) {
  const json::object* quest = Quest(qId);
  if (!quest) return;
  // 1. The reward, item id -> count.
  std::map<int, int> reward;
  const json::value& bonus = Member(*quest, "bonus", qId);
  if (!bonus.is_null()) {
    const json::value& materials = Member(ObjectOf(bonus, "the bonus of quest " + qId), "materials", qId);
    for (const auto& [sid, count] : ObjectOf(materials, "the bonus materials of quest " + qId)) {
      const std::optional<int> item = IdNumber(sid);
      // The count is read from its JSON text, where a text keeps its quotes. So 5 is accepted,
      // while "5" is an error.
      const std::optional<std::int64_t> n = eng::json::parseInt64(eng::json::serialize(count));
      if (!item || !n) throw ConfigError("quest " + qId + " has a reward that is not an item id and a number");
      reward[*item] = int(*n);
    }
  }
  // 2. The reward window shows it once the windows before it have closed.
  eng::Component* registry = WindowManager::instance();
  // The routine is started on the window manager if its object is active, and otherwise on this
  // manager.
  if (!registry || !registry->gameObject()->activeInHierarchy()) registry = this;
  registry->StartCoroutine(QuestRewardWindow::waitToClosePrewiousRewardWindow(qId, std::move(reward), false),
                           "waitToClosePrewiousRewardWindow");
  // 3. to 6.
  QuestItemData* record = openQuests.Find(qId);
  if (!record) return;
  // Set before the event arguments are built, so handlers receive the finish time.
  record->finish = int(Now());
  OnQuestComplete(CreateQuestArgs(qId, *record));
  // The record is looked up again because the handlers have just run and may have changed the open
  // quests. Saving after them also stores what they changed in it.
  if (UserController* uc = UserController::instance())
    if (const QuestItemData* done = openQuests.Find(qId)) uc->questData.Set(qId, done->ToJson());
  // Removed only after the finished record is in the save, so the quest is never missing from
  // both. The children are opened after that, when it no longer counts as running.
  openQuests.Remove(qId);
  // 7. to 9.
  OpenChildQuests(qId);
  // Refreshed once the children are open, so the strip loses the finished quest and gains the new
  // ones in one step.
  RefreshStrip();
  SalesManager::instance()->UpdateOffers();
}

// Tutorial quests are written straight into the save data and do not enter openQuests, so the
// counting above does not touch them. Nothing happens when the tutorial phase is -1.
void QuestManager::TutorialQuestComplete(int completedQuestId, int nextQuestId) {
  UserController* uc = UserController::instance();
  if (!uc || uc->tutorialPhase == -1) return;
  uc->questData.Set(std::to_string(completedQuestId), QuestItemData(int(Now()), {{1, 1}}).ToJson());
  // A next quest of -1 means there is none. An existing record is left as it is, so progress is
  // not set back to 0.
  if (nextQuestId != -1 && !uc->questData.ContainsKey(std::to_string(nextQuestId)))
    uc->questData.Set(std::to_string(nextQuestId), QuestItemData(0, {{1, 0}}).ToJson());
  if (SocialNetworking* social = SocialNetworking::instance()) social->SendTutorialQuestsWebRequest();
}

// ---- New updates ----

void QuestManager::NewUpdateQuestComing(int newQuest) {
  // A quest already on the list leaves it untouched; another one replaces it. With 5 and 6 listed,
  // 6 changes nothing, while 9 leaves only 9.
  if (CheckIfNew(newQuest)) return;
  newUpdateQuestsID.clear();
  newUpdateQuestsID.push_back(newQuest);
}

bool QuestManager::CheckIfNew(int newId) const {
  return std::find(newUpdateQuestsID.begin(), newUpdateQuestsID.end(), newId) != newUpdateQuestsID.end();
}

bool QuestManager::ShowThisQuestInThisWorld(const std::string& qId) const {
  if (!openQuests.ContainsKey(qId)) return false;
  // Stays false when the scene list cannot be read, so a configuration error hides the quest and
  // is logged instead of reaching the caller.
  bool shown = false;
  Guarded("reading a quest's scenes", [&] {
    const json::object* quest = Quest(qId);
    shown = quest && InDream(*quest, qId);
  });
  return shown;
}

void QuestManager::RefreshStrip() {
  // Hands the open quests to the panel. Without a panel the call does nothing, so the opening and
  // completing code can call it in whatever scene it runs.
  if (TopPanel* panel = TopPanel::instance()) panel->UpdateQuestScroll(openQuests);
}

}  // namespace sky
