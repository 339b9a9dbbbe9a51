#include "quests/quest_manager.h"

#include <boost/json/value.hpp>

#include <stdexcept>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/singleton.h"
#include "save/user_controller.h"

namespace sky {
namespace json = boost::json;

QuestManager* QuestManager::instance() { return eng::SceneInstance<QuestManager>::GetOrCreate("QuestManager"); }

void QuestManager::CheckAction(const std::string& controller, const std::string& event, const std::string& fId,
                               double delay) {
  reported.push_back({controller, event, fId, 1, delay});
  eng::log::debug("QuestManager: action " + eng::log::cut(controller) + " " + eng::log::cut(event) + " " +
                  eng::log::cut(fId) + " in " + std::to_string(delay) + " s");
}

void QuestManager::CheckAction(const std::string& controller, const std::string& event, const std::string& fId,
                               int count) {
  reported.push_back({controller, event, fId, count, 0});
  eng::log::debug("QuestManager: " + std::to_string(count) + " x " + eng::log::cut(controller) + " " +
                  eng::log::cut(event) + " " + eng::log::cut(fId));
}

void QuestManager::CheckUpdatesInSave() {
  UserController* uc = UserController::instance();
  if (!uc) return;
  const json::value* list = eng::json::find(uc->userJsonFile(), "newUpdateQuests");
  if (!list) return;
  if (!list->is_array()) throw std::runtime_error("\"newUpdateQuests\" is not a list");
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
  newQuests_.insert(newQuests_.end(), next.begin(), next.end());
}

void QuestManager::LoadQuests() {
  UserController* uc = UserController::instance();
  if (!uc) return;
  const json::value* quests = eng::json::find(uc->userJsonFile(), "quests");
  if (!quests || !quests->is_object()) throw std::runtime_error("\"quests\" is missing or not an object");
  for (const auto& [qid, progress] : quests->get_object())
    uc->questData.Set(qid, progress.is_string() ? std::string(progress.get_string()) : eng::json::serialize(progress));
}

}  // namespace sky
