// The quest statistics collector: the request it builds for a completion, field by field in order,
// and that nothing of it reaches the server.
#include <gtest/gtest.h>

#include "core/web_request_post.h"
#include "quest_fixture.h"
#include "quests/quest_manager.h"
#include "quests/quest_statistic_collector.h"
#include "save/user_controller.h"
#include "support/scratch.h"

namespace sky::test {
namespace {

class QuestStatistics : public QuestTest {
 protected:
  QuestStatistics() : QuestTest(QuestRecord(1, R"("0")")) {}
};

TEST_F(QuestStatistics, ACompletionBuildsItsRequestAndSendsNothing) {
  LoadWithQuests({});
  uc->userID = "player-7";
  QuestStatisticCollector collector;
  const RequestFields want{{"ctr", "sync"},
                           {"act", "quest"},
                           {"uID", "player-7"},
                           {"qID", "1"},
                           {"qData", R"({"1":1,"finished":1481906586,"level":0})"}};
  EXPECT_EQ(collector.GenerateRequest("1"), want);

  collector.Initialize();
  EXPECT_TRUE(collector.needCollect);
  LogCapture log;
  Begin("1", {{1, 3}});
  quests->CheckQuestComplete({"1"});
  collector.SendData(want);
  collector.SendWaitAnswer(want);
  RunSeconds(1);
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("%22quest%22"), std::string::npos) << line.text;
  collector.StopCollect();
  EXPECT_FALSE(collector.needCollect);
}

}  // namespace
}  // namespace sky::test
