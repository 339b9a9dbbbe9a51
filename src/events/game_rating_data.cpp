/*
 * Moves the rating's configuration between three forms: the readable source document, the
 * GameRatingData record and the built JSON asset. GetGameRatingData turns the source into a
 * record, ToJson and ToText write the record as the asset, and FromJson and Load bring it back for
 * the game. The importer accepts numbers written as text and stops with ImportError on most
 * misfits, with bad exchange lists as the exception. Load instead turns a broken asset into a log
 * line and no rating, so the game can run without one.
 */
#include "events/game_rating_data.h"

#include <boost/json.hpp>

#include <stdexcept>
#include <tuple>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace sky {
namespace json = boost::json;
using namespace GameDataModel;

namespace {

// Marked noreturn because RatingInt and RatingList end with this call and have no value to return
// after it.
[[noreturn]] void RatingMisfit(const std::string& why) { throw ImportError(why); }

// A whole number written as a JSON integer or as its decimal text.
int RatingInt(const json::value& v, std::string_view what) {
  // The text form is parsed, so 81 and "81" both give 81. The type test is still needed: it turns
  // away null, booleans, lists and objects whatever text TextOf makes of them.
  if (const std::optional<int> i = ParseWholeInt(JsonParserHelper::TextOf(v)); i && (v.is_number() || v.is_string()))
    return *i;
  RatingMisfit(std::string(what) + " is not an integer: " + eng::log::cut(json::serialize(v)));
}

// A node that is no object is treated like one without the key. The result refers into node, so
// node has to outlive it; WHERE only serves the message.
const json::value& RatingMember(const json::value& node, std::string_view key, std::string_view where) {
  const json::object* o = node.if_object();
  const json::value* v = o ? o->if_contains(key) : nullptr;
  if (!v) RatingMisfit("no \"" + std::string(key) + "\" in " + std::string(where));
  return *v;
}

// Returns a reference into V, not a copy, so V must stay alive while the list is walked.
const json::array& RatingList(const json::value& v, std::string_view what) {
  if (const json::array* a = v.if_array()) return *a;
  RatingMisfit(std::string(what) + " is not a list");
}

// The one member of an exchange element: item id -> count.
std::pair<int, int> ExchangePair(const json::value& element) {
  // Only the first member is read. {"500": 3} gives the pair (500, 3); an empty object has no
  // first member and is refused before begin() is dereferenced.
  const json::object* o = element.if_object();
  if (!o || o->empty()) RatingMisfit("an exchange element is not an object of one item");
  const auto& first = *o->begin();
  // The key is wrapped in a JSON value so that it passes through the same integer check as the
  // count and is reported in the same way.
  return {RatingInt(json::value(first.key()), "an exchange item"), RatingInt(first.value(), "an exchange count")};
}

// Pairs the two lists by position: from[0] is exchanged for to[0], and the position becomes the
// Id. Surplus "to" elements are ignored, while a missing one raises. Records appended before a
// failure stay in OUT.
void ReadExchange(const json::value& node, std::vector<GameRatingExchangeMaterialData>& out) {
  const json::value& ex = RatingMember(node, "exchangeMaterials", "the rating");
  const json::array& from = RatingList(RatingMember(ex, "from", "\"exchangeMaterials\""), "\"from\"");
  const json::array& to = RatingList(RatingMember(ex, "to", "\"exchangeMaterials\""), "\"to\"");
  for (std::size_t i = 0; i < from.size(); ++i) {
    if (i >= to.size()) RatingMisfit("fewer \"to\" than \"from\"");
    GameRatingExchangeMaterialData e;
    e.Id = static_cast<int>(i);
    std::tie(e.FromSid, e.FromCount) = ExchangePair(from[i]);
    std::tie(e.ToSid, e.ToCount) = ExchangePair(to[i]);
    out.push_back(e);
  }
}

// JSON member names are text, so the integer keys are written as decimal strings: {0: 81} becomes
// {"0": 81}.
json::value RatingDictJson(const DictInt_Int& d) {
  json::object o;
  for (const auto& [k, v] : d) o[std::to_string(k)] = v;
  return o;
}

int AssetInt(const json::value& node, std::string_view key) {
  return static_cast<int>(eng::json::asInt64(RatingMember(node, key, "the asset")));
}

std::string AssetText(const json::value& node, std::string_view key) {
  const json::value& v = RatingMember(node, key, "the asset");
  // Stricter than the importer, which converts with TextOf: the asset is written by ToJson, where
  // these members are strings, so another type means a damaged asset.
  if (!v.is_string()) throw std::runtime_error("\"" + std::string(key) + "\" is not a text");
  return std::string(v.get_string());
}

const json::array& AssetArray(const json::value& node, std::string_view key) {
  const json::array* a = RatingMember(node, key, "the asset").if_array();
  if (!a) throw std::runtime_error("\"" + std::string(key) + "\" is not a list");
  return *a;
}

}  // namespace

