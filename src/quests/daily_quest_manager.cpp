/*
 * Draws a day's missions stage by stage, counts reported actions towards them and pays their
 * bonuses. LoadQuests has to run first: it copies the configuration and then restores the stored
 * missions or draws new ones. CheckAction adds to the counts and, when the whole stage is done,
 * calls StageComplete, which queues the stage bonus and draws the next stage. Counts stay in
 * memory until SaveDailyQuestsData writes them. The lookups of missions and bonuses go by the
 * current stage number, so they give other answers as soon as it changes.
 */
#include "quests/daily_quest_manager.h"

#include <boost/json.hpp>

#include <random>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "quests/daily_quest_window.h"
#include "quests/quest_manager.h"
#include "quests/quest_reward_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/window_manager.h"
#include "workers/hero.h"

namespace sky {

namespace json = boost::json;

std::map<int, int> BonusMap(const json::value* bonus) {
  std::map<int, int> out;
  const json::object* items = bonus ? bonus->if_object() : nullptr;
  if (!items) return out;
  for (const auto& [sid, count] : *items) {
    // A key that is not a whole number is skipped, so {"5": 10, "x": 3} gives {5: 10}; keys that
    // parse to the same id are added up.
    const std::optional<std::int64_t> id = eng::json::parseInt64(std::string_view(sid));
    if (!id) continue;
    out[int(*id)] += eng::json::asInt(count);
  }
  return out;
}

DailyQuestManager* DailyQuestManager::instance() {
  return eng::SceneInstance<DailyQuestManager>::GetOrCreate("DailyQuestManager");
}

int DailyQuestManager::Draw(int lo, int hi) {
  // A function set in "random" replaces the built-in generator.
  if (random) return random(lo, hi);
  // A source of its own: the draw leaves the looks' and strolls' sequence as it was.
  static std::mt19937 source{std::random_device{}()};
  return std::uniform_int_distribution<int>(lo, hi)(source);
}

// A stage without an entry gives null, which the callers turn into an empty map or 0.
const json::value* DailyQuestManager::StageData(int which) const {
  return dailyQuestsData.is_object() ? eng::json::find(dailyQuestsData, std::to_string(which)) : nullptr;
}

int DailyQuestManager::StageCount() const {
  const json::object* o = dailyQuestsData.if_object();
  return o ? int(o->size()) : 0;
}

const json::value* DailyQuestManager::Mission(const std::string& qId) const {
  const json::value* s = StageData(stage);
  const json::value* missions = s ? eng::json::find(*s, "missions") : nullptr;
  return missions ? eng::json::find(*missions, qId) : nullptr;
}

std::map<int, int> DailyQuestManager::StageBonus() const {
  const json::value* s = StageData(stage);
  return BonusMap(s ? eng::json::find(*s, "bonus") : nullptr);
}

int DailyQuestManager::MissionCount() const {
  const json::value* s = StageData(stage);
  return s ? eng::json::getInt(*s, "count") : 0;
}

std::string DailyQuestManager::GetQuestIdByNumber(int itemNum) const {
  if (itemNum < 0 || itemNum >= int(dailyQuests.size())) return "";
  return dailyQuests[std::size_t(itemNum)].first;
}

const json::value* DailyQuestManager::GetQuestItem(const std::string& qId) const { return Mission(qId); }

int DailyQuestManager::GetQuestProgress(const std::string& qId) const {
  for (const auto& [id, count] : dailyQuests)
    if (id == qId) return count;
  return 0;
}

// A restored mission that the configuration no longer holds needs 0 and therefore counts as done
// in CheckAction.
int DailyQuestManager::Need(const std::string& qId) const {
  const json::value* m = Mission(qId);
  return m ? eng::json::getInt(*m, "need") : 0;
}

std::string DailyQuestManager::QuestsText() const {
  json::object o;
  for (const auto& [id, count] : dailyQuests) o[id] = count;
  return eng::json::serialize(o);
}

// ---- The day ----

void DailyQuestManager::LoadQuests() {
  const json::value* section = App::GetJsonData(kSection);
  dailyQuestsData = section ? *section : json::value();
  const bool again = loaded_;
  loaded_ = true;
  if (StageCount() == 0) {
    eng::log::error("DailyQuestManager: the configuration has no \"daylics\" stages");
    dailyQuests.clear();
    stage = 0;
    return;
  }
  const std::int64_t now = UnixTime::CurrentTime();
  // A missing checkpoint reads as 0, which lies in the past, so a new day is drawn.
  const bool dayGoesOn = std::int64_t(eng::Prefs::GetInt(kCheckpointKey, 0)) >= now;
  // A second load in this scene (the level-up window's close) keeps what was counted since the
  // last save: the store would give back older counts, and a bonus could be paid twice.
  if (again && stage != 0 && dayGoesOn) return;
  dailyQuests.clear();
  // A repeated load gets here only with stage 0 or after the day has ended; both lead to a new
  // draw of stage 1 below, whatever the store holds.
  stage = again ? stage : eng::Prefs::GetInt(kStageKey, 0);
  if (stage != 0 && dayGoesOn) {
    // With three stages a stored 4 returns here without missions, so a finished day stays finished
    // until the checkpoint passes.
    if (StageCount() < stage) return;
    if (RestoreQuests()) return;
    eng::log::warning("DailyQuestManager: no readable \"dailyQuests\" for stage " + std::to_string(stage) +
                      "; the stage is drawn again");
    GenerateQuests();
    return;
  }
  stage = 1;
  GenerateQuests();
}

bool DailyQuestManager::RestoreQuests() {
  const std::string text = eng::Prefs::GetString(kQuestsKey);
  const std::optional<json::value> parsed = text.empty() ? std::nullopt : eng::json::parse(text);
  const json::object* o = parsed ? parsed->if_object() : nullptr;
  if (!o || o->empty()) return false;
  // Appends, so the list must be empty beforehand; LoadQuests clears it. The order of the text
  // becomes the order GetQuestIdByNumber counts in.
  for (const auto& [id, count] : *o) dailyQuests.emplace_back(std::string(id), eng::json::asInt(count));
  return true;
}

void DailyQuestManager::GenerateQuests() {
  const json::value* s = StageData(stage);
  const int n = s ? eng::json::getInt(*s, "count") : 0;
  const json::object* missions = nullptr;
  if (const json::value* m = s ? eng::json::find(*s, "missions") : nullptr) missions = m->if_object();
  std::vector<std::string> candidates;
  const UserController* uc = UserController::instance();
  const int level = uc ? uc->userLevel : 0;
  // The upper level is excluded: levelStart 5 and levelFinish 10 admit levels 5 to 9.
  if (missions)
    for (const auto& [id, mission] : *missions)
      if (eng::json::getInt(mission, "levelStart") <= level && level < eng::json::getInt(mission, "levelFinish"))
        candidates.emplace_back(id);
  dailyQuests.clear();
  // Fewer than "count" could never complete: no stage rather than one short of missions.
  if (candidates.size() <= 2 || int(candidates.size()) < n || n <= 0) {
    // Stage 0 makes CheckAction ignore reports and keeps the sender away; the next LoadQuests
    // tries stage 1 again. At least three candidates are required even when "count" is smaller.
    stage = 0;
    return;
  }
  // Five candidates and a count of 3 draw from indices 0 to 3, then 0 to 2, then 0 to 1. Erasing
  // each pick keeps the missions distinct, and the clamp holds a replaced "random" within the
  // list.
  for (int i = 0; i < n; ++i) {
    // The last of two or more is drawn only when it is the last one left.
    const int top = std::max(0, int(candidates.size()) - 2);
    const int at = std::clamp(Draw(0, top), 0, top);
    dailyQuests.emplace_back(candidates[std::size_t(at)], 0);
    candidates.erase(candidates.begin() + at);
  }
}

void DailyQuestManager::CheckAction(const std::string& controller, const std::string& event, const std::string& fId,
                                    int count) {
  if (stage < 1 || stage > 3 || dailyQuests.empty()) return;
  // Ids come from this copy while counts go into the live list by index. The two match only while
  // the list is not redrawn, which is why StageComplete waits until the loop is over.
  const std::vector<std::pair<std::string, int>> snapshot = dailyQuests;
  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    const json::value* m = Mission(snapshot[i].first);
    if (!m || eng::json::getString(*m, "controller") != controller || eng::json::getString(*m, "event") != event)
      continue;
    const json::array* targets = nullptr;
    if (const json::value* t = eng::json::find(*m, "target")) targets = t->if_array();
    if (!targets) continue;
    const int need = eng::json::getInt(*m, "need");
    int& reached = dailyQuests[i].second;
    for (const json::value& t : *targets) {
      if (eng::json::asString(t) != fId || reached >= need) continue;
      reached = QuestManager::AddCount(reached, count);
      if (reached < need) continue;
      // Capped so that progress never shows more than is needed. The bonus is paid only in the
      // step that reaches the need, since later reports fail the "reached >= need" test above.
      reached = need;
      if (Stock* stock = Stock::instance()) stock->AddAll(BonusMap(eng::json::find(*m, "bonus")));
    }
  }
  // Tallied on every report that gets this far, even one that matched no mission, so a restored
  // stage whose missions are all full completes with the next report.
  int done = 0;
  for (const auto& [id, reached] : dailyQuests) done += reached >= Need(id);
  if (done == MissionCount()) StageComplete();
}

