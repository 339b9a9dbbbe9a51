#include "quests/timer_quest_controller.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "quests/quest_item_data.h"

namespace sky {

bool TimerQuestController::IsSpecial(const std::string& qId) const {
  const boost::json::value* quests = App::GetJsonData("quests");
  const boost::json::value* type = quests ? eng::json::path(*quests, {qId, "type"}) : nullptr;
  if (!type) return false;
  const std::string t = eng::json::asString(*type);
  return t == std::to_string(int(QuestType::TIMER)) || t == std::to_string(int(QuestType::TARGET));
}

}  // namespace sky
