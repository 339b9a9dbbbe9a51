// The typed configuration readers and the HFloors importer: what each reader gives for usable,
// empty and missing keys, the level tables' skipped entries with their one log line each, the
// errors that end an import, and the shipped HFloors asset against the built-in configuration.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/log.h"
#include "kick_buildings/json_parser_helper.h"
#include "support/scratch.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// TEXT must be well-formed JSON, because the parse result is dereferenced without a check.
json::value Node(std::string_view text) { return *eng::json::parse(text); }

// A reader over NODE, as the importers make one.
HFloorsJsonParserHelper Reader(std::string_view text) { return HFloorsJsonParserHelper(Node(text)); }

using Pairs = std::vector<std::pair<int, int>>;
using TextPairs = std::vector<std::pair<std::string, std::string>>;
using NamedCounts = std::vector<std::pair<std::string, int>>;
// Copies the entries in the dictionary's own iteration order, so a comparison with a Pairs literal
// checks their order as well as their contents.
Pairs Entries(const DictInt_Int& d) { return {d.begin(), d.end()}; }

// Counts only lines that are both at Error level and exactly the skip text; each match adds 1
// through the bool. Lines with other texts do not change the count.
int SkipLogs(const LogCapture& log) {
  int n = 0;
  for (const auto& l : log.lines()) n += l.level == eng::log::Level::Error && l.text == JsonParserHelper::kSkipLog;
  return n;
}

TEST(ImportReaders, IsDataValidTellsWhyANodeCannotBeRead) {
  struct Case {
    std::optional<std::string> node;
    bool valid;
    const char* log;
  };
  // A case without a node passes a null pointer, while the text "null" passes a pointer to a JSON
  // null. Both must be refused with the same message.
  const Case cases[] = {
      {std::nullopt, false, "JSON is null"},
      {"null", false, "JSON is null"},
      {R"("")", false, "JSON is empty string"},
      {"{}", false, "JSON is empty"},
      {R"({"a": 1})", true, nullptr},
  };
  // The reader's own node is null throughout, so each outcome can only come from the node passed
  // to isDataValid.
  const HFloorsJsonParserHelper reader(json::value{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node.value_or("none"));
    // A new capture for each case keeps the expected single line from being mixed with lines of
    // the cases before it.
    LogCapture log;
    const json::value node = c.node ? Node(*c.node) : json::value{};
    EXPECT_EQ(reader.isDataValid(c.node ? &node : nullptr), c.valid);
    if (c.log) {
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0].text, c.log);
      EXPECT_EQ(log.lines()[0].level, eng::log::Level::Error);
    } else {
      EXPECT_TRUE(log.lines().empty());
    }
  }
}

TEST(ImportReaders, SimpleReadersGiveZeroOrEmptyForWhatIsMissing) {
  // Numbers appear both as JSON numbers and as text, since the readers have to accept either form.
  auto r = Reader(R"({"empty": "", "twelve": "12", "n": 7, "zero": "0", "three": "3", "nul": null,
      "obj": {"a": 1}, "list": ["a", 2], "ints": ["4", 5], "names": {"x": "y", "z": 3}})");
  // A key that is present with an empty text reads the same as a key that is absent: both give 0.
  EXPECT_EQ(r.GetIntFromJson("empty"), 0);
  EXPECT_EQ(r.GetIntFromJson("absent"), 0);
  EXPECT_EQ(r.GetIntFromJson("twelve"), 12);
  EXPECT_EQ(r.GetIntFromJson("n"), 7);
  EXPECT_EQ(r.GetUIntFromJson("twelve"), 12u);
  EXPECT_EQ(r.GetUIntFromJson("absent"), 0u);
  EXPECT_FALSE(r.GetBoolFromJson("zero"));
  // Text "3" is true and "0" is false, so the flag depends on being nonzero and not on being
  // exactly 1.
  EXPECT_TRUE(r.GetBoolFromJson("three"));
  EXPECT_FALSE(r.GetBoolFromJson("absent"));
  EXPECT_EQ(r.GetStringFromJson("twelve"), "12");
  EXPECT_EQ(r.GetStringFromJson("nul"), "");
  EXPECT_EQ(r.GetStringFromJson("obj"), R"({"a":1})") << "an object's text form";
  // The list mixes a text and a number; the number 2 comes out as the text "2" in its place.
  EXPECT_EQ(r.GetListStringFromJson("list"), (std::vector<std::string>{"a", "2"}));
  EXPECT_EQ(r.GetListIntFromJson("ints"), (std::vector<int>{4, 5}));
  EXPECT_TRUE(r.GetListIntFromJson("absent").empty());
  const DictString_String names = r.GetDictStringFromJson("names");
  EXPECT_EQ(TextPairs(names.begin(), names.end()), (TextPairs{{"x", "y"}, {"z", "3"}}));
  EXPECT_THROW(r.GetIntFromJson("obj"), ImportError) << "a value that is no number ends the import";
}

