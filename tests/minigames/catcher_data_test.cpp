// The catcher's records: the import of the configuration's "catcher"."1" into the data asset, the
// shipped asset against the shipped configuration, and the run's saved record.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "engine/json.h"
#include "minigames/catcher_data.h"
#include "support/scratch.h"

namespace sky::test {
namespace {
namespace json = boost::json;
using Effect = CatcherBoosterData::EffectType;

// The parse result is dereferenced unchecked, so TEXT has to be valid JSON; the broken records
// further down are therefore well-formed JSON of the wrong shape.
json::value CatcherParse(std::string_view text) { return *eng::json::parse(text); }

// A configuration of two rooms (keyed out of order), two falling items and the boosters BOOSTERS
// (entries of "storage" under 60 to 63).
json::value CatcherConfig(std::string_view boosters) {
  // BOOSTERS is spliced in directly behind entry 41, so it is either empty or starts with a comma.
  // "boostList" names 60 to 63 whatever is passed, which lets a test leave boosters out. Numbers
  // stand partly as text and partly bare, so that both forms go through the import.
  return CatcherParse(std::string(R"({"storage": {
    "40": {"title": "Candy", "preview": "candy", "description": "sweet", "pointsPrice": "3", "fallingSpeed": "150.5"},
    "41": {"title": "Stone", "preview": "stone", "pointsPrice": "-2", "fallingSpeed": 90})") +
                      std::string(boosters) + R"(},
    "catcher": {"1": {"level": "7", "IconView": "ico", "BSView": "pic", "labelview": "lab", "name": "n",
      "description": "d", "kCurrency": "2023", "require": {"30": "1", "31": "2"}, "sLife": ["32", "33"],
      "lifePrice": {"5": "12"}, "tStart": {"Android": "1000", "iOS": "1100"}, "tEnd": {"Android": "2000", "iOS": 2100},
      "startLifes": "3",
      "rooms": {"b": {"order": "2", "time": "50", "pointsCount": "40", "reward": {"2023": "8", "3": 150},
                      "goodMaterials": "60", "lSpeed": "1.5", "material": ["40", "41"]},
                "a": {"order": "1", "time": "45", "pointsCount": "20", "reward": {"3": "100"},
                      "goodMaterials": "80", "lSpeed": "1", "material": ["40"]}},
      "mList": ["40", "41"], "boostList": ["60", "61", "62", "63"]}}})");
}

TEST(CatcherImport, TheEntryItsRoomsAndItsFallingItems) {
  CatcherDataAsset a;
  a.UpdateData(CatcherConfig(R"(, "60": {"effect": "0", "target": "41", "time": "10", "price": {"5": "3"}})"));
  EXPECT_EQ(a.ID, 1);
  EXPECT_EQ(a.openLevel, 7);
  EXPECT_EQ(a.iconView, "ico");
  EXPECT_EQ(a.bSView, "pic");
  EXPECT_EQ(a.keyValuteSid, 2023);
  EXPECT_EQ(a.ticketSid, 31) << "the last key of \"require\"";
  EXPECT_EQ(a.liveSid, 32) << "the first of \"sLife\"";
  EXPECT_EQ(a.continueCost, 12);
  EXPECT_EQ(a.androidStartTime, 1000);
  EXPECT_EQ(a.androidEndTime, 2000);
  EXPECT_EQ(a.iosEndTime, 2100);
  EXPECT_EQ(a.startLives, 3);
  ASSERT_EQ(a.rooms.size(), 2u);
  // Room "b" is written before "a" but has the higher "order", so sorting by either key or "order"
  // would put the other room first.
  EXPECT_EQ(a.rooms[0].order, 2) << "rooms in the key order of \"rooms\"";
  EXPECT_EQ(a.rooms[0].roomTime, 50);
  EXPECT_EQ(a.rooms[0].needPointsCount, 40);
  // The pairs of "reward" become two parallel lists: index 0 is 2023 with 8, index 1 is 3 with
  // 150. The ids keep the order of the text and are not sorted.
  EXPECT_EQ(a.rooms[0].rewardSids, (std::vector<int>{2023, 3}));
  EXPECT_EQ(a.rooms[0].rewardCouns, (std::vector<int>{8, 150}));
  EXPECT_EQ(a.rooms[0].goodFalingObjectsProcent, 60);
  EXPECT_FLOAT_EQ(a.rooms[0].fallingSpeed, 1.5f);
  EXPECT_EQ(a.rooms[0].fallingSids, (std::vector<int>{40, 41}));
  EXPECT_EQ(a.rooms[1].order, 1);
  ASSERT_EQ(a.fallingObjects.size(), 2u);
  // The whole record is compared with ==, which works for the speed because 150.5 has an exact
  // float value.
  EXPECT_EQ(a.fallingObjects[0], (CatcherFallingObjectData{40, 3, 150.5f, "Candy", "candy", "sweet"}));
  EXPECT_FALSE(a.fallingObjects[1].IsGood()) << "fewer than 1 point: a bad item";
  EXPECT_FLOAT_EQ(a.fallingObjects[1].fallingSpeed, 90);
}

TEST(CatcherImport, EachBoosterEffectReadsItsOwnCount) {
  struct Case {
    const char* name;
    const char* entry;
    Effect effect;
    int count, time, price;
  };
  // The first two entries carry both "target" and "lifesCount", so reading the wrong one shows:
  // effect 0 has to give 41 and not 9, effect 1 has to give 20 and not 41. An empty or absent
  // "time" and an absent "price" give 0.
  const Case cases[] = {
      {"ignore: the target", R"({"effect": "0", "target": "41", "lifesCount": "9", "time": "10", "price": {"5": "3"}})",
       Effect::spawnIgnore, 41, 10, 3},
      {"good share", R"({"effect": "1", "lifesCount": "20", "target": "41", "time": "12", "price": {"5": 4}})",
       Effect::goodBooster, 20, 12, 4},
      {"lives, empty time", R"({"effect": "2", "lifesCount": "1", "time": "", "price": {"5": "4"}})", Effect::hpAdd, 1, 0, 4},
      {"freezer, negative", R"({"effect": "3", "lifesCount": "-50", "time": "8", "price": {"5": "5"}})",
       Effect::timeFreezer, -50, 8, 5},
      {"no time, no price", R"({"effect": "2", "lifesCount": "2"})", Effect::hpAdd, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh asset, so the list's size of 1 comes from this import alone.
    CatcherDataAsset a;
    a.UpdateData(CatcherConfig(std::string(R"(, "60": )") + c.entry));
    ASSERT_EQ(a.boosters.size(), 1u) << "the missing boosters are left out";
    const CatcherBoosterData& b = a.boosters[0];
    EXPECT_EQ(b.sid, 60);
    EXPECT_EQ(b.effectType, c.effect);
    EXPECT_EQ(b.count, c.count);
    EXPECT_EQ(b.time, c.time);
    EXPECT_EQ(b.price, c.price);
  }
}

TEST(CatcherImport, NoCatcherLeavesTheAssetAsItWasAndAMissingItemIsNamed) {
  CatcherDataAsset a;
  // The 4 is a marker: it differs from the 7 in CatcherConfig, and it must survive both a
  // configuration without "catcher" and one where it is null.
  a.openLevel = 4;
  a.UpdateData(CatcherParse(R"({"storage": {}})"));
  a.UpdateData(CatcherParse(R"({"catcher": null})"));
  EXPECT_EQ(a.openLevel, 4);
  EXPECT_TRUE(a.rooms.empty());
  LogCapture log;
  // With no booster entries, all four ids of "boostList" are unresolved. The import goes on
  // without them and logs the miss; the check picks 61 as a sample.
  a.UpdateData(CatcherConfig(""));
  EXPECT_TRUE(log.has(eng::log::Level::Error, "booster 61 has no \"storage\" entry"));
  EXPECT_TRUE(a.boosters.empty());
}

TEST(CatcherAsset, TheShippedAssetIsTheImportOfTheShippedConfiguration) {
  // Binary mode hands the bytes over as they are stored, with no line-end conversion.
  auto read = [](const char* file) {
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  CatcherDataAsset imported;
  imported.UpdateData(CatcherParse(read("dataJSON/game.json")));
  const auto shipped = CatcherDataAsset::FromJson(CatcherParse(read("GameDataSO/MiniGames/catcher.json")));
  // The lines below dereference the result, so a failed read has to end the test here.
  ASSERT_TRUE(shipped);
  EXPECT_EQ(shipped->rooms.size(), 3u);
  EXPECT_EQ(shipped->startLives, 3);
  EXPECT_EQ(*shipped, imported)
      << "run catcher_converter --source assets/dataJSON/game.json --out assets/GameDataSO/MiniGames/catcher.json";
  // The optional is compared with a plain asset, so a text that does not read back at all fails
  // here just like one that loses a member.
  EXPECT_EQ(CatcherDataAsset::FromJson(CatcherParse(imported.ToText())), imported) << "the asset's text reads back whole";
  // One booster of each effect, good and bad items, every room's items among them.
  std::set<Effect> effects;
  // The set drops repeats, so 4 means four different effects and not merely four boosters.
  for (const auto& b : imported.boosters) effects.insert(b.effectType);
  EXPECT_EQ(effects.size(), 4u);
  bool good = false, bad = false;
  for (const auto& f : imported.fallingObjects) (f.IsGood() ? good : bad) = true;
  EXPECT_TRUE(good && bad);
  // A room holds only ids; each must be found among the asset's falling items, or the room would
  // name an item without points or speed.
  for (const auto& room : imported.rooms)
    for (int sid : room.fallingSids)
      EXPECT_TRUE(std::any_of(imported.fallingObjects.begin(), imported.fallingObjects.end(),
                              [&](const auto& f) { return f.sid == sid; }))
          << "room " << room.order << " drops " << sid;
}

TEST(CatcherAsset, ABrokenAssetReadsAsNone) {
  // Three ways to be broken: members are missing, the root is no object, and the parallel reward
  // lists differ in length (two ids, one count).
  for (const char* text : {R"({"ID": 1})", R"("rooms")", R"({"rooms": [{"rewardSids": [1, 2], "rewardCouns": [3]}]})"}) {
    SCOPED_TRACE(text);
    // The capture is made anew for each text, so an error logged for an earlier one cannot satisfy
    // the check.
    LogCapture log;
    EXPECT_FALSE(CatcherDataAsset::FromJson(CatcherParse(text)));
    EXPECT_TRUE(log.has(eng::log::Level::Error, "CatcherMiniGame"));
  }
}

TEST(CatcherRecord, ReadOnlyWhenItsIdMatchesAndEveryMemberReads) {
  struct Case {
    const char* name;
    const char* member;
    bool readable;
    int openRoom, canEnter;
  };
  // Numbers may come as text, as in the import. One bad member rejects the whole record; no
  // half-read record with defaults comes back.
  const Case cases[] = {
      {"numbers", R"({"ID": 1, "canEnter": 1, "openRoom": 2})", true, 2, 1},
      {"texts", R"({"ID": "1", "canEnter": "0", "openRoom": "1"})", true, 1, 0},
      {"a foreign record", R"({"ID": 2, "canEnter": 1, "openRoom": 2})", false, 0, 0},
      {"no room", R"({"ID": 1, "canEnter": 1})", false, 0, 0},
      {"a room that is no number", R"({"ID": 1, "canEnter": 1, "openRoom": "two"})", false, 0, 0},
      {"a room before the first", R"({"ID": 1, "canEnter": 1, "openRoom": -3})", false, 0, 0},
      {"not an object", R"("broken")", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second argument is the id the record must carry, so the record with "ID" 2 is refused
    // although its other members are fine.
    const auto r = CatherSaveData::FromJson(CatcherParse(c.member), 1);
    ASSERT_EQ(r.has_value(), c.readable);
    // The zeros in the unreadable cases are fillers and are not compared.
    if (!r) continue;
    EXPECT_EQ(r->ID, 1);
    EXPECT_EQ(r->openRoom, c.openRoom);
    EXPECT_EQ(r->canEnter, c.canEnter);
  }
}

}  // namespace
}  // namespace sky::test