// Goes by position in the lists, not by the stored Id and Level; the importer numbers both so that
// they agree. RewardOf(2, 1) gives Rewards[2].RewardByLevel[0]. Testing tier against 1 first keeps
// tier - 1 from falling below zero. The pointer refers into Rewards and is valid only as long as
// that list is unchanged.
const GameRatingRewardByLevelData* GameRatingData::RewardOf(int place, int tier) const {
  if (place < 0 || static_cast<std::size_t>(place) >= Rewards.size()) return nullptr;
  const std::vector<GameRatingRewardByLevelData>& byLevel = Rewards[std::size_t(place)].RewardByLevel;
  if (tier < 1 || static_cast<std::size_t>(tier) > byLevel.size()) return nullptr;
  return &byLevel[std::size_t(tier - 1)];
}

// ---- The asset ----

json::value GameRatingDataModel::ToJson() const {
  // The member is written even when there is no rating, because FromJson insists on finding it and
  // reads null back as an empty model.
  if (!gameRatingData) return json::object{{"gameRatingData", nullptr}};
  const GameRatingData& d = *gameRatingData;
  json::array rewards;
  for (const GameRatingRewardData& r : d.Rewards) {
    json::array byLevel;
    for (const GameRatingRewardByLevelData& l : r.RewardByLevel)
      byLevel.push_back(json::object{{"Level", l.Level}, {"Icon", l.Icon}, {"Treasure", l.Treasure}});
    rewards.push_back(json::object{{"Id", r.Id}, {"RewardByLevel", std::move(byLevel)}});
  }
  json::array exchange;
  for (const GameRatingExchangeMaterialData& e : d.ExchangeMaterials)
    exchange.push_back(json::object{{"Id", e.Id},
                                    {"FromSid", e.FromSid},
                                    {"FromCount", e.FromCount},
                                    {"ToSid", e.ToSid},
                                    {"ToCount", e.ToCount}});
  // The member names here have to match the ones FromJson asks for; renaming one on a single side
  // makes the asset unreadable.
  return json::object{{"gameRatingData", json::object{{"Id", d.Id},
                                                      {"Title", d.Title},
                                                      {"Description", d.Description},
                                                      {"Level", d.Level},
                                                      {"Worlds", RatingDictJson(d.Worlds)},
                                                      {"Icon", d.Icon},
                                                      {"RatingMaterialSid", d.RatingMaterialSid},
                                                      {"BalanceMaterialSid", d.BalanceMaterialSid},
                                                      {"StartTime", d.StartTime},
                                                      {"EndTime", d.EndTime},
                                                      {"Rewards", std::move(rewards)},
                                                      {"ExchangeMaterials", std::move(exchange)}}}};
}

std::string GameRatingDataModel::ToText() const { return json::serialize(ToJson()) + "\n"; }

// Fills a local record and moves it into the model as the last step, so a failure on the way never
// yields a half-filled rating.
GameRatingDataModel GameRatingDataModel::FromJson(const json::value& doc) {
  GameRatingDataModel m;
  const json::value& node = RatingMember(doc, "gameRatingData", "the asset");
  if (node.is_null()) return m;
  GameRatingData d;
  d.Id = AssetInt(node, "Id");
  d.Title = AssetText(node, "Title");
  d.Description = AssetText(node, "Description");
  d.Level = AssetInt(node, "Level");
  std::string error;
  // FillFromJson reports failure through its result and a text; it becomes an exception here so
  // that Load can treat it like other misfits.
  if (!FillFromJson(RatingMember(node, "Worlds", "the asset"), d.Worlds, &error))
    throw std::runtime_error("\"Worlds\": " + error);
  d.Icon = AssetText(node, "Icon");
  d.RatingMaterialSid = AssetInt(node, "RatingMaterialSid");
  d.BalanceMaterialSid = AssetInt(node, "BalanceMaterialSid");
  d.StartTime = AssetInt(node, "StartTime");
  d.EndTime = AssetInt(node, "EndTime");
  for (const json::value& r : AssetArray(node, "Rewards")) {
    GameRatingRewardData reward;
    reward.Id = AssetInt(r, "Id");
    for (const json::value& l : AssetArray(r, "RewardByLevel"))
      reward.RewardByLevel.push_back({AssetInt(l, "Level"), AssetText(l, "Icon"), AssetText(l, "Treasure")});
    d.Rewards.push_back(std::move(reward));
  }
  for (const json::value& e : AssetArray(node, "ExchangeMaterials"))
    d.ExchangeMaterials.push_back(
        {AssetInt(e, "Id"), AssetInt(e, "FromSid"), AssetInt(e, "FromCount"), AssetInt(e, "ToSid"), AssetInt(e, "ToCount")});
  m.gameRatingData = std::move(d);
  return m;
}

