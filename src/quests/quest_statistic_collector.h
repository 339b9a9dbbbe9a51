#pragma once
// QuestStatisticCollector: collects quest completions for the server's statistics. The game does
// not start it; once initialised it builds the request of each completion and sends nothing.
#include <string>

#include "core/web_request_post.h"
#include "engine/event.h"
#include "periphery/statistic_collector_interface.h"

namespace sky {

class QuestStatisticCollector : public IStatisticCollector {
 public:
  // The progress sent with every completion.
  static constexpr const char* kQuestData = R"({"1":1,"finished":1481906586,"level":0})";

  bool needCollect = false;
  std::string controller, action;

  ~QuestStatisticCollector() override;
  // Collects from now on, following every quest engine's completions.
  void Initialize() override;
  void StartCollect() override { needCollect = true; }
  void StopCollect() override { needCollect = false; }

  // "ctr" "sync", "act" "quest", "uID" the player's id, "qID" QID, "qData" the fixed progress.
  RequestFields GenerateRequest(const std::string& qID) const;
  void SendData(const RequestFields& requestData);
  void SendWaitAnswer(const RequestFields& obj);
  void ParseAnswerData(const std::string& answer);

 private:
  eng::EventToken completeToken_ = 0;
};

}  // namespace sky
