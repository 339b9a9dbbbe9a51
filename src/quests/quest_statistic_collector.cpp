/*
 * Once Initialize has run, a completed quest makes the collector build a request for the player
 * while collecting is switched on. The kept token makes a repeated Initialize switch collecting
 * back on without a second subscription.
 */
#include "quests/quest_statistic_collector.h"

#include "engine/log.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"

namespace sky {

// The handler captures this, so it has to leave the event before the object dies.
QuestStatisticCollector::~QuestStatisticCollector() {
  if (completeToken_) QuestManager::QuestCompleteAction().Remove(completeToken_);
}

void QuestStatisticCollector::Initialize() {
  needCollect = true;
  if (completeToken_) return;
  completeToken_ = QuestManager::QuestCompleteAction().Add([this](QuestManager*, const QuestEventArgs& args) {
    // Built and dropped: nothing is sent.
    if (needCollect) (void)GenerateRequest(args.QuestID);
  });
}

// Without a user controller the uID field is still present, but empty.
RequestFields QuestStatisticCollector::GenerateRequest(const std::string& qID) const {
  const UserController* uc = UserController::instance();
  return RequestFields{{"ctr", "sync"}, {"act", "quest"}, {"uID", uc ? uc->userID : std::string()},
                       {"qID", qID},    {"qData", kQuestData}};
}

void QuestStatisticCollector::SendData(const RequestFields& /*requestData*/) {}

void QuestStatisticCollector::SendWaitAnswer(const RequestFields& /*obj*/) { ParseAnswerData(""); }

void QuestStatisticCollector::ParseAnswerData(const std::string& answer) {
  eng::log::info("Callback string\n" + eng::log::cut(answer));
}

}  // namespace sky