TEST(ImportReaders, TablesOfCountsReadTheirKeysAsIntegersAndEmptyCountsAsZero) {
  auto r = Reader(R"({"counts": {"5": "10", "7": ""}, "list": ["4", "9"], "bad": {"x": "1"},
      "levels": {"1": {"3": "5"}, "2": {"4": "", "5": 6}}})");
  // The entry with an empty count is kept as 7 to 0 and not dropped, so the table has as many
  // entries as the JSON.
  EXPECT_EQ(Entries(r.GetDictIntFromJson("counts")), (Pairs{{5, 10}, {7, 0}}));
  // A JSON list has no keys of its own, so positions counted from 0 serve as keys: "4" lands under
  // 0 and "9" under 1.
  EXPECT_EQ(Entries(r.GetDictIntFromJson("list")), (Pairs{{0, 4}, {1, 9}}))
      << "a list maps as a whole, by position";
  EXPECT_TRUE(r.GetDictIntFromJson("absent").empty());
  const DictString_Int named = r.GetDictString_IntFromJson("counts");
  EXPECT_EQ(NamedCounts(named.begin(), named.end()), (NamedCounts{{"5", 10}, {"7", 0}}));
  // The key "x" is no integer. This reader does not skip such an entry as the level tables do; the
  // whole import ends.
  EXPECT_THROW(r.GetDictIntFromJson("bad"), ImportError);
  // The level keys are lost in the result, which is a plain list: levels[1] is the table of level
  // "2", and its empty count again reads as 0.
  const std::vector<DictInt_Int> levels = r.GetListDictIntFromJson("levels");
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(Entries(levels[1]), (Pairs{{4, 0}, {5, 6}}));
  EXPECT_THROW(r.GetListDictIntFromJson("absent"), ImportError) << "its key is not tested";
}

TEST(ImportReaders, TheAreaIsReadOnlyWhenThereIsOne) {
  // The width goes to x and the height to y; the unequal values 3 and 2 would reveal a swap.
  const std::optional<Area> area = Reader(R"({"area": {"w": "3", "h": "2"}})").GetArea();
  ASSERT_TRUE(area);
  EXPECT_EQ(area->x, 3);
  EXPECT_EQ(area->y, 2);
  EXPECT_FALSE(Reader(R"({"title": "x"})").GetArea());
}

