#include "social/social_networking.h"

#include <boost/json/object.hpp>

#include "core/web_request_post.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/log.h"
#include "quests/quest_item_data.h"
#include "save/user_controller.h"

namespace sky {
namespace json = boost::json;

json::object SocialNetworking::PushUserQuests() const {
  json::object quests;
  const UserController* uc = UserController::instance();
  if (!uc) return quests;
  for (const auto& [id, text] : uc->questData) {
    const std::optional<QuestItemData> record = QuestItemData::FromSavedText(text);
    if (!record) {
      eng::log::error("SocialNetworking: the saved record of quest " + id + " cannot be read; it is not pushed");
      continue;
    }
    json::object entry;
    entry["finished"] = record->finish;
    int mission = 1;
    for (const auto& [number, count] : record->missionAndCount) entry[std::to_string(mission++)] = count;
    quests[id] = std::move(entry);
  }
  return quests;
}

void SocialNetworking::SendTutorialQuestsWebRequest() {
  json::object push;
  push["quests"] = PushUserQuests();
  SendTutorialQuestsPushStr = eng::json::serialize(push);
  const std::string uid = eng::Device::UniqueId();
  const RequestFields check{{"ctr", "sync"}, {"act", "pop"}, {"uID", uid}, {"field", "fk"}};
  WebRequestPost::StartSocketWebRequest(
      check, WebRequestPost::RouteType::NULL_,
      WebRequestPost::OnResult([uid](const WebRequestPost::WebRequestCallBackResult& answer) {
        if (answer.ResultString.empty()) return;
        const std::optional<json::value> reply = eng::json::parse(answer.ResultString);
        if (!reply) return;  // a failed check ("Error") sends nothing
        const json::value* fk = eng::json::path(*reply, {"data", "json", "fk"});
        if (fk && !fk->is_null() && !eng::json::asString(*fk).empty()) return;  // linked to an account
        const RequestFields pushFields{{"ctr", "sync"}, {"act", "push"}, {"uID", uid},
                                       {"data", SocialNetworking::instance()->SendTutorialQuestsPushStr}};
        WebRequestPost::StartSocketWebRequest(pushFields, WebRequestPost::RouteType::NULL_);
      }));
}

}  // namespace sky
