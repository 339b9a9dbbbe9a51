// The tap game's records: the import of the configuration's "Clicker" entry into the data asset,
// the shipped asset against the shipped configuration, and the player's record with its daily
// reset and its saved form.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/json.h"
#include "minigames/clicker_data.h"
#include "support/scratch.h"

namespace sky::test {
namespace {
namespace json = boost::json;
using Kind = ClickerImprovementData::BoostType;

// TEXT must be valid JSON, as the parse result is dereferenced directly.
json::value Parse(std::string_view text) { return *eng::json::parse(text); }

// A configuration whose one clicker uses booster BOOSTER (an entry of "storage" under 2260).
json::value ConfigWithBooster(std::string_view booster) {
  // BOOSTER is pasted in as raw JSON, so it must be a complete value. The clicker's "useRes" names
  // 2260, which is how the import reaches it.
  return Parse(std::string(R"({"storage": {
    "2260": )") + std::string(booster) + R"(,
    "2250": {"type": "Clicker", "title": "t", "levels": {"a": {"order": "1", "sRes": ["2245"], "BSView": "b",
      "iconView": "i", "description": "d", "rooms": {"1": {"time": "30", "clicks": "40", "rew": ["r1"]}},
      "useRes": ["2260"]}}}}})");
}

// The kind is chosen in order: a "bonusTime" wins over everything; then "mul" "0" gives multy and
// "1" gives sum; any other value or none gives holder. Numbers may be texts or plain numbers, and
// empty or missing ones count as 0. The price is the "5" member of "currency".
TEST(ClickerImport, EachBoosterKindAndItsMembers) {
  struct Case {
    const char* name;
    const char* entry;
    bool present;
    Kind kind;
    int time, sum, clickps, bonusTime, rubyCost;
    const char* label;
  };
  const Case cases[] = {
      {"hold", R"({"mul": "2", "clickps": "4", "time": "10", "currency": {"5": "3"}})", true, Kind::holder, 10, 0, 4, 0, 3, ""},
      {"multiplier", R"({"mul": "0", "sum": "2", "time": "15", "currency": {"5": "5"}, "labelview": "best"})", true,
       Kind::multy, 15, 2, 0, 0, 5, "best"},
      {"adding", R"({"mul": "1", "sum": "3", "time": "20", "currency": {"5": 4}})", true, Kind::sum, 20, 3, 0, 0, 4, ""},
      {"time wins over mul", R"({"bonusTime": "10", "mul": "0", "currency": {"5": "2"}})", true, Kind::bonusTime, 0, 0, 0,
       10, 2, ""},
      {"unknown mul is hold", R"({"mul": "7", "currency": {"5": "1"}})", true, Kind::holder, 0, 0, 0, 0, 1, ""},
      {"empty optional members stay 0", R"({"mul": "0", "sum": "", "time": "", "labelview": "", "currency": {"5": "1"}})",
       true, Kind::multy, 0, 0, 0, 0, 1, ""},
      {"missing optional members", R"({"currency": {"5": "1"}})", true, Kind::holder, 0, 0, 0, 0, 1, ""},
      {"disabled", R"({"enabled": "0", "mul": "0", "currency": {"5": "1"}})", false, Kind::holder, 0, 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh asset for each case, so no booster from the case before can be counted.
    ClickerDataAsset asset;
    asset.UpdateData(ConfigWithBooster(c.entry));
    ASSERT_EQ(asset.clickers.size(), 1u);
    const auto& boosters = asset.clickers[0].improvements;
    // A disabled booster is left out while its clicker stays. The count has to be asserted before
    // the first element is read.
    ASSERT_EQ(boosters.size(), c.present ? 1u : 0u);
    if (!c.present) continue;
    const ClickerImprovementData& b = boosters[0];
    EXPECT_EQ(b.sid, 2260);
    EXPECT_EQ(b.boostType, c.kind);
    EXPECT_EQ(b.time, c.time);
    EXPECT_EQ(b.sum, c.sum);
    EXPECT_EQ(b.holderPeriodicity, c.clickps);
    EXPECT_EQ(b.bonusTime, c.bonusTime);
    EXPECT_EQ(b.rubyCost, c.rubyCost);
    EXPECT_EQ(b.label, c.label);
  }
}

// Clickers keep their place in the file and are numbered by it: "zeta" gets sid 0 although its
// order is 5 and that of "alpha" is 1. Rooms, in contrast, are taken by number, so "1" gives the
// first time, 30, even though "2" is written before it. Only the first "rew" of a room is used,
// and a clicker with no rooms has maxLevel 0.
TEST(ClickerImport, ClickersInLevelsOrderWithTheirRoomsAndCurrency) {
  ClickerDataAsset asset;
  asset.UpdateData(Parse(R"({"storage": {
    "9": {"type": "Material"},
    "2250": {"type": "Clicker", "title": "choose", "preview": "p", "description": "all", "levels": {
      "zeta": {"order": "5", "sRes": ["2245"], "BSView": "z", "iconView": "zi", "description": "zd",
               "rooms": {"2": {"time": 20, "clicks": "60", "rew": ["z2"]}, "1": {"time": "30", "clicks": 40, "rew": ["z1", "x"]}}},
      "alpha": {"order": "1", "sRes": ["2246"], "BSView": "a", "rooms": {}}}},
    "2251": {"type": "Clicker", "levels": {"late": {"rooms": {}}}}}})"));
  EXPECT_EQ(asset.title, "choose");
  EXPECT_EQ(asset.preview, "p");
  EXPECT_EQ(asset.description, "all");
  ASSERT_EQ(asset.clickers.size(), 2u) << "the first \"Clicker\" entry only";
  const ClickerSOData& z = asset.clickers[0];
  EXPECT_EQ(z.sid, 0);
  EXPECT_EQ(z.order, 5);
  EXPECT_EQ(z.clickerValute, 2245);
  EXPECT_EQ(z.switchItemSprite, "z");
  EXPECT_EQ(z.iconView, "zi");
  EXPECT_EQ(z.description, "zd");
  EXPECT_EQ(z.maxLevel, 2);
  EXPECT_EQ(z.time, (std::vector<int>{30, 20})) << "levels by their number, not their place";
  EXPECT_EQ(z.clicks, (std::vector<int>{40, 60}));
  EXPECT_EQ(z.rew, (std::vector<std::string>{"z1", "z2"}));
  EXPECT_EQ(asset.clickers[1].sid, 1);
  EXPECT_EQ(asset.clickers[1].clickerValute, 2246);
  EXPECT_EQ(asset.clickers[1].maxLevel, 0);
}

TEST(ClickerImport, NoClickerEntryLogsDataIsEmptyAndLeavesNoClickers) {
  // One configuration has a storage without a clicker, the other has no storage at all; both must
  // end in the same way.
  for (const char* config : {R"({"storage": {"1": {"type": "Material"}}})", R"({"crafting": {}})"}) {
    SCOPED_TRACE(config);
    ClickerDataAsset asset;
    // Leftovers from an earlier import: the list must be emptied, not merely left alone. The log
    // capture has to exist before the call to catch its message.
    asset.clickers.resize(2);
    LogCapture log;
    asset.UpdateData(Parse(config));
    EXPECT_TRUE(asset.clickers.empty());
    EXPECT_TRUE(log.has(eng::log::Level::Error, "Data is empty"));
  }
}

TEST(ClickerImport, ALevelMissingFromRoomsStopsTheImportNamingIt) {
  ClickerDataAsset asset;
  // Levels must run from 1 without a gap. Rooms "1" and "3" make two levels, but number 2 isn't
  // there, so the import throws and doesn't skip or renumber.
  EXPECT_THROW(asset.UpdateData(Parse(R"({"storage": {"2250": {"type": "Clicker", "levels": {
      "a": {"rooms": {"1": {"time": "1", "clicks": "1", "rew": ["r"]}, "3": {"time": "1", "clicks": "1", "rew": ["r"]}}}}}}})")),
               std::runtime_error);
}

