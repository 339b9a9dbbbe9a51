// The saved record of a quest: read by position whatever its keys, written in one form, and the
// completion record the events carry.
#include <gtest/gtest.h>

#include <optional>

#include "quests/quest_item_data.h"
#include "quests/quest_manager.h"

namespace sky::test {
namespace {

// Counts are numbered by their place in the text: {"7":1,"3":2} becomes {"1":1,"2":2}, neither
// sorted nor matched by key, and an array is read the same way. Whole numbers written as text are
// accepted. A missing mission list gives an empty one, but a missing finish rejects the record, as
// do 1.5 and 99999999999, which is too large for a 32-bit int.
TEST(QuestItemDataTest, SavedRecordsAreReadByPositionAndWrittenInOneForm) {
  struct Case {
    const char* saved;
    std::optional<const char*> written;  // nullopt: cannot be read
  } cases[] = {
      {R"({"finish":0,"missionAndCount":{"1":0,"2":3}})", R"({"finish":0,"missionAndCount":{"1":0,"2":3}})"},
      {R"({"finish":0,"missionAndCount":{"2":5}})", R"({"finish":0,"missionAndCount":{"1":5}})"},
      {R"({"finish":0,"missionAndCount":{"7":1,"3":2}})", R"({"finish":0,"missionAndCount":{"1":1,"2":2}})"},
      {R"({"finish":1700000000,"missionAndCount":[3,0]})", R"({"finish":1700000000,"missionAndCount":{"1":3,"2":0}})"},
      {R"({"finish":"1","missionAndCount":{"1":"4"}})", R"({"finish":1,"missionAndCount":{"1":4}})"},
      {R"({"finish":0})", R"({"finish":0,"missionAndCount":{}})"},
      {R"({"finish":0,"missionAndCount":{"1":999999}})", R"({"finish":0,"missionAndCount":{"1":999999}})"},
      {"not json", std::nullopt},
      {R"(["finish", 0])", std::nullopt},
      {R"({"missionAndCount":{"1":0}})", std::nullopt},
      {R"({"finish":"soon","missionAndCount":{}})", std::nullopt},
      {R"({"finish":0,"missionAndCount":{"1":"many"}})", std::nullopt},
      {R"({"finish":0,"missionAndCount":{"1":1.5}})", std::nullopt},
      {R"({"finish":99999999999,"missionAndCount":{}})", std::nullopt},
      {R"({"finish":0,"missionAndCount":7})", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    const std::optional<QuestItemData> record = QuestItemData::FromSavedText(c.saved);
    // An assert and not an expect: the expected text is dereferenced below, which is valid only if
    // both sides hold a value.
    ASSERT_EQ(record.has_value(), c.written.has_value());
    if (record) {
      EXPECT_EQ(record->ToJson(), *c.written);
    }
  }
}

// Entries are compared as a list, so their order counts too. A map sorted by key would put "1" and
// "2" before "finished", so the event's data has to keep the order in which it was filled.
TEST(QuestItemDataTest, TheCompletionRecordHoldsFinishedThenEachMission) {
  const QuestEventArgs args = QuestManager::CreateQuestArgs("12", QuestItemData(1700000000, {{1, 3}, {2, 999999}}));
  EXPECT_EQ(args.QuestID, "12");
  std::vector<std::pair<std::string, int>> entries(args.missionData.begin(), args.missionData.end());
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, int>>{{"finished", 1700000000}, {"1", 3}, {"2", 999999}}));
}

}  // namespace
}  // namespace sky::test
