// The unit kinds: each kind of subsystems 4 to 10 is offered to a new player, in a world, by a
// spawner, in the home island's shop at a level of the first sessions, or as a reward.
#include <boost/json.hpp>

#include <algorithm>
#include <map>
#include <set>

#include "content_rules.h"
#include "engine/json.h"
#include "shop/shop_rules.h"

namespace sky::test {
namespace {

namespace json = boost::json;

// The scene whose shop a new player sees.
constexpr const char* kHomeScene = "81";

// Where a sid is offered, by what.
using Offers = std::map<std::string, std::string>;

void OfferRewards(const json::value& pairs, const std::string& by, Offers& out) {
  if (const json::object* o = pairs.if_object())
    for (const auto& [sid, count] : *o) out.emplace(std::string(sid), by);
}

// Whether the land of SCENE opens to a player of the first sessions.
bool EarlyLand(const json::value& storage, const std::string& scene) {
  const json::value* land = eng::json::find(storage, scene);
  return land && eng::json::getInt(*land, "level") <= kFirstSessionsLevel;
}

Offers OffersOf(const ContentFiles& files, const json::value& config) {
  Offers out;
  const json::value* storage = eng::json::find(config, "storage");
  if (!storage) return out;
  for (const PlacedUnit& u : WorldAndSpawnedUnits(files))
    if (u.land.empty() ? u.level <= kFirstSessionsLevel : EarlyLand(*storage, u.land)) out.emplace(u.sid, u.file);
  ShopPlayer player;
  player.level = kFirstSessionsLevel;
  player.scene = kHomeScene;
  player.stockCount = [](int) { return 0; };
  player.heroOwned = [](int) { return false; };
  const ShopGroups shop = FillShopGroups(*storage, kHomeScene, [&](const std::string& sid) {
    return !UnitTemplatesOf(files, sid).empty();
  });
  for (const auto& [market, ids] : shop.groups)
    for (int id : ids) {
      const ShopItemView v = EvaluateShopItem(*storage, id, std::stoi(market), player);
      if (!v.notSold && !(v.showLevel && v.level > kFirstSessionsLevel))
        out.emplace(std::to_string(id), "the home island's shop");
    }
  if (const json::value* levels = eng::json::find(config, "levels"); levels && levels->is_array())
    for (std::size_t i = 0; i < levels->as_array().size() && int(i) <= kFirstSessionsLevel; ++i)
      for (const char* part : {"bonus", "extra"})
        if (const json::value* p = eng::json::find(levels->as_array()[i], part))
          OfferRewards(*p, "the reward of level " + std::to_string(i), out);
  if (const json::value* quests = eng::json::find(config, "quests"); quests && quests->is_object())
    for (const auto& [id, q] : quests->as_object())
      if (const json::value* m = eng::json::path(q, {"bonus", "materials"})) OfferRewards(*m, "quest " + std::string(id), out);
  if (const json::value* treasures = eng::json::find(config, "treasures"); treasures && treasures->is_object())
    for (const auto& [id, groups] : treasures->as_object())
      if (const json::object* g = groups.if_object())
        for (const auto& [name, table] : *g)
          if (const json::value* items = eng::json::find(table, "item"); items && items->is_array())
            for (const json::value& item : items->as_array()) out.emplace(eng::json::asString(item), "the loot table " + std::string(id));
  return out;
}

}  // namespace

std::vector<PlacedUnit> WorldAndSpawnedUnits(const ContentFiles& files) {
  std::vector<PlacedUnit> out;
  for (const std::string& w : files.Files("Worlds", ".json"))
    if (const json::value* doc = files.Json(w); doc && doc->is_object())
      for (const auto& [scene, world] : doc->as_object())
        if (const json::value* units = eng::json::find(world, "units"); units && units->is_object())
          for (const auto& [id, record] : units->as_object())
            out.push_back({eng::json::getString(record, "sid"), w, std::string(scene), 0});
  const std::string spawner = "GameDataSO/Spawner/spawner.json";
  if (const json::value* sp = files.Json(spawner))
    if (const json::value* list = eng::json::find(*sp, "spawners"); list && list->is_array())
      for (const json::value& s : list->as_array())
        if (const json::value* sids = eng::json::find(s, "sidsToSpawn"); sids && sids->is_array())
          for (const json::value& sid : sids->as_array())
            out.push_back({eng::json::asString(sid), spawner, "", eng::json::getInt(s, "startLevel")});
  // The event island's decorations stand on the home island's scene.
  const std::string eventIsland = "GameDataSO/EventIsland/eventIsland.json";
  if (const json::value* ei = files.Json(eventIsland))
    for (const char* set : {"sidsToPlace", "defaultSids"})
      if (const json::value* list = eng::json::find(*ei, set); list && list->is_array())
        for (const json::value& p : list->as_array())
          out.push_back({std::to_string(eng::json::getInt(p, "sid")), eventIsland, "81", 0});
  return out;
}

const std::vector<UnitKind>& UnitKinds() {
  static const std::vector<UnitKind> kinds = {
      {"IslandCloudUnit", 5, {"Cloud"}},
      {"Building", 7, {"Building"}},
      {"Storehouse", 7, {"Storehouse"}},
      {"Single", 7, {"Single"}},
      {"Changeable", 7, {"Changeable"}},
      {"Modification", 7, {"Modification"}},
      {"Decor", 7, {"Decor"}},
      {"Fake", 7, {"Fake"}},
      {"Resource", 7, {"Resource"}},
      {"Box", 7, {"Box"}},
      {"FieldTile", 8, {"Field"}},
      {"MegaField", 8, {"MegaField"}},
      {"NectarPond", 8, {"NectarPond"}},
      {"Fplant", 8, {"Fplant"}},
      {"Animal", 8, {"Animal"}},
      {"InstantaneousUnit", 9, {"Instantaneous"}},
      {"Feeder", 9, {"Feeder"}},
      {"Barter", 17, {"Barter"}},
      {"Trade", 17, {"Trade"}},
      {"TradeShop", 17, {"Tradeshop"}},
      {"Factory", 16, {"Factory"}},
      {"Port", 17, {"Port"}},
      {"Tent", 17, {"Tent"}},
      {"Ship", 17, {"Ship"}},
      {"Floors", 18, {"Floors"}},
      {"MFloors", 18, {"Mfloors"}},
      {"BFloors", 18, {"BFloors"}},
      {"HFloors", 18, {"HFloors"}},
      {"SingleFloors", 18, {"SingleFloors"}},
      {"Castle", 18, {"Castle"}},
      {"Fair", 18, {"Fair"}},
      {"Golden", 16, {"Golden"}},
      {"WalkenGolden", 16, {"Walkgolden"}},
      {"Mining", 16, {"Mining"}},
      {"Moneyhouse", 16, {"Moneyhouse"}},
      {"Pet", 16, {"Pet"}},
      {"PetToyFood", 16, {"Pettoyfood"}},
      {"Rush", 14, {"Rush"}},
      {"AdsBuilding", 15, {"AdsBuilding"}},
      // Kinds of the subsystems still to land: offered once their subsystem brings its content.
      // Workers are also counted as a currency, so their entry (164) keeps the type "Material".
      {"WorkerUnit", 16, {"Material"}},
      {"Hero", 16, {"Character"}},
      {"Tribute", 16, {"Tributehouse"}},
      {"TimerTribute", 16, {"Timertribute"}},
      {"WalkenTribute", 16, {"Walktribute"}},
      {"Zoo", 20, {"Zoo"}},
      {"ZooCat", 20, {"ZooCat"}},
      {"Fireworks", 20, {}},
      // Lanterns fly from their spawner over the home island; nothing sells them.
      {"Lantern", 20, {"Lantern"}},
      // The mission houses: their window and shop entries come with the expeditions' window.
      {"Instance", 16, {"Missionhouse"}},
      {"Invader", 20, {"Invader"}},
      {"Boss", 20, {"Boss"}},
      {"QBoss", 20, {"QBoss"}},
      {"Freezer", 20, {"Freezer"}},
      // The butterfly catcher: the spawn manager puts her on the home island.
      {"TaskBarter", 20, {"TaskBarter"}},
      {"Gamble", 20, {"Gamble"}},
      // The tap game's baker: the prince brings her along, nothing offers her.
      {"ClickerSender", 20, {}},
      // The daily quests' herald: the prince brings him along while a daily stage is due.
      {"DailySender", 11, {}},
  };
  return kinds;
}

const UnitKind* KindOfType(std::string_view storageType) {
  for (const UnitKind& k : UnitKinds())
    if (std::find(k.types.begin(), k.types.end(), storageType) != k.types.end()) return &k;
  return nullptr;
}

std::vector<Finding> CheckUnitKinds(const ContentSource& c) {
  std::vector<Finding> out;
  const json::value* config = c.files.Json(kConfigFile);
  const json::value* storage = config ? eng::json::find(*config, "storage") : nullptr;
  if (!storage) return {{kConfigFile, "has no \"storage\""}};
  std::set<std::string> offered;  // the kinds
  for (const auto& [sid, by] : OffersOf(c.files, *config)) {
    const json::value* entry = eng::json::find(*storage, sid);
    const UnitKind* kind = entry ? KindOfType(eng::json::getString(*entry, "type")) : nullptr;
    if (!kind) continue;
    // Offered only when its template makes a unit of the kind.
    for (const std::string& f : UnitTemplatesOf(c.files, sid))
      if (const json::value* tpl = c.files.Json(f)) {
        const std::vector<std::string> types = ComponentTypesOf(*tpl);
        if (std::find(types.begin(), types.end(), kind->component) != types.end()) offered.insert(kind->component);
      }
  }
  for (const UnitKind& k : UnitKinds())
    if (k.subsystem >= 4 && k.subsystem <= 10 && !offered.count(k.component))
      out.push_back({k.component, "no world, spawner, shop entry (to level " + std::to_string(kFirstSessionsLevel) +
                                      " on the home island) or reward offers a unit of this kind"});
  return out;
}

}  // namespace sky::test