TEST(ImportReaders, TheDevelTableSkipsABadRequirementAndStopsTheRewardsAtTheirFirstFault) {
  {
    LogCapture log;
    // Requirement "2" fails because "soon" is no number, and requirement "3" is still read after
    // it. Reward "2" fails on its key "x", and there the reading stops, so the well-formed reward
    // "3" is never reached. The field "extra" of requirement "1" does no harm.
    const auto devel = Reader(R"({"devel": {"obj": {"1": {"3": "10"}, "2": {"3": "20"}},
        "req": {"1": {"t": "60", "c": 2, "v": "a", "extra": 1}, "2": {"t": "soon"}, "3": {"t": 90, "tr": 5}},
        "rew": {"1": {"4": "5"}, "2": {"x": "1"}, "3": {"4": "9"}}}})").GetDevelFromJson();
    ASSERT_TRUE(devel);
    ASSERT_EQ(devel->Obj->size(), 2u);
    EXPECT_EQ(Entries((*devel->Obj)[1]), (Pairs{{3, 20}}));
    ASSERT_EQ(devel->Req->size(), 2u) << "the second requirement does not map";
    EXPECT_EQ((*devel->Req)[0].t, 60);
    EXPECT_EQ((*devel->Req)[0].c, 2);
    EXPECT_EQ((*devel->Req)[0].v, "a");
    EXPECT_FALSE((*devel->Req)[0].tr) << "a field the entry lacks stays none";
    // Requirement "3" sits at position 1 because "2" was left out; after a skip, positions no
    // longer follow the JSON keys.
    EXPECT_EQ((*devel->Req)[1].t, 90);
    // The JSON number 5 is stored as text, since this field holds a string.
    EXPECT_EQ((*devel->Req)[1].tr, "5");
    ASSERT_EQ(devel->Rew->size(), 1u) << "the rewards made before the fault";
    EXPECT_FALSE(devel->Craft);
    // One line is for requirement "2" and one for the rewards; the absent "craft" adds none.
    EXPECT_EQ(SkipLogs(log), 2);
  }
  {
    LogCapture log;
    const auto devel = Reader(R"({"devel": {"obj": {}, "req": {},
        "craft": {"1": ["2", "", "4"], "2": {"7": "1"}}}})").GetDevelFromJson();
    ASSERT_TRUE(devel);
    EXPECT_EQ(SkipLogs(log), 1) << "a missing \"rew\" is one fault";
    EXPECT_TRUE(devel->Rew && devel->Rew->empty());
    ASSERT_TRUE(devel->Craft) << "and \"craft\" is still read";
    // The craft tables are found by their level key, not by position. Level 1 is a list, so its
    // entries are keyed from 0 and the empty one counts 0; level 2 is an object and keeps its key
    // 7.
    EXPECT_EQ(Entries(*devel->Craft->Find(1)), (Pairs{{0, 2}, {1, 0}, {2, 4}}));
    EXPECT_EQ(Entries(*devel->Craft->Find(2)), (Pairs{{7, 1}}));
  }
  EXPECT_FALSE(Reader(R"({"title": "x"})").GetDevelFromJson());
  EXPECT_THROW(Reader(R"({"devel": {"req": {}}})").GetDevelFromJson(), ImportError) << "\"obj\" must be there";
  // A bad key inside "obj" ends the import, although the same kind of fault in "req" or "rew" only
  // costs entries and a log line.
  EXPECT_THROW(Reader(R"({"devel": {"obj": {"1": {"x": "1"}}, "req": {}}})").GetDevelFromJson(), ImportError);
}

TEST(ImportReaders, RetentionAndBFloorsLevelsSkipTheEntriesThatDoNotMap) {
  LogCapture log;
  // Requirement "2" holds an object under "open" and is left out, even though GetStringFromJson
  // would turn an object into its text form.
  const auto retention = Reader(R"({"devel": {"obj": {"1": {"3": "1"}},
      "req": {"1": {"t": "5", "open": "a", "close": 3}, "2": {"open": {"x": 1}}}}})").GetRetentionDevelFromJson();
  ASSERT_TRUE(retention);
  ASSERT_EQ(retention->Req->size(), 1u);
  EXPECT_EQ((*retention->Req)[0].close, "3");
  // Level "2" has no "skip" and is left out, while the empty "skip" of level "3" is enough to keep
  // it. Level "3" therefore ends up at position 1.
  const auto floors = Reader(R"({"levels": {"1": {"name": "a", "cCount": "30", "skip": {"5": "20"}},
      "2": {"name": "no skip"}, "3": {"cCount": 60, "treasure": "t", "eTreasure": "e", "skip": {}}}})")
                          .GetBFloorsLevelsDataFromJson();
  ASSERT_TRUE(floors);
  ASSERT_EQ(floors->BFloorsLevelsList->size(), 2u);
  EXPECT_EQ(Entries(*(*floors->BFloorsLevelsList)[0].skip), (Pairs{{5, 20}}));
  EXPECT_EQ((*floors->BFloorsLevelsList)[1].cCount, 60);
  EXPECT_EQ((*floors->BFloorsLevelsList)[1].eTreasure, "e");
  // The capture spans both reads: one line for the retention requirement and one for the floors
  // level.
  EXPECT_EQ(SkipLogs(log), 2);
}

