// The game rating's configuration: what the importer makes of a source (the last rating wins, the
// rewards by place and tier, the exchange pairs), the sources it refuses or keeps as far as read,
// and the built asset the game reads, which must be what the converter makes of the built-in source.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/json.h"
#include "engine/resources.h"
#include "events/game_rating_data.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

namespace json = boost::json;
using GameDataModel::GameRatingData;
using GameDataModel::GameRatingDataModel;
using GameDataModel::GameRatingExchangeMaterialData;
using GameDataModel::GameRatingRewardByLevelData;

// Reads the bytes as they are: the asset test compares this text with ToText(), so a translated
// line end would count as a difference. A file that cannot be opened gives an empty string, not an
// error.
std::string RatingFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// One rating member with every required part; PATCH replaces or adds members of it.
json::value RatingSource(const std::string& id, const json::object& patch = {}) {
  // Numbers stand here both plain and as text (scoreMaterial 2430, level "4", end "200"), so an
  // import of this source goes through both forms.
  json::object r = json::parse(R"({
    "title": "rating:t", "description": "rating:d", "level": "4", "icon": "Ico", "scoreMaterial": 2430,
    "balanceCriteria": {"material": "3"}, "androidTime": {"begin": 100, "end": "200"}, "worlds": ["81"],
    "reward": [[{"treasure": "a1", "icon": "i1"}]],
    "exchangeMaterials": {"from": [{"120": 1}], "to": [{"55": 10}]}})")
                     .as_object();
  // A patch replaces a member whole and merges nothing: {"balanceCriteria": {}} leaves a rating
  // without a material.
  for (const auto& [k, v] : patch) r[k] = v;
  return json::object{{id, r}};
}

// Each call has its own parser, so nothing carries over from one document to the next; what
// carries over between the ratings of one document is tested below.
std::optional<GameRatingData> Import(const json::value& source) { return GameRatingDataParser(source).GetGameRatingData(); }

class GameRatingImport : public EngineTest {
 protected:
  // Counts the lines that contain the text, each at most once. The log also holds the lines of
  // earlier imports, so callers compare the count before and after.
  std::size_t Times(std::string_view line) const {
    std::size_t n = 0;
    for (const std::string& l : LoggedLines()) n += l.find(line) != std::string::npos;
    return n;
  }
};

TEST_F(GameRatingImport, AFullRatingReadsIntoItsRecord) {
  const auto d = Import(RatingSource("7", {{"worlds", json::array{81, "112"}}}));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Id, 7);
  EXPECT_EQ(d->Title, "rating:t");
  EXPECT_EQ(d->Level, 4) << "a number written as text";
  EXPECT_EQ(d->Icon, "Ico");
  EXPECT_EQ(d->RatingMaterialSid, 2430);
  EXPECT_EQ(d->BalanceMaterialSid, 3);
  EXPECT_EQ(d->StartTime, 100);
  EXPECT_EQ(d->EndTime, 200);
  // Worlds maps the position in the list, from 0, to the island; the number 81 and the text "112"
  // both end as integers.
  ASSERT_EQ(d->Worlds.Count(), 2u);
  EXPECT_EQ(*d->Worlds.Find(0), 81);
  EXPECT_EQ(*d->Worlds.Find(1), 112);
  ASSERT_EQ(d->ExchangeMaterials.size(), 1u);
  // An exchange entry is the pair's index, then item and count on each side: {"120": 1} and {"55":
  // 10} at position 0 give 0, 120, 1, 55, 10.
  EXPECT_EQ(d->ExchangeMaterials[0], (GameRatingExchangeMaterialData{0, 120, 1, 55, 10}));
}

