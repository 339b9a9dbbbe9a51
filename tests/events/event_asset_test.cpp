// The event asset's import from a configuration's "eventmissions" and "randomdrop" (the event
// converter runs it), the asset's own form, and the shipped event as a player meets it.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/json.h"
#include "events/event_data.h"

namespace sky::test {
namespace {

// Opens in binary mode so the bytes come back unchanged, which the text comparison with the
// converter's output depends on. A file that can't be opened gives an empty string rather than an
// error, so a missing asset only shows up in what the caller does with the text.
std::string ReadEventFile(const std::string& relative) {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts from a default asset, so a field the import doesn't set keeps its default. The parse
// result is dereferenced unchecked: config must be valid JSON, even in the cases that expect the
// import to fail.
EventDataAsset ImportEvent(std::string_view config) {
  EventDataAsset a;
  a.UpdateData(*eng::json::parse(config));
  return a;
}

// Turns a failed import into its message, so cases can compare text. An empty result means the
// import went through. Only std::runtime_error is caught; an exception outside that type escapes
// and fails the test.
std::string ImportError(std::string_view config) {
  try {
    ImportEvent(config);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// Numbers come both quoted and bare, since the import has to accept either. Key order is
// deliberate: mission "2" stands before "1" and option "b" before "a", to tell sorting by number
// from keeping document order. Event 13 has a lower "order" than 12 but comes second, so it must
// be ignored. In the drop tables, entry 2 is off, entry 3 has no "enabled" at all, and entries 1
// and 4 share a kind.
constexpr const char* kSmallEvent = R"({
  "eventmissions": {"12": {"enabled": "1", "order": "3", "tstart": {"time": ["100", 200]}, "tend": {"time": [300, "400"]},
    "skiptime": "60", "skipfor": {"c": ["15", 30]}, "kVal": "", "reward": {"5": "2", "3": 40},
    "BSView": "big", "IconView": "icon", "title": "t", "description": "d",
    "missions": {"2": {"skipcost": 4, "rewardpm": {"4": 1}, "mset": {"1": {"needmat": {"10": 1}}}},
                 "1": {"skipcost": "3", "cCount": 2, "cText": "ok", "rewardpm": {"3": 9, "4": 2},
                       "mset": {"b": {"needmat": {"11": "2", "10": 1}}, "a": {"needmat": {"12": 5}}}}}},
                    "13": {"enabled": "1", "order": 1, "skiptime": 1, "missions": {}}},
  "randomdrop": {
    "1": {"enabled": "1", "type": "field", "drop": [{"chance": "10", "count": "1", "material": "2811"}, {"chance": "99", "count": "9", "material": "1"}]},
    "2": {"enabled": "0", "type": "field", "drop": [{"chance": "50", "count": "1", "material": "2812"}]},
    "3": {"type": "Resource", "drop": [{"chance": "5", "count": "2", "material": "2813"}]},
    "4": {"enabled": "1", "type": "field", "drop": [{"chance": "20", "count": "3", "material": "2812"}]}}
})";

TEST(EventAssetImport, ReadsTheFirstEventItsMissionsInNumberOrderAndTheDropTablesGroupedByKind) {
  const EventDataAsset a = ImportEvent(kSmallEvent);
  EXPECT_EQ(a.ID, 12);
  // The level comes from the event's "order", here "3"; it doesn't rank the event among the
  // others.
  EXPECT_EQ(a.needLevel, 3);
  EXPECT_EQ(a.valuteSid, 0) << "an empty currency";
  // Each "time" is a pair, Android first and iOS second, so ["100", 200] starts the event at 100
  // on one and 200 on the other.
  EXPECT_EQ(a.androidStartTime, 100);
  EXPECT_EQ(a.iosStartTime, 200);
  EXPECT_EQ(a.androidEndTime, 300);
  EXPECT_EQ(a.iosEndTime, 400);
  EXPECT_EQ(a.recoveryTime, 60);
  EXPECT_EQ(a.skipRecoveryCost, 15) << "the first price";
  EXPECT_EQ(a.reward, (SidCounts{{5, 2}, {3, 40}})) << "in the configuration's order";
  EXPECT_EQ(a.butyShotSpriteName, "big");
  EXPECT_EQ(a.iconSpriteName, "icon");
  EXPECT_FALSE(a.hasOneTimeComplete);
  ASSERT_EQ(a.requestData.size(), 2u);
  // This is mission "1", though the configuration writes "2" first: missions are sorted by number,
  // while their options below stay as written.
  const EventRequestData& first = a.requestData[0];
  EXPECT_EQ(first.skipCost, 3);
  EXPECT_EQ(first.maxCompleteCount, 2);
  EXPECT_EQ(first.completeDescription, "ok");
  EXPECT_EQ(first.rewards, (SidCounts{{3, 9}, {4, 2}}));
  ASSERT_EQ(first.missionOptions.size(), 2u);
  EXPECT_EQ(first.missionOptions[0].requestSids, (SidCounts{{11, 2}, {10, 1}})) << "options in document order";
  EXPECT_EQ(first.missionOptions[1].requestSids, (SidCounts{{12, 5}}));
  EXPECT_EQ(a.requestData[1].maxCompleteCount, 0) << "no \"cCount\"";
  ASSERT_EQ(a.typesData.size(), 2u);
  // Entries 1 and 4 merge into one "field" table in entry order. Entry 2 is off, so its chance of
  // 50 is absent, and the second drop of entry 1 (chance 99) is passed over.
  EXPECT_EQ(a.typesData[0], TypeData("field", {{10, 1, "2811"}, {20, 3, "2812"}})) << "the first drop of each entry";
  // Entry 3 has no "enabled" key and is still imported; only an explicit "0" keeps entry 2 out.
  // The kind keeps its capital letter here.
  EXPECT_EQ(a.typesData[1], TypeData("Resource", {{5, 2, "2813"}}));
  // The lookup ignores the case of the stored kind but not of the one asked for. It returns a
  // pointer into the asset's own table, so the result is valid only while the asset lives and its
  // tables don't change.
  EXPECT_EQ(a.GetMaterialsDropInfoByType("resource"), &a.typesData[1].materials);
  EXPECT_EQ(a.GetMaterialsDropInfoByType("Resource"), nullptr) << "the kind asked is lower case";

  // Compares serialized text, so a field lost or altered on the way back shows up as long as
  // ToJson writes it.
  const EventDataAsset back = EventDataAsset::FromJson(a.ToJson());
  EXPECT_EQ(eng::json::serialize(back.ToJson()), eng::json::serialize(a.ToJson()));
}

TEST(EventAssetImport, LeavesTheAssetAsItWasWithoutAnEnabledEvent) {
  const struct Case {
    const char* name;
    const char* config;
  } cases[] = {
      {"no events", R"({"eventmissions": {}, "randomdrop": {"1": {"type": "field", "drop": [{"chance": "1", "count": "1", "material": "5"}]}}})"},
      {"no section", R"({"randomdrop": {}})"},
      {"the first one off", R"({"eventmissions": {"4": {"enabled": "0", "order": 1}}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EventDataAsset a = ImportEvent(c.config);
    EXPECT_EQ(a.ID, 0);
    EXPECT_TRUE(a.requestData.empty());
  }
}

// Each message is the path to the value followed by the problem, so a bad entry can be found in a
// large configuration. Missions are looked up from number 1, which is why a lone "2" is reported
// as a missing "1". The case with reward "x" also has an empty "mset", and the reward is the one
// reported: rewards are read before options.
TEST(EventAssetImport, AValueItCannotReadStopsTheImportNamingItsPlace) {
  const struct Case {
    const char* event;
    const char* message;
  } cases[] = {
      {R"({"enabled": "1", "skiptime": 1, "missions": {}})", R"(eventmissions/9: has no "order")"},
      {R"({"enabled": "1", "order": "two", "skiptime": 1, "missions": {}})", R"(eventmissions/9/order: not a whole number: "two")"},
      {R"({"enabled": "1", "order": 1, "skiptime": 1, "missions": {"2": {}}})", R"(eventmissions/9/missions: has no "1")"},
      {R"({"enabled": "1", "order": 1, "skiptime": 1, "missions": {"1": {"skipcost": 1, "rewardpm": {}, "mset": {}}}})",
       "eventmissions/9/missions/1/mset: has no option"},
      {R"({"enabled": "1", "order": 1, "skiptime": 1, "missions": {"1": {"skipcost": 1, "rewardpm": {"x": 1}, "mset": {}}}})",
       R"(eventmissions/9/missions/1/rewardpm/x (item id): not a whole number: "x")"},
      {R"({"enabled": "1", "order": 1, "skiptime": 1, "tstart": {"time": "soon"}, "missions": {}})",
       "eventmissions/9/tstart/time: not a list of dates"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ImportError(std::string(R"({"eventmissions": {"9": )") + c.event + "}}"), c.message);
  // Event 9 is off here, yet the empty drop list still stops the import: drop tables are checked
  // whatever the state of the event.
  EXPECT_EQ(ImportError(R"({"eventmissions": {"9": {"enabled": "0"}}, "randomdrop": {"1": {"type": "field", "drop": []}}})"),
            "randomdrop/1/drop: not a list of drops");
}

TEST(EventAssetFile, IsTheConverterOutputOfTheConfigurationAndReadsBackTheSame) {
  const auto config = eng::json::parse(ReadEventFile("dataJSON/game.json"));
  // Must come before the dereference below; a missing or malformed configuration then ends the
  // test here.
  ASSERT_TRUE(config);
  EventDataAsset asset;
  asset.UpdateData(*config);
  const std::string file = ReadEventFile("GameDataSO/Events/events.json");
  // Compares the whole text, so a change to the configuration, or to how the asset is written,
  // fails until the converter is run again.
  EXPECT_EQ(asset.ToText(), file)
      << "run event_converter --source assets/dataJSON/game.json --out assets/GameDataSO/Events/events.json";
  const EventDataAsset back = EventDataAsset::FromJson(*eng::json::parse(file));
  EXPECT_EQ(eng::json::serialize(back.ToJson()), eng::json::serialize(asset.ToJson()));
}

TEST(EventAssetFile, TheShippedEventRunsForTheLocalGameFromLevelTwoWithFourMissionsOfTwoOrThreeOptions) {
  const EventDataAsset a = EventDataAsset::FromJson(*eng::json::parse(ReadEventFile("GameDataSO/Events/events.json")));
  EXPECT_EQ(a.androidStartTime, 1767225600) << "1 January 2026 UTC";
  EXPECT_EQ(a.androidEndTime, 2114380800) << "1 January 2037 UTC";
  EXPECT_EQ(a.needLevel, 2);
  EXPECT_EQ(a.valuteSid, 2023);
  EXPECT_FALSE(a.hasOneTimeComplete);
  EXPECT_FALSE(a.reward.empty());
  ASSERT_EQ(a.requestData.size(), 4u);
  const auto config = eng::json::parse(ReadEventFile("dataJSON/game.json"));
  const boost::json::object& storage = config->at("storage").as_object();
  // A set, because several kinds may drop the same material and the count below is of distinct
  // ones.
  std::set<std::string> dropped;
  for (const TypeData& t : a.typesData)
    for (const EventMaterial& m : t.materials) dropped.insert(m.sid);
  for (const std::string& sid : dropped) EXPECT_TRUE(storage.contains(sid)) << sid;
  EXPECT_EQ(dropped.size(), 3u) << "three event materials";
  // Kinds are asked for in lower case, as the lookup requires. A null result would mean that
  // collects of that kind drop nothing.
  for (const char* kind : {"field", "building", "animal", "resource", "energy"})
    EXPECT_TRUE(a.GetMaterialsDropInfoByType(kind)) << kind;
  for (const EventRequestData& m : a.requestData) {
    EXPECT_GE(m.missionOptions.size(), 2u);
    EXPECT_LE(m.missionOptions.size(), 3u);
    EXPECT_FALSE(m.rewards.empty());
    // Storage keys are strings while requests hold numbers, hence the conversion. An item missing
    // from storage would leave an option asking for something the game doesn't define.
    for (const MissionOption& o : m.missionOptions)
      for (const auto& [sid, count] : o.requestSids) EXPECT_TRUE(storage.contains(std::to_string(sid))) << sid;
  }
}

}  // namespace
}  // namespace sky::test