// A stage of the lighthouse with the kick columns COLUMNS.
std::string Stage(const std::string& columns, const std::string& bonus = R"({"1": {"items": {"3": "50"}}})") {
  // COLUMNS and the bonus are pasted in as raw JSON, so each must be a complete object.
  return R"({"count": "40", "icon": "HFloors/1", "bonus": )" + bonus + R"(, "type": {"kicks": )" + columns + "}}";
}

TEST(ImportReaders, TheHFloorsStagesAndTheirKickTables) {
  // An empty entry reads by the type of its column: the last count becomes 0, while the middle
  // bonus stays an empty text.
  const std::string full = R"({"material": ["10", "11", "12"], "count": ["2", "1", ""], "kicks": ["20", "10", "30"],
      "buy": ["0", "0", "1"], "bonus": ["b", "", "c"], "order": ["2", "1", "1"]})";
  const std::string shortColumn = R"({"material": ["10", "11"], "count": ["2"], "kicks": ["20", "10"],
      "buy": ["0", "0"], "bonus": ["b", ""], "order": ["2", "1"]})";
  LogCapture log;
  // Stage "2" is faulty for both readers, each for its own reason: its "count" column has one
  // entry for two materials, and item 3 appears in both of its rewards. Stage "3" has an empty
  // kick table, which is allowed.
  auto r = Reader(R"({"mtower": {"1": )" + Stage(full, R"({"1": {"items": {"3": "50"}}, "2": {"items": {"4": "5"}}})") +
                  R"(, "2": )" + Stage(shortColumn, R"({"1": {"items": {"3": "1"}}, "2": {"items": {"3": "2"}}})") +
                  R"(, "3": )" + Stage("{}") + "}}");
  const auto kicks = r.GetHFloorsKicksFromJson();
  ASSERT_TRUE(kicks);
  ASSERT_EQ(kicks->HFloorsKicksList->size(), 2u) << "the stage with a short column is skipped";
  const GameDataModel::HFloorsKicks& table = (*kicks->HFloorsKicksList)[0];
  EXPECT_EQ(*table.material, (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(*table.count, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(*table.buy, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(*table.bonus, (std::vector<std::string>{"b", "", "c"}));
  // The limits take the length of the other columns, so three kicks get three zeros.
  EXPECT_EQ(*table.limit, (std::vector<int>{0, 0, 0})) << "no column fills the limits";
  EXPECT_FALSE((*kicks->HFloorsKicksList)[1].material) << "a table without columns leaves them none";
  // Has to be checked before the levels are read below, because that read meets stage "2" again
  // under the same capture.
  EXPECT_EQ(SkipLogs(log), 1);

  const auto levels = r.GetHFloorsLevelsDataFromJson();
  ASSERT_TRUE(levels);
  ASSERT_EQ(levels->HFloorsLevelsList->size(), 2u) << "an item in two rewards of one stage is a fault of it";
  const GameDataModel::HFloorsLevels& first = (*levels->HFloorsLevelsList)[0];
  EXPECT_EQ(first.count, 40);
  EXPECT_EQ(first.icon, "HFloors/1");
  // The items of a stage's rewards are merged into one table: 3 to 50 from the first reward and 4
  // to 5 from the second.
  EXPECT_EQ(Entries(*first.items), (Pairs{{3, 50}, {4, 5}}));
  EXPECT_FALSE(Reader(R"({"title": "x"})").GetHFloorsKicksFromJson());
}

TEST(HFloorsImport, OnlyItemsOfTypeHfloorsBecomeRecords) {
  // The match on the type is exact, including case, so "hfloors" and "HFloors" are passed over
  // just like "Material", without ending the import.
  const auto data = HFloorsDataParser(Node(R"({
      "7": {"type": "Hfloors", "title": "Light", "price": {"3": "100"}, "countOnMap": "1", "time": "60",
            "treasure": "t", "mtower": {"1": {"count": "40", "bonus": {}, "type": {"kicks": {}}}}},
      "8": {"type": "hfloors", "title": "Lower case"}, "9": {"type": "HFloors"}, "10": {"type": "Material"}})"))
                        .GetHFloorsData();
  ASSERT_TRUE(data);
  ASSERT_EQ(data->Count(), 1u);
  const GameDataModel::HFloorsData& light = *data->Find(7);
  // The sid comes from the item's key in the storage; ID and Type stay 0 although the JSON has a
  // "type".
  EXPECT_EQ(light.Sid, 7);
  EXPECT_EQ(light.ID, 0);
  EXPECT_EQ(light.Type, 0);
  EXPECT_EQ(light.Title, "Light");
  EXPECT_EQ(Entries(*light.Price), (Pairs{{3, 100}}));
  EXPECT_EQ(light.CountOnMap, 1);
  EXPECT_EQ(light.Time, 60);
  // A stage with an empty bonus and an empty kick table still counts as a level.
  EXPECT_EQ(light.HFloorsLevels->HFloorsLevelsList->size(), 1u);

  // An item with another type is passed over, but one with no type at all ends the import.
  EXPECT_THROW(HFloorsDataParser(Node(R"({"7": {"title": "no type"}})")).GetHFloorsData(), ImportError);
  // An empty node gives no collection at all, not one with zero records.
  EXPECT_FALSE(HFloorsDataParser(Node("{}")).GetHFloorsData());
  GameDataModel::HFloorsDataModel asset;
  LogCapture log;
  EXPECT_EQ(asset.GetData(7), nullptr);
  EXPECT_TRUE(log.has(eng::log::Level::Error, "Error")) << "an asset without its collection";
  asset.hFloorsData = data;
  EXPECT_EQ(asset.GetData(7)->Title, "Light");
}

TEST(HFloorsImport, TheShippedAssetHoldsEveryHfloorsItemOfTheBuiltInConfiguration) {
  // Reads the file whole, so the comparison with ToText below covers spacing and line ends as well
  // as the values.
  const auto read = [](const std::string& rel) {
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/" + rel);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const json::value config = Node(read("dataJSON/game.json"));
  GameDataModel::HFloorsDataModel asset;
  asset.hFloorsData = HFloorsDataParser(config.at("storage")).GetHFloorsData();
  ASSERT_TRUE(asset.hFloorsData);
  EXPECT_EQ(asset.ToText(), read("GameDataSO/HFloors/hfloors.json"))
      << "run hfloors_converter --source assets/dataJSON/game.json --out assets/GameDataSO/HFloors/hfloors.json";
  // Counts the items straight from the configuration, without the importer. The text comparison
  // alone would not notice an item the importer drops if the asset had been written with the same
  // loss.
  std::size_t hfloors = 0;
  for (const auto& [sid, entry] : config.at("storage").as_object())
    hfloors += eng::json::getString(entry, "type") == "Hfloors";
  EXPECT_EQ(asset.hFloorsData->Count(), hfloors);
}

}  // namespace
}  // namespace sky::test