TEST_F(GameRatingImport, TwoPlacesOfThreeTiersGiveTwoRewardsWithLevelsOneToThree) {
  // The outer list runs over places, the inner one over tiers. A place's Id is its index from 0,
  // but a level counts from 1, so the second place's third tier is RewardOf(1, 3).
  const auto d = Import(RatingSource("1", {{"reward", json::parse(R"([
      [{"treasure": "p1t1", "icon": "a"}, {"treasure": "p1t2", "icon": "b"}, {"treasure": "p1t3", "icon": "c"}],
      [{"treasure": "p2t1", "icon": "d"}, {"treasure": "p2t2", "icon": "e"}, {"treasure": "p2t3", "icon": "f"}]])")}}));
  ASSERT_TRUE(d);
  ASSERT_EQ(d->Rewards.size(), 2u);
  EXPECT_EQ(d->Rewards[0].Id, 0);
  EXPECT_EQ(d->Rewards[1].Id, 1);
  EXPECT_EQ(d->Rewards[1].RewardByLevel,
            (std::vector<GameRatingRewardByLevelData>{{1, "d", "p2t1"}, {2, "e", "p2t2"}, {3, "f", "p2t3"}}));
  // Reading past the lists finds nothing.
  EXPECT_EQ(d->RewardOf(1, 3)->Treasure, "p2t3");
  EXPECT_EQ(d->RewardOf(2, 1), nullptr);
  EXPECT_EQ(d->RewardOf(0, 0), nullptr) << "tier 0: no tier has arrived";
  EXPECT_EQ(d->RewardOf(0, 4), nullptr);
}

TEST_F(GameRatingImport, TheLastRatingWinsAndKeepsNothingOfTheFirst) {
  // The first rating has two places and two islands, the second one of each, so a list that was
  // added to instead of started afresh would show in the sizes.
  json::object two = RatingSource("1", {{"reward", json::parse(R"([[{"treasure": "x", "icon": "y"}], [{"treasure": "z", "icon": "w"}]])")},
                                        {"worlds", json::array{81, 112}}})
                         .as_object();
  // RatingSource wraps the rating in an object under its id; at("2") takes it out again. Members
  // keep the order they were added in, which makes this one the last.
  two["2"] = RatingSource("2", {{"level", 9}, {"worlds", json::array{"1310"}}}).at("2");
  const auto d = Import(two);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Id, 2);
  EXPECT_EQ(d->Level, 9);
  EXPECT_EQ(d->Rewards.size(), 1u);
  ASSERT_EQ(d->Worlds.Count(), 1u);
  EXPECT_EQ(*d->Worlds.Find(0), 1310);
}

TEST_F(GameRatingImport, NullAndEmptyDocumentsGiveNoRecordWithTheReason) {
  const struct {
    json::value doc;
    const char* log;
  } cases[] = {{nullptr, "JSON is null"}, {json::string(""), "JSON is empty string"}, {json::object{}, "JSON is empty"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    EXPECT_FALSE(Import(c.doc));
    EXPECT_TRUE(Logged(c.log));
  }
}

TEST_F(GameRatingImport, ABadExchangeListIsKeptAsFarAsRead) {
  // The number kept is that of the pairs before the first bad one. In the second case item 1 pairs
  // with 9 and is kept, then item 2 finds no partner and the reading stops; in the third the count
  // "x" stops it at the same place.
  const struct {
    const char* name;
    json::value exchange;  // null: no "exchangeMaterials" at all
    std::size_t kept;
  } cases[] = {
      {"missing", nullptr, 0},
      {"fewer to than from", json::parse(R"({"from": [{"1": 1}, {"2": 1}], "to": [{"9": 5}]})"), 1},
      {"a count that is no integer", json::parse(R"({"from": [{"1": 1}, {"2": "x"}], "to": [{"9": 5}, {"9": 6}]})"), 1},
      {"an element without a member", json::parse(R"({"from": [{}], "to": [{"9": 5}]})"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json::object source = RatingSource("3").as_object();
    if (c.exchange.is_null())
      source["3"].as_object().erase("exchangeMaterials");
    else
      source["3"].as_object()["exchangeMaterials"] = c.exchange;
    const std::size_t before = Times(GameRatingDataParser::kExchangeLog);
    const auto d = Import(source);
    ASSERT_TRUE(d) << "the import goes on";
    EXPECT_EQ(d->ExchangeMaterials.size(), c.kept);
    EXPECT_EQ(Times(GameRatingDataParser::kExchangeLog), before + 1);
    EXPECT_EQ(d->EndTime, 200);
  }
}

TEST_F(GameRatingImport, AMissingOrBadDateIslandBalanceOrRewardFailsTheImport) {
  const struct {
    const char* name;
    const char* member;
    json::value value;  // null: the member removed
  } cases[] = {
      {"no balanceCriteria", "balanceCriteria", nullptr},
      {"no material", "balanceCriteria", json::object{}},
      {"material no integer", "balanceCriteria", json::object{{"material", "coins"}}},
      {"no androidTime", "androidTime", nullptr},
      {"no end", "androidTime", json::object{{"begin", 1}}},
      {"begin no integer", "androidTime", json::object{{"begin", "soon"}, {"end", 2}}},
      {"no worlds", "worlds", nullptr},
      {"an island no integer", "worlds", json::array{"home"}},
      {"no reward", "reward", nullptr},
      {"a reward without its treasure", "reward", json::parse(R"([[{"icon": "i"}]])")},
      {"level no integer", "level", json::string("four")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json::object source = RatingSource("5").as_object();
    if (c.value.is_null())
      source["5"].as_object().erase(c.member);
    else
      source["5"].as_object()[c.member] = c.value;
    EXPECT_THROW(Import(source), sky::ImportError);
  }
  // The id comes from the member's name, so "five" fails although the rating under it is complete.
  EXPECT_THROW(Import(json::object{{"five", RatingSource("5").at("5")}}), sky::ImportError) << "a rating id that is no integer";
}

// The ratings of a document are read into one record. An empty material is passed over, unlike
// "coins", which throws, so the 3 of rating 1 stays; alone, the same rating leaves the field at 0.
TEST_F(GameRatingImport, AnEmptyBalanceItemKeepsTheEarlierOne) {
  json::object two = RatingSource("1").as_object();
  two["2"] = RatingSource("2", {{"balanceCriteria", json::object{{"material", ""}}}}).at("2");
  const auto d = Import(two);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->BalanceMaterialSid, 3) << "the first rating's";
  EXPECT_EQ(Import(RatingSource("2", {{"balanceCriteria", json::object{{"material", ""}}}}))->BalanceMaterialSid, 0);
}

TEST_F(GameRatingImport, TheBuiltAssetIsWhatTheConverterMakesOfTheSource) {
  const auto source = eng::json::parse(RatingFile(AssetsRoot() / "dataJSON/gameRating.json"));
  ASSERT_TRUE(source);
  GameRatingDataModel imported;
  imported.gameRatingData = Import(*source);
  ASSERT_TRUE(imported.gameRatingData);
  // The texts must match byte for byte, so a change in the member order or spacing of ToText()
  // also calls for building the asset again.
  EXPECT_EQ(RatingFile(AssetsRoot() / "GameDataSO/GameRatingData/GameRatingDataModel.json"), imported.ToText())
      << "run tools/game_rating_converter on assets/dataJSON/gameRating.json";
  const auto loaded = GameRatingDataModel::Load();
  ASSERT_TRUE(loaded && loaded->gameRatingData);
  // Equal texts do not show that loading restores them; this compares the record after its way
  // through the file.
  EXPECT_EQ(*loaded->gameRatingData, *imported.gameRatingData);
  // What the game relies on: the home island only, ten places of three tiers, three exchanges.
  const GameRatingData& d = *loaded->gameRatingData;
  EXPECT_EQ(d.Level, 4);
  ASSERT_EQ(d.Worlds.Count(), 1u);
  EXPECT_EQ(*d.Worlds.Find(0), 81);
  ASSERT_EQ(d.Rewards.size(), 10u);
  for (const auto& r : d.Rewards) EXPECT_EQ(r.RewardByLevel.size(), 3u);
  EXPECT_EQ(d.ExchangeMaterials.size(), 3u);
  EXPECT_LT(d.StartTime, d.EndTime);
}

TEST_F(GameRatingImport, ABrokenAssetMeansNoRating) {
  // A record with missing members throws, while an explicit null is a valid model without a
  // rating.
  EXPECT_THROW(GameRatingDataModel::FromJson(json::parse(R"({"gameRatingData": {"Id": 1}})")), std::exception);
  EXPECT_FALSE(GameRatingDataModel::FromJson(json::parse(R"({"gameRatingData": null})")).gameRatingData);
}

}  // namespace
}  // namespace sky::test
