/*
 * Tracks achievement progress and counts the stages whose need is met. LoadAchivements builds
 * achivements and configs_ in parallel, so one position serves both, and indexOf_ maps an id to
 * it. CheckAction looks up the achievements for a controller and event in the report index, raises
 * their counts and has CheckAchivementComplete recount everything, which stores the total, updates
 * the top panel and reports to the platform's games service.
 */
#include "progression/achivement_manager.h"

#include <algorithm>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/platform/games_service.h"
#include "engine/platform/platform.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "social/social_networking.h"
#include "ui/top_panel.h"

namespace sky {
namespace json = boost::json;

namespace {

int achDecimal(const json::value* v) { return v ? eng::json::asInt(*v, 0) : 0; }

// There is one need per mission, 0 when absent, so that the index in needs equals the stage
// number. Targets come from the first mission alone and apply to every stage.
AchivementManager::Config readAchConfig(const json::value& entry) {
  AchivementManager::Config c;
  const json::value* missions = eng::json::find(entry, "missions");
  const json::array* list = missions ? missions->if_array() : nullptr;
  if (list) {
    for (const json::value& m : *list) c.needs.push_back(achDecimal(eng::json::find(m, "need")));
    if (!list->empty())
      if (const json::value* target = eng::json::find(list->front(), "target"); target && target->is_array())
        for (const json::value& t : target->get_array()) c.targets.push_back(eng::json::asInt(t, 0));
  }
  const std::string level = eng::json::getString(entry, "level");
  // A missing or unreadable level becomes 0, which never equals a stage number plus one, so such
  // an achievement is not reported to the games service.
  c.level = level.empty() ? 0 : int(eng::json::parseInt64(level).value_or(0));
  c.google = eng::json::getString(entry, "google");
  return c;
}

}  // namespace

void AchivementManager::EnsureStarted() {
  if (started_) return;
  started_ = true;
  complAchCount = eng::Prefs::GetInt(kCountKey, 0);
  SerializeJSON();
}

void AchivementManager::SerializeJSON() {
  // The resource is read line by line and joined without the line breaks.
  std::string joined;
  if (auto text = eng::Resources::LoadText(kIndexResource)) {
    joined.reserve(text->size());
    for (char ch : *text)
      if (ch != '\n' && ch != '\r') joined += ch;
  } else {
    eng::log::warning(std::string("achievements: no report index ") + kIndexResource);
  }
  auto parsed = joined.empty() ? std::nullopt : eng::json::parseOrLog(joined, kIndexResource);
  // Anything but an object is replaced by an empty one; lookups then find no ids and actions
  // change nothing.
  achivementsData = parsed && parsed->is_object() ? std::move(*parsed) : json::value(json::object());
  candidates_.clear();
}

void AchivementManager::LoadAchivements(const json::value* gameData, const json::value* loadData) {
  EnsureStarted();
  loaded_ = true;
  achivements.clear();
  configs_.clear();
  indexOf_.clear();
  // The cached lists hold positions in achivements, which this rebuild makes stale.
  candidates_.clear();
  data = gameData && gameData->is_object() ? *gameData : json::value(json::object());
  const json::object* saved = loadData ? loadData->if_object() : nullptr;
  for (const auto& [key, entry] : data.get_object()) {
    auto id = eng::json::parseInt64(key);
    if (!id) {
      eng::log::warning("achievements: id \"" + std::string(key) + "\" is not a number, skipped");
      continue;
    }
    AchivementItemData progress;
    if (saved)
      if (const json::value* s = saved->if_contains(key)) {
        // The stage is used as an index into needs, so a negative saved value is raised to 0.
        progress.stage = std::max(0, achDecimal(eng::json::find(*s, "stage")));
        progress.count = achDecimal(eng::json::find(*s, "count"));
      }
    // Taken before the entry is appended, the size is the position it will get. Both appends below
    // must stay together to keep the lists aligned.
    indexOf_[int(*id)] = achivements.size();
    achivements.emplace_back(int(*id), progress);
    configs_.push_back(readAchConfig(entry));
  }
}

std::vector<int>& AchivementManager::Candidates(std::string_view controller, std::string_view event) {
  key_.assign(controller);
  // The line break keeps pairs apart that would otherwise join to the same key, such as "ab" with
  // "c" and "a" with "bc".
  key_ += '\n';
  key_ += event;
  auto it = candidates_.find(key_);
  if (it != candidates_.end()) return it->second;
  std::vector<int> found;
  if (const json::value* ids = eng::json::path(achivementsData, {controller, event}); ids && ids->is_array())
    for (const json::value& v : ids->get_array()) {
      // Ids absent from the loaded data are dropped, so each cached position is valid in both
      // lists. Empty results are cached too.
      auto at = indexOf_.find(eng::json::asInt(v, -1));
      if (at != indexOf_.end()) found.push_back(int(at->second));
    }
  return candidates_.emplace(key_, std::move(found)).first->second;
}

void AchivementManager::CheckAction(std::string_view controller, std::string_view event, int sid, int count) {
  EnsureStarted();
  const std::vector<int>& candidates = Candidates(controller, event);
  if (candidates.empty()) return;
  // A sid of 0 names no target, and only the first candidate is raised; otherwise the targets
  // decide which ones are.
  if (sid == 0) {
    achivements[std::size_t(candidates.front())].second.count += count;
    CheckAchivementComplete();
    return;
  }
  for (int at : candidates)
    for (int target : configs_[std::size_t(at)].targets)
      if (target == sid) {
        achivements[std::size_t(at)].second.count += count;
        CheckAchivementComplete();
      }
}

void AchivementManager::CheckAchivementComplete() {
  complAchCount = 0;
  bool found = false;
  const bool games = eng::Prefs::GetInt(kGamesKey, 0) == 1;
  for (std::size_t i = 0; i < achivements.size(); ++i) {
    const auto& [id, progress] = achivements[i];
    const Config& c = configs_[i];
    // With needs 10, 50 and 100, stage 1 and count 60, the first need is skipped, 50 is met and
    // 100 is not, which adds 1 to the total.
    for (std::size_t m = std::size_t(std::max(0, progress.stage)); m < c.needs.size(); ++m) {
      if (progress.count < c.needs[m]) continue;
      ++complAchCount;
      found = true;
      // Levels start at 1 and stages at 0, so level 2 is reported once the second need is met.
      if (games && c.level == int(m) + 1) checkGameServicesAchivementComplete(id);
    }
  }
  if (!found) return;
  eng::Prefs::SetInt(kCountKey, complAchCount);
  if (TopPanel* hud = TopPanel::instance()) hud->CheckAchLabel(complAchCount);
}

void AchivementManager::checkGameServicesAchivementComplete(int id) {
  if (eng::Prefs::GetInt(kGamesKey, 0) != 1) return;
  const Config* c = ConfigOf(id);
  if (!c) return;
  eng::platform::GamesService& service = eng::Platform::Games();
  auto known = service.GetAchievement(c->google);
  // A stage that stays met comes through here on every recount, so an achievement already unlocked
  // is not reported again.
  if (!known || (!c->google.empty() && known->unlocked)) return;
  if (SocialNetworking* sn = SocialNetworking::instance(); sn && !sn->CheckConectionToGameServices())
    sn->ConnectToGameServices();
  service.ReportProgress(c->google, 100.0, nullptr);
}

std::optional<json::value> AchivementManager::achivementsSaveData() const {
  // No value means nothing was loaded yet, which differs from an empty object for loaded data
  // without achievements.
  if (!loaded_) return std::nullopt;
  json::object out;
  for (const auto& [id, progress] : achivements)
    out[std::to_string(id)] = json::object{{"stage", progress.stage}, {"count", progress.count}};
  return json::value(std::move(out));
}

// The pointer leads into achivements, so it must not be kept across another LoadAchivements.
AchivementItemData* AchivementManager::Find(int id) {
  auto it = indexOf_.find(id);
  return it == indexOf_.end() ? nullptr : &achivements[it->second].second;
}

const AchivementManager::Config* AchivementManager::ConfigOf(int id) const {
  auto it = indexOf_.find(id);
  return it == indexOf_.end() ? nullptr : &configs_[it->second];
}

}  // namespace sky