void DailyQuestManager::StageComplete() {
  // Taken before ++stage, because StageBonus reads the current stage.
  std::map<int, int> bonus = StageBonus();
  // Removes the finished missions from the store, so a later load cannot restore them.
  eng::Prefs::DeleteKey(kQuestsKey);
  eng::Component* registry = WindowManager::instance();
  // A routine needs an active object to run on, so this component takes over when the window
  // manager is missing or switched off.
  if (!registry || !registry->gameObject()->activeInHierarchy()) registry = this;
  registry->StartCoroutine(
      QuestRewardWindow::waitToClosePrewiousRewardWindow(std::to_string(stage), std::move(bonus), true),
      "waitToClosePrewiousRewardWindow");
  ++stage;
  if (stage <= StageCount()) GenerateQuests();
  else dailyQuests.clear();
  // Finishing stage 3 of 3 gives 4 and raises the event; a failed draw has set the stage to 0 and
  // does not.
  if (stage == 4) OnDailyComplete();
}

void DailyQuestManager::SaveDailyQuestsData() {
  eng::Prefs::SetString(kQuestsKey, QuestsText());
  eng::Prefs::SetInt(kStageKey, stage);
}

void DailyQuestManager::OpenDailyWindow() {
  // Stage 4 is let through although it exceeds a count of three, so the window still opens on a
  // finished day.
  if (stage != 4 && stage > StageCount()) return;
  WindowManager* wm = WindowManager::instance();
  if (auto* w = wm ? wm->GetTyped<DailyQuestWindow>(DailyQuestWindow::kTemplateName) : nullptr) w->OpenWindow();
}

// True means that no sender is to appear; CreateSender returns null on it.
bool DailyQuestManager::CheckSenderCondition() const { return UserController::OnTreasureIsland() || stage < 1; }

eng::GameObject* DailyQuestManager::CreateSender(eng::GameObject* parent) {
  if (CheckSenderCondition()) return nullptr;
  return PlaceBesideHero(parent, DAILY_SENDER, kSenderOffsetX);
}

}  // namespace sky
