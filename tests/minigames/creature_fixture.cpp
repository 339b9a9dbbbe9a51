/*
 * Builds the scene that creature tests run in and puts units on its grid. AddToScene fills the
 * template manager from JSON files in the source tree, LoadAtLevel stores a prepared save and
 * loads the island from it, and PlaceCreature turns a template into a unit on a cell. PlaceInvader
 * and PlaceBoss are PlaceCreature followed by a component lookup. PlaceCreature uses the loaded
 * island and uc, so a test loads first and places afterwards.
 */
#include "creature_fixture.h"

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>

#include "core/templates_manager.h"
#include "engine/camera.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "input/hand.h"
#include "input/replace.h"
#include "minigames/boss.h"
#include "minigames/clicker_manager.h"
#include "ui/window_manager.h"
#include "minigames/invader.h"
#include "save/user_controller.h"
#include "units/spawn_manager.h"
#include "units/unit_data.h"
#include "world/island.h"
#include "support/past_tutorial.h"

namespace sky {
void RegisterHandComponents();
}  // namespace sky

namespace sky::test {
namespace json = boost::json;

void CreatureTest::AddToScene(eng::GameObject* camera, eng::GameObject* islandGo) {
  ClickerTest::AddToScene(camera, islandGo);
  templates = eng::GameObject::Create("TemplatesManager")->AddComponent<TemplatesManager>();
  for (const char* sid : {"2199", "2752", "2239", "2367", "2368", "2369", "2370", "2371",
                          "2381", "2382", "2383", "2391", "2392"}) {
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/creatures/templates/" + sid + ".json");
    templates->AddUnit(sid, std::make_shared<const json::value>(json::parse(std::string(std::istreambuf_iterator<char>(in), {}))));
  }
  // The zoo's cats, the zoo itself and the fortune wheel.
  for (const char* path : {"creatures/templates/2404", "creatures/templates/2405", "creatures/templates/2406",
                           "buildings/templates/2400", "decor/templates/689"}) {
    // A path that can't be opened reads as an empty string, and json::parse throws on that, so a
    // wrong path stops the set-up here.
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/" + path + ".json");
    const json::value t = json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    // Registered under the template's own "name" field, while the loop above uses the file name as
    // the key.
    templates->AddUnit(std::string(t.at("name").as_string()), std::make_shared<const json::value>(t));
  }
  hand = Hand::CreateInScene();
}

void CreatureTest::LoadAtLevel(int level, const json::object& members) {
  json::value user = PastTutorialUser();
  user.as_object()["tPhase"] = -1;
  user.as_object().erase("Clicker");
  // Runs after the edits above, so a test's members win over them and can put a "Clicker" back.
  for (const auto& kv : members) user.as_object()[kv.key()] = kv.value();
  eng::Prefs::SetString("User", eng::json::serialize(user));
  SetNow(kClickerNow);
  LoadIsland();
  SetNow(kClickerNow);
  wm = WindowManager::instance();
  clicker = ClickerManager::instance();
  // Written after the load, so it replaces whatever level the save brought in.
  uc->userLevel = level;
  RunSeconds(0.3);  // the scene's own signal that its units exist has passed
}

eng::GameObject* CreatureTest::PlaceCreature(const std::string& sid, eng::Vec2 cell, const UnitData* record) {
  eng::GameObject* copy = templates->InstantiateUnit(sid);
  Unit* unit = copy->GetComponentInChildren<Unit>();
  // Set before RunFrames below, so the unit's first frames already find the record in place.
  if (record) unit->initializationData = *record;
  Replace* rep = copy->GetComponentInChildren<Replace>();
  rep->fromShop = false;
  rep->unitIsland = island;
  rep->positionInGrid = cell;
  copy->SetParent(island->gameObject());
  const eng::Vec2 local = Island::ConvertToWorldDimention(cell);
  copy->setLocalPosition({local.x, local.y, 0});
  OccupyCells(island, cell, unit->lengthXwidth(), unit);
  uc->BuyUnit(copy);
  RunFrames(2);
  return copy;
}

eng::Vec2 CreatureTest::ScreenOfWorld(eng::Vec3 p) const {
  const eng::Vec3 s = cam->WorldToScreenPoint(p);
  return {s.x, s.y};
}

Invader* CreatureTest::PlaceInvader(const std::string& sid, eng::Vec2 cell) {
  return PlaceCreature(sid, cell)->GetComponentInChildren<Invader>();
}

Boss* CreatureTest::PlaceBoss(eng::Vec2 cell) { return PlaceCreature("2371", cell)->GetComponentInChildren<Boss>(); }

}  // namespace sky::test
