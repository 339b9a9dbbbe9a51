// The shop of the built-in configuration: every item sold has its sort order, a price, a level
// lock, texts in every language and a template in the bundles that builds a unit ready to be
// placed; the home island's shop lists all of them, with items of every kind of unit.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/scenes.h"
#include "engine/json.h"
#include "engine/templates.h"
#include "input/replace.h"
#include "shop/shop_rules.h"
#include "support/engine_fixture.h"
#include "units/unit.h"

namespace sky::test {
namespace {

namespace json = boost::json;
namespace fs = std::filesystem;

json::value ReadJson(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  auto v = eng::json::parse(ss.str());
  return v ? *v : json::value();
}

const fs::path kAssetsDir = fs::path(SKY_SOURCE_DIR) / "assets";

// A whole number, written as a number or as decimal text.
bool IsInteger(const json::value* v) {
  if (!v) return false;
  if (v->is_int64() || v->is_uint64()) return true;
  if (!v->is_string()) return false;
  const json::string& s = v->get_string();
  return !s.empty() && s.find_first_not_of("0123456789") == json::string::npos;
}

// A price object: item id of the configuration -> whole amount, at least one entry.
void ExpectPrice(const json::value* price, const json::object& storage) {
  ASSERT_TRUE(price && price->is_object() && !price->get_object().empty()) << "a price object";
  for (const auto& [item, amount] : price->get_object()) {
    EXPECT_TRUE(storage.contains(item)) << "price item " << std::string(item);
    EXPECT_TRUE(IsInteger(&amount)) << "amount of " << std::string(item);
  }
}

// The bundle template of SID (exactly one bundle holds it), or an empty path.
fs::path TemplateOf(const std::string& sid) {
  fs::path found;
  int count = 0;
  for (const auto& bundle : fs::directory_iterator(kAssetsDir / "bundles"))
    if (fs::path p = bundle.path() / "templates" / (sid + ".json"); fs::exists(p)) {
      found = p;
      ++count;
    }
  return count == 1 ? found : fs::path();
}

class ShopContent : public EngineTest {};

TEST_F(ShopContent, EveryShopItemHasOrderPriceLockTextsAndAPlaceableTemplate) {
  app::RegisterScenes();  // every component the game's templates use
  const json::value game = ReadJson(kAssetsDir / "dataJSON/game.json");
  const json::object& storage = game.at("storage").as_object();
  const json::value en = ReadJson(kAssetsDir / "bundles/lang/en.json");
  const json::value ru = ReadJson(kAssetsDir / "bundles/lang/ru.json");
  std::set<std::string> sold;
  for (const auto& [key, entry] : storage) {
    if (!eng::json::find(entry, "market")) continue;
    const std::string sid(key);
    SCOPED_TRACE("item " + sid);
    sold.insert(sid);
    EXPECT_NE(DecodeMarket(eng::json::asString(entry.at("market"))), kNoTab) << "a market code of a tab";
    EXPECT_TRUE(IsInteger(eng::json::find(entry, "order"))) << "an integer \"order\"";

    const json::value* instance = eng::json::find(entry, "instance");
    const json::value* cost = instance ? eng::json::find(*instance, "cost") : nullptr;
    if (const json::value* price = eng::json::find(entry, "price")) {
      ExpectPrice(price, storage);
    } else {
      ASSERT_TRUE(cost && cost->is_array() && !cost->get_array().empty()) << "a \"price\" or an \"instance\".\"cost\"";
      for (const json::value& c : cost->get_array()) ExpectPrice(&c, storage);
    }
    const json::value* levels = instance ? eng::json::find(*instance, "level") : nullptr;
    if (levels && cost) {
      ASSERT_TRUE(levels->is_array());
      EXPECT_EQ(levels->get_array().size(), cost->get_array().size()) << "a level for every unit allowed";
      for (const json::value& l : levels->get_array()) EXPECT_TRUE(IsInteger(&l));
    } else {
      EXPECT_TRUE(IsInteger(eng::json::find(entry, "level"))) << "a level lock";
    }

    for (const char* field : {"title", "description"}) {
      const std::string text = eng::json::getString(entry, field);
      EXPECT_TRUE(eng::json::find(en, text)) << text << " in English";
      EXPECT_TRUE(eng::json::find(ru, text)) << text << " in Russian";
    }

    const fs::path file = TemplateOf(sid);
    ASSERT_FALSE(file.empty()) << "one bundle holds the template";
    const json::value tpl = ReadJson(file);
    EXPECT_EQ(eng::json::getString(tpl, "name"), sid);
    eng::GameObject* go = eng::Instantiate(tpl);
    ASSERT_TRUE(go);
    Unit* unit = go->GetComponentInChildren<Unit>(true);
    ASSERT_TRUE(unit) << "the template builds a unit";
    EXPECT_EQ(unit->sid, sid);
    EXPECT_TRUE(unit->GetComponent<Replace>()) << "the unit can be placed";
    eng::Destroy(go);
  }
  EXPECT_FALSE(Logged("unknown component type"));

  // The home island's shop lists every one of them, with units of every kind.
  const ShopGroups groups = FillShopGroups(game.at("storage"), "81", [](const std::string& sid) {
    return !TemplateOf(sid).empty();
  });
  std::set<std::string> listed, kinds;
  for (int id : groups.allItems) {
    listed.insert(std::to_string(id));
    kinds.insert(eng::json::getString(storage.at(std::to_string(id)), "type"));
  }
  EXPECT_EQ(listed, sold);
  for (const char* kind : {"Building", "Storehouse", "Field", "Fplant", "Animal", "Decor", "Golden"})
    EXPECT_TRUE(kinds.count(kind)) << kind;
  for (const char* market : {"14", "4", "15", "5", "3", "7"})
    EXPECT_FALSE(groups.groups.count(market) ? groups.groups.at(market).empty() : true) << "market " << market;
}

}  // namespace
}  // namespace sky::test
