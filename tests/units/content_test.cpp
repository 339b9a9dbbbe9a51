// The built-in content: every production building of the configuration can be built level by level
// and produce, and its unit template builds a tappable building.
#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/scenes.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/templates.h"
#include "farming/farming_components.h"
#include "input/replace.h"
#include "input/warning_delete_window.h"
#include "production/prodwindow_shift.h"
#include "support/engine_fixture.h"
#include "ui/widget_kit.h"
#include "ui/sprite_renderer.h"
#include "units/building.h"
#include "units/notification_sample.h"

namespace sky::test {
namespace {

namespace json = boost::json;

json::value ReadJson(const std::string& relative) {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/" + relative);
  std::stringstream ss;
  ss << in.rdbuf();
  auto v = eng::json::parse(ss.str());
  return v ? *v : json::value();
}

TEST(UnitsContent, EveryBuildingHasWholeLevelsAndKnownRecipes) {
  const json::value game = ReadJson("assets/dataJSON/game.json");
  const json::object& storage = game.at("storage").as_object();
  const json::object& crafting = game.at("crafting").as_object();
  int buildings = 0;
  for (const auto& [sid, entry] : storage) {
    if (eng::json::asString(entry.at("type")) != "Building") continue;
    SCOPED_TRACE(std::string(sid));
    ++buildings;
    const json::value* devel = eng::json::find(entry, "devel");
    ASSERT_NE(devel, nullptr);
    const json::object& obj = devel->at("obj").as_object();
    ASSERT_FALSE(obj.empty());
    int level = 0;
    for (const auto& [key, need] : obj) {
      EXPECT_EQ(std::string(key), std::to_string(++level));  // "1", "2", ... without gaps
      EXPECT_NE(LevelEntry(eng::json::find(*devel, "req"), level - 1), nullptr);
      EXPECT_NE(LevelEntry(eng::json::find(*devel, "rew"), level - 1), nullptr);
    }
    const json::object& craft = devel->at("craft").as_object();
    ASSERT_FALSE(craft.empty());
    for (const auto& [key, ids] : craft) {
      EXPECT_LE(eng::json::asInt(json::value(key)), level);
      for (const json::value& id : ids.as_array()) {
        const auto it = crafting.find(eng::json::asString(id));
        ASSERT_NE(it, crafting.end()) << eng::json::asString(id);
        EXPECT_GT(eng::json::asInt(it->value().at("time")), 0);
        EXPECT_TRUE(storage.contains(eng::json::asString(it->value().at("out"))));
      }
    }
  }
  EXPECT_GE(buildings, 3);
}

class UnitTemplates : public EngineTest {};

TEST_F(UnitTemplates, BuildingTemplatesMakeTappableBuildings) {
  RegisterWidgetKitComponents();
  RegisterUnitComponents();
  eng::RegisterPhysicsComponents();
  for (const char* sid : {"200", "201", "202", "203"}) {
    SCOPED_TRACE(sid);
    const json::value tpl = ReadJson(std::string("assets/bundles/buildings/templates/") + sid + ".json");
    eng::GameObject* root = eng::Instantiate(tpl);
    ASSERT_NE(root, nullptr);
    Building* b = root->GetComponentInChildren<Building>(true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->sid, sid);
    eng::GameObject* go = b->gameObject();
    EXPECT_NE(go->GetComponent<ProdwindowShift>(), nullptr);
    ASSERT_NE(go->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(go->GetComponent<SpriteRenderer>()->bounds.y, 0.f) << "the picture stands on the unit's origin";
    EXPECT_GT(b->spriteHeight(), 0.f);
  }
}

// The island restores a unit only with its placement: a template without it leaves its record's
// unit off the map (the home island's buildings once came up missing this way).
TEST_F(UnitTemplates, EveryUnitTemplateCarriesItsUnitAndPlacement) {
  app::RegisterScenes();  // the unit kinds of every subsystem
  int templates = 0;
  for (const auto& bundle : std::filesystem::directory_iterator(std::string(SKY_SOURCE_DIR) + "/assets/bundles")) {
    const auto folder = bundle.path() / "templates";
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
      SCOPED_TRACE(file.path().string());
      ++templates;
      const json::value tpl = ReadJson(std::filesystem::relative(file.path(), SKY_SOURCE_DIR).string());
      eng::GameObject* go = eng::Instantiate(tpl);
      ASSERT_NE(go, nullptr);
      Unit* unit = go->GetComponentInChildren<Unit>(true);
      ASSERT_NE(unit, nullptr);
      EXPECT_NE(unit->replace(), nullptr);
      // Heights over a unit (its hint arrow, its hand, its bubbles) count from the ground it stands
      // on: the body is a child of the placed root, and its picture stands on the body's origin.
      EXPECT_NE(unit->gameObject(), go) << "the unit's body is a child of its root";
      if (const SpriteRenderer* picture = unit->sprite()) EXPECT_EQ(picture->bounds.y, 0.f);
      eng::DestroyImmediate(go);
    }
  }
  EXPECT_GE(templates, 10);
}

}  // namespace
}  // namespace sky::test