// Ties the two shipped files together: a change to the configuration or to the import rules fails
// here until the asset is written anew.
TEST(ClickerAsset, TheShippedAssetIsTheImportOfTheShippedConfiguration) {
  auto read = [](const char* file) {
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ClickerDataAsset imported;
  imported.UpdateData(Parse(read("dataJSON/game.json")));
  const ClickerDataAsset shipped = ClickerDataAsset::FromJson(Parse(read("GameDataSO/Clicker/clicker.json")));
  // Without this, two empty assets would compare equal and the test would pass on no data.
  EXPECT_FALSE(shipped.clickers.empty());
  EXPECT_EQ(shipped, imported)
      << "run clicker_converter --source assets/dataJSON/game.json --out assets/GameDataSO/Clicker/clicker.json";
  EXPECT_EQ(ClickerDataAsset::FromJson(Parse(imported.ToText())), imported) << "the asset's text reads back whole";
}

// ---- the player's record ----

constexpr std::int64_t kNow = 1767603600;       // 2026-01-05 09:00 UTC
// 54000 s, or 15 hours, after kNow. The value still fits a 32-bit int, which the casts to the
// record's timeToReset below depend on.
constexpr std::int64_t kMidnight = 1767657600;  // the next UTC midnight

// The reset time decides what survives reading: ahead of now, the level stays; past, level and
// reset time both become 0 while the boosters remain. One bad entry makes the whole record
// unreadable, even with a good entry beside it.
TEST(ClickerRecord, ReadsEachEntryWithTheDailyResetAndKeepsWhatItCannotChange) {
  // A level of -1 marks a record expected to have no entries. For unreadable cases the
  // expectations after the flag aren't looked at.
  struct Case {
    const char* name;
    std::string member;
    bool readable;
    int shown, level, resetTime;
    std::vector<ImprovementSave> boosters;
  };
  // One time on each side of kNow: the coming midnight, and an hour ago.
  const std::string ahead = std::to_string(kMidnight), past = std::to_string(kNow - 3600);
  const Case cases[] = {
      {"reset time ahead keeps the level",
       R"({"clickerWindowIsAlredyShow": 0, "clickersSave": {"1": {"improvements": [{"sid": 2254, "time": 95}], "currentLevel": 2, "timeToReset": )" +
           ahead + "}}}",
       true, 0, 2, static_cast<int>(kMidnight), {{2254, 95}}},
      {"reset time past starts the day again, boosters kept",
       R"({"clickerWindowIsAlredyShow": 0, "clickersSave": {"1": {"improvements": [{"sid": 2254, "time": 95}], "currentLevel": 3, "timeToReset": )" +
           past + "}}}",
       true, 0, 0, 0, {{2254, 95}}},
      {"numbers as texts",
       R"({"clickerWindowIsAlredyShow": "1", "clickersSave": {"1": {"improvements": [{"sid": "2253", "time": "7"}], "currentLevel": "1", "timeToReset": ")" +
           ahead + "\"}}}",
       true, 1, 1, static_cast<int>(kMidnight), {{2253, 7}}},
      {"the shown flag 1 is kept",
       R"({"clickerWindowIsAlredyShow": 1, "clickersSave": {}})", true, 1, -1, 0, {}},
      {"a level that is no number",
       R"({"clickerWindowIsAlredyShow": 0, "clickersSave": {"0": {"improvements": [], "currentLevel": 1, "timeToReset": )" + ahead +
           R"(}, "1": {"improvements": [], "currentLevel": "two", "timeToReset": )" + ahead + "}}}",
       false, 0, 0, 0, {}},
      {"a missing member",
       R"({"clickerWindowIsAlredyShow": 0, "clickersSave": {"1": {"currentLevel": 1, "timeToReset": 0}}})", false, 0, 0, 0, {}},
      {"a booster without its time",
       R"({"clickerWindowIsAlredyShow": 0, "clickersSave": {"1": {"improvements": [{"sid": 1}], "currentLevel": 1, "timeToReset": 0}}})",
       false, 0, 0, 0, {}},
      {"no flag", R"({"clickersSave": {}})", false, 0, 0, 0, {}},
      {"not an object", R"("broken")", false, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The time is passed in, so the result doesn't depend on the clock of the machine running the
    // test.
    const auto record = ClickerSaveData::FromJson(Parse(c.member), kNow);
    ASSERT_EQ(record.has_value(), c.readable);
    if (!c.readable) continue;
    EXPECT_EQ(record->clickerWindowIsAlredyShow, c.shown);
    if (c.level < 0) {
      EXPECT_TRUE(record->clickersSave.empty());
      continue;
    }
    ASSERT_TRUE(record->clickersSave.contains(1));
    const ClickerConcreteSaveData& e = record->clickersSave.at(1);
    EXPECT_EQ(e.currentLevel, c.level);
    EXPECT_EQ(e.timeToReset, c.resetTime);
    EXPECT_EQ(e.improvements, c.boosters);
  }
}

// The saved form is compared as text, so the order of the members counts as well as their values.
TEST(ClickerRecord, TheSavedFormHasItsMembersInOrderAndReadsBack) {
  ClickerSaveData record;
  record.clickerWindowIsAlredyShow = 1;
  // The values are improvements, level and reset time, in that order. With the reset time ahead of
  // kNow, level 2 survives reading back; the second entry is already all zeros, so a reset changes
  // nothing in it and the round trip compares equal.
  record.clickersSave[0] = {{{2254, 95}}, 2, static_cast<int>(kMidnight)};
  record.clickersSave[1] = {{}, 0, 0};
  EXPECT_EQ(eng::json::serialize(record.ToJson()),
            R"({"clickerWindowIsAlredyShow":1,"clickersSave":{"0":{"improvements":[{"sid":2254,"time":95}],"currentLevel":2,)"
            R"("timeToReset":1767657600},"1":{"improvements":[],"currentLevel":0,"timeToReset":0}}})");
  // FromJson gives an optional, and an empty one never equals a record, so an unreadable result
  // fails here too.
  EXPECT_EQ(ClickerSaveData::FromJson(record.ToJson(), kNow), record);
}

TEST(ClickerRecord, BoosterTimesBySid) {
  // Sid 2252 appears twice, with 4 and 6: the first entry answers, so the time is 4 and not the
  // sum 10. For an unknown sid the time is 0 and the entry is null, so a time of 0 alone doesn't
  // tell an absent booster from one with no time left.
  const ClickerConcreteSaveData e{{{2252, 4}, {2253, 9}, {2252, 6}}, 0, 0};
  EXPECT_EQ(e.GetUseTimeBySid(2252), 4) << "the first entry";
  EXPECT_EQ(e.GetUseTimeBySid(2253), 9);
  EXPECT_EQ(e.GetUseTimeBySid(2255), 0);
  EXPECT_EQ(e.GetImprovementBySid(2255), nullptr);
}

}  // namespace
}  // namespace sky::test