std::optional<GameRatingDataModel> GameRatingDataModel::Load() {
  // Asked first so that an absent asset simply means no rating and is not reported as broken JSON.
  if (!eng::Resources::Exists(kAssetPath)) return std::nullopt;
  const auto doc = eng::Resources::LoadJson(kAssetPath);
  if (!doc) {
    eng::log::error(std::string("GameRatingManager: the data asset ") + kAssetPath + " is no JSON; no rating");
    return std::nullopt;
  }
  // FromJson signals a misfit by throwing. Catching it here keeps a damaged asset from stopping
  // the caller, who sees the same empty result as for an absent one.
  try {
    return FromJson(*doc);
  } catch (const std::exception& e) {
    eng::log::error(std::string("GameRatingManager: the data asset ") + kAssetPath + " is broken (" + e.what() +
                    "); no rating");
  }
  return std::nullopt;
}

// ---- The importer ----

std::optional<GameRatingData> GameRatingDataParser::GetGameRatingData() {
  // The helper gets a null node because only its validity check is used, and that check looks at
  // the document passed by pointer.
  if (!GameRatingJsonParserHelper(json::value()).isDataValid(&gameRatingJsonData)) return std::nullopt;
  const json::object* doc = gameRatingJsonData.if_object();
  if (!doc) RatingMisfit("the rating document is not an object");
  // One record serves for the whole loop, so each further rating member overwrites the one before.
  // That is why Worlds, Rewards and ExchangeMaterials are emptied inside the loop: they are filled
  // entry by entry and would otherwise mix two ratings.
  GameRatingData d;
  for (const auto& [key, node] : *doc) {
    // The helper stores its own node, so it is given a copy of the member.
    GameRatingJsonParserHelper reader{json::value(node)};
    const std::optional<int> id = ParseWholeInt(key);
    if (!id) RatingMisfit("rating id \"" + std::string(key) + "\" is not an integer");
    d.Id = *id;
    d.Title = reader.GetStringFromJson("title");
    d.Description = reader.GetStringFromJson("description");
    d.Level = reader.GetIntFromJson("level");
    d.Icon = reader.GetStringFromJson("icon");
    d.RatingMaterialSid = reader.GetIntFromJson("scoreMaterial");
    const json::value& material = RatingMember(RatingMember(node, "balanceCriteria", "the rating"), "material", "\"balanceCriteria\"");
    // An empty text leaves BalanceMaterialSid as it was, which is 0 for the first rating. Other
    // text has to be an integer.
    if (!JsonParserHelper::TextOf(material).empty()) d.BalanceMaterialSid = RatingInt(material, "\"material\"");
    const json::value& time = RatingMember(node, "androidTime", "the rating");
    d.StartTime = RatingInt(RatingMember(time, "begin", "\"androidTime\""), "\"begin\"");
    d.EndTime = RatingInt(RatingMember(time, "end", "\"androidTime\""), "\"end\"");
    d.Worlds = DictInt_Int{};
    const json::array& worlds = RatingList(RatingMember(node, "worlds", "the rating"), "\"worlds\"");
    // The key is just the position in the list and the value is the island: [81] becomes {0: 81}.
    for (std::size_t i = 0; i < worlds.size(); ++i) d.Worlds[static_cast<int>(i)] = RatingInt(worlds[i], "an island");
    d.Rewards.clear();
    const json::array& places = RatingList(RatingMember(node, "reward", "the rating"), "\"reward\"");
    // Numbers places from 0 and tiers from 1, as RewardOf expects. The entry reward[1][0] of the
    // source ends up in Rewards[1] with Level 1 and is found by RewardOf(1, 1).
    for (std::size_t p = 0; p < places.size(); ++p) {
      GameRatingRewardData reward;
      reward.Id = static_cast<int>(p);
      const json::array& tiers = RatingList(places[p], "a place of \"reward\"");
      for (std::size_t t = 0; t < tiers.size(); ++t)
        reward.RewardByLevel.push_back({static_cast<int>(t) + 1,
                                        JsonParserHelper::TextOf(RatingMember(tiers[t], "icon", "a reward")),
                                        JsonParserHelper::TextOf(RatingMember(tiers[t], "treasure", "a reward"))});
      d.Rewards.push_back(std::move(reward));
    }
    d.ExchangeMaterials.clear();
    // The one part whose misfit does not stop the import. The error is logged and the rating keeps
    // the exchanges read so far: with three "from" and two "to" elements, two remain. With none at
    // all, GameRatingManager::OpenWindow goes straight to the leaderboard.
    try {
      ReadExchange(node, d.ExchangeMaterials);
    } catch (const ImportError&) {
      eng::log::error(kExchangeLog);
    }
  }
  return d;
}

}  // namespace sky
