// A new player's first session, end to end: the start against the local game server on a fresh
// store, then the home island played as a player plays it, headless through the pointer stream
// (taps and drags at the screen points of the objects, game time on the virtual clock). Every step
// leaves a screenshot under the build folder (playthrough/) and is checked in the stock, the level
// and the stored save; a restart on the same store finds the island as it was left.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <tuple>

#include "core/app.h"
#include "engine/camera.h"
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "farming/animal.h"
#include "farming/feed_sample.h"
#include "farming/field_tile.h"
#include "farming/fplant.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "input/camera_control.h"
#include "input/confirm_replace.h"
#include "input/confirm_replace_panel.h"
#include "input/hand.h"
#include "input/raycast_to_unit.h"
#include "engine/physics/colliders.h"
#include "production/production_window.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "shop/shop_item.h"
#include "shop/shop_rules.h"
#include "ui/tabs.h"
#include "shop/shop_window.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "progression/level_up_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/unit_difference.h"
#include "ui/hold_window.h"
#include "ui/window_manager.h"
#include "units/box.h"
#include "units/building.h"
#include "trade/port.h"
#include "units/decor.h"
#include "units/resource.h"
#include "units/spawn_manager.h"
#include "units/storehouse.h"
#include "units/unit_pool.h"
#include "workers/furry_work_window.h"
#include "workers/walk.h"
#include "world/island.h"
#include "world/open_zone_window.h"
#include "world/travel_window.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// id -> sid, cell, facing, level
using IslandUnits = std::map<int, std::tuple<std::string, int, int, int, int>>;

IslandUnits UnitsNow() {
  // Every unit standing on the island (the pool lists the restored ones only).
  IslandUnits out;
  for (Unit* unit : eng::FindObjectsOfType<Unit>(true)) {
    Replace* r = unit->replace();
    if (!r || !r->unitIsland || r->id <= 0) continue;
    const int id = r->id;
    eng::Vec2 cell = r->positionInGrid;
    // A walker strolls off the cell of its record, which is where it comes back.
    if (unit->GetComponent<Walk>())
      if (const UnitData* record = UserController::instance()->unitData.Find(std::to_string(id)))
        cell = {float(record->x), float(record->z)};
    out[id] = {unit->sid, int(cell.x), int(cell.y), r->rotation(), 0};
  }
  return out;
}

std::string Difference(const IslandUnits& a, const IslandUnits& b) { return testsupport::UnitDifference(a, b); }

int StoredLevel(const json::value& user) { return eng::json::getInt(user, "levels"); }

class Playthrough : public PlaythroughTest {
 protected:
  eng::Vec3 CameraPos() const { return eng::Camera::main()->gameObject()->position(); }
  template <class U>
  U* FreeUnit(const std::string& sid = {}) {
    for (U* u : All<U>()) {
      Replace* r = u->replace();
      if (r && r->blockState == IReplace::BlockState::FREE && (sid.empty() || u->sid == sid)) return u;
    }
    return nullptr;
  }
  ProductFieldWindow* PlantingWindow() {
    return dynamic_cast<ProductFieldWindow*>(WindowManager::instance()->GetWindow("ProductFieldWindow"));
  }
};

TEST_F(Playthrough, ANewPlayersFirstSessionOnTheHomeIsland) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  ASSERT_EQ(uc->tutorialPhase, -1) << "the tutorial is not built: a new player starts past it";
  EXPECT_EQ(uc->userLevel, 1);
  Shot("start");

  // ---- The farm a new player finds ----
  {
    SCOPED_TRACE("the new player's farm");
    std::set<std::string> kinds;
    for (const auto& [id, unit] : UnitPool::Instance()->Units()) kinds.insert(unit->sid);
    EXPECT_FALSE(All<FieldTile>().empty()) << "fields";
    EXPECT_FALSE(All<Building>().empty()) << "a production building";
    EXPECT_FALSE(All<Fplant>().empty()) << "trees";
    EXPECT_FALSE(All<Animal>().empty()) << "animals";
    EXPECT_FALSE(All<Storehouse>().empty()) << "a storehouse";
    EXPECT_FALSE(All<Resource>().empty()) << "resources";
    EXPECT_FALSE(All<Box>().empty()) << "a box";
    Island* island = eng::FindObject("StartIsland")->GetComponent<Island>();
    bool someClosed = false;
    for (const auto& [id, unit] : UnitPool::Instance()->Units())
      if (Replace* r = unit->replace(); r && r->blockState == IReplace::BlockState::BLOCKED) someClosed = true;
    EXPECT_TRUE(someClosed) << "some zones are closed";
    (void)island;
  }

  // ---- Pan and zoom ----
  {
    SCOPED_TRACE("pan and zoom");
    const eng::Vec3 before = CameraPos();
    // A drag on open sky-side ground: the island follows the finger.
    Drag({360, 700}, {200, 600}, 10);
    RunSeconds(1);
    const eng::Vec3 panned = CameraPos();
    EXPECT_GT(panned.x, before.x + 0.1f) << "the view moved right as the finger went left";
    // Two fingers apart: nearer.
    Down({260, 640}, 0);
    Down({460, 640}, 1);
    RunFrames(1);
    Move({200, 640}, 0);
    Move({520, 640}, 1);
    RunFrames(1);
    Up({200, 640}, 0);
    Up({520, 640}, 1);
    RunFrames(2);
    EXPECT_GT(CameraPos().z, panned.z) << "the pinch brought the camera nearer";
    Shot("pan_and_zoom");
    // The wheel (the desktop's pinch) takes it back out.
    const float z = CameraPos().z;
    Wheel(-2, {360, 700});
    RunFrames(2);
    EXPECT_LT(CameraPos().z, z);
  }

  // ---- Fields: a tap opens the planting window, a seed dragged over the fields sows them ----
  std::vector<FieldTile*> fields;
  for (FieldTile* f : All<FieldTile>())
    if (f->replace()->blockState == IReplace::BlockState::FREE) fields.push_back(f);
  ASSERT_GE(fields.size(), 2u);
  std::sort(fields.begin(), fields.end(), [](FieldTile* a, FieldTile* b) { return a->replace()->id < b->replace()->id; });
  const int wheat = 10;
  auto SowAndHarvest = [&](bool shots) {
    SCOPED_TRACE("plant and harvest fields");
    const int wheatBefore = Held(wheat);
    const int coins = Held(Stock::COINS);
    BringIntoView(fields[0]);
    Tap(VisiblePointOf(fields[0]));  // where the player sees it: a worker in front takes the press
    RunSeconds(1);
    ProductFieldWindow* window = PlantingWindow();
    ASSERT_TRUE(window && window->gameObject()->activeSelf()) << "the planting window opens";
    ASSERT_FALSE(window->prodItems.empty());
    if (shots) Shot("planting_window");
    PlantItem* seed = window->prodItems.front().get();
    ASSERT_EQ(seed->fId, "100");
    DragSeedOver(seed, fields);
    for (FieldTile* f : fields) EXPECT_TRUE(f->growing()) << "field " << f->replace()->id;
    EXPECT_EQ(Held(Stock::COINS), coins - int(fields.size())) << "a coin a field";
    if (shots) Shot("fields_sown");
    json::value user = SavedUser();
    EXPECT_EQ(StoredCount(user, Stock::COINS), Held(Stock::COINS));
    json::value world = SavedWorld();
    for (FieldTile* f : fields) {
      const json::value* rec = eng::json::path(world, {"81", "units", std::to_string(f->replace()->id)});
      ASSERT_TRUE(rec);
      EXPECT_GT(eng::json::getInt(*rec, "crafted"), 0) << "the stored field grows";
    }
    // The first sowing completes the quest that asks for it; its reward window is closed as a player does.
    RunSeconds(1);
    TakeReward();

    RunSeconds(61);
    for (FieldTile* f : fields) ASSERT_TRUE(f->ripe());
    if (shots) Shot("fields_ripe");
    ASSERT_TRUE(HarvestWithHand(fields)) << "the gathering hand shows, raised by the ripe field";
    EXPECT_EQ(Held(wheat), wheatBefore + 2 * int(fields.size()));
    for (FieldTile* f : fields) EXPECT_FALSE(f->growing() || f->ripe());
    user = SavedUser();
    EXPECT_EQ(StoredCount(user, wheat), Held(wheat));
    if (shots) Shot("fields_harvested");
  };
  SowAndHarvest(true);

  // ---- An animal: fed with the feeding hand, its product collected by a double tap ----
  {
    SCOPED_TRACE("feed an animal and collect its product");
    Animal* hen = FreeUnit<Animal>("301");
    ASSERT_TRUE(hen);
    const int feed = Held(80);
    ASSERT_GT(feed, 0) << "a new player has feed";
    ASSERT_TRUE(RaiseAndDragHand(hen)) << "the feeding hand shows";
    ASSERT_TRUE(hen->producing());
    EXPECT_EQ(Held(80), feed - 1);
    EXPECT_EQ(StoredCount(SavedUser(), 80), feed - 1);
    RunSeconds(301);
    ASSERT_TRUE(hen->ready());
    Shot("animal_ready");
    const int eggs = Held(31);
    BringIntoView(hen);  // it strolled while it produced
    // A hen that came to rest behind a house or a cow shows a part of itself, or at least its
    // bubble: the finger goes there.
    std::vector<eng::GameObject*> bubble;
    if (FeedSample* b = hen->activeFeedSample.get()) bubble.push_back(b->gameObject());
    const eng::Vec2 at = VisiblePointOf(hen, bubble);
    const eng::GameObject* front = RaycastToUnit::ChooseHit(RaycastToUnit::UnitHits(at));
    DoubleTap(at);
    EXPECT_EQ(Held(31), eggs + 1) << "the tap at " << at.x << "," << at.y << " met "
                                  << (front ? front->name() : std::string("nothing"))
                                  << (front && front->parent() ? " of " + front->parent()->name() : std::string())
                                  << "; the hen walks "
                                  << hen->GetComponent<Walk>()->walk << " at " << hen->replace()->positionInGrid.x
                                  << "," << hen->replace()->positionInGrid.y;
    EXPECT_EQ(StoredCount(SavedUser(), 31), eggs + 1);
  }

  // ---- A tree: watered with the hand, shaken when ripe ----
  {
    SCOPED_TRACE("shake a tree");
    Fplant* tree = FreeUnit<Fplant>("400");
    ASSERT_TRUE(tree);
    const int water = Held(90);
    ASSERT_TRUE(RaiseAndDragHand(tree)) << "the watering hand shows";
    ASSERT_TRUE(tree->growing());
    // The hand waters every tree it passes on its way.
    const auto trees = All<Fplant>();
    const int watered = int(std::count_if(trees.begin(), trees.end(), [](Fplant* t) { return t->growing(); }));
    EXPECT_EQ(Held(90), water - watered);
    EXPECT_EQ(StoredCount(SavedUser(), 90), water - watered);
    RunSeconds(1801);
    ASSERT_TRUE(tree->ripe());
    Shot("tree_ripe");
    const int apples = Held(40);
    DoubleTap(VisiblePointOf(tree));  // where no walker or building stands in front
    EXPECT_EQ(Held(40), apples + 2);
    EXPECT_EQ(StoredCount(SavedUser(), 40), apples + 2);
    Shot("tree_shaken");
  }

  // ---- A recipe: the building's window, a double tap on the recipe, a tap collects it ----
  {
    SCOPED_TRACE("queue a recipe and collect it");
    Building* bakery = nullptr;
    for (Building* b : All<Building>())
      if (b->sid == "200" && b->replace()->blockState == IReplace::BlockState::FREE && b->unitLevel >= 1) bakery = b;
    ASSERT_TRUE(bakery) << "the new player's production building";
    const int wheatBefore = Held(wheat);
    ASSERT_GE(wheatBefore, 3);
    BringIntoView(bakery);
    Tap(ScreenOfUnit(bakery));
    RunSeconds(1);
    auto* window = WindowManager::instance()->GetTyped<ProductionWindow>("ProductionWindow");
    ASSERT_TRUE(window && window->isShown()) << "the production window opens";
    ProductionItem* recipe = nullptr;
    for (ProductionItem* i : window->prodItems)
      if (i->fId == "1000") recipe = i;
    ASSERT_TRUE(recipe);
    const eng::Vec2 at = ScreenOfWidget(recipe->gameObject());
    DoubleTap(at);
    RunFrames(2);
    ASSERT_EQ(bakery->formulaId, std::vector<std::string>{"1000"}) << "the double tap queued the recipe";
    EXPECT_EQ(Held(wheat), wheatBefore - 3);
    Shot("recipe_queued");
    EXPECT_EQ(StoredCount(SavedUser(), wheat), wheatBefore - 3);
    // The window closes with a tap on its shade, the time passes, a tap collects.
    window->CloseWindow();
    RunSeconds(121);
    // The recipe is what the next quest asks; its reward window closed the production window.
    EXPECT_TRUE(TakeReward()) << "the recipe's quest pays";
    ASSERT_TRUE(bakery->needCollect);
    Shot("recipe_ready");
    const int bread = Held(20);
    Tap(ScreenOfUnit(bakery));
    RunFrames(2);
    EXPECT_EQ(Held(20), bread + 1);
    EXPECT_EQ(StoredCount(SavedUser(), 20), bread + 1);
  }

  // ---- A box: one tap opens it ----
  {
    SCOPED_TRACE("open a box");
    Box* box = FreeUnit<Box>();
    ASSERT_TRUE(box);
    const int id = box->replace()->id;
    const int coins = Held(Stock::COINS), exp = Held(Stock::EXP);
    BringIntoView(box);
    Tap(ScreenOfUnit(box));
    RunFrames(2);
    EXPECT_EQ(Held(Stock::COINS), coins + 25);
    EXPECT_EQ(Held(Stock::EXP), exp + 5);
    const json::value user = SavedUser();
    EXPECT_EQ(StoredCount(user, Stock::COINS), coins + 25);
    const boost::json::value saved = SavedWorld();
    EXPECT_FALSE(eng::json::path(saved, {"81", "units", std::to_string(id)})) << "the opened box left the save";
    RunSeconds(2);
    Shot("box_opened");
    // The box was the last thing the harvest's quest asked for: its reward shows and is taken.
    EXPECT_TRUE(TakeReward()) << "the box's quest pays";
  }

  // ---- The shop: the dock bought, placed, built ----
  {
    SCOPED_TRACE("buy a unit, place it and build it");
    const int coins = Held(Stock::COINS);
    // The port is among the important buildings; down on the south side, clear of the fields (the
    // drag hand over them must stay in front).
    Port* dock = dynamic_cast<Port*>(BuyAndPlace(ShopWindow::DOCK, {6, 27}, [&](const std::string& step) {
      Shot(step == "shop" ? "shop" : "dock_placing");
    }));
    ASSERT_TRUE(dock);
    EXPECT_EQ(Held(Stock::COINS), coins - 500) << "paid on the confirmation";
    EXPECT_EQ(uc->unitsCount["789"], 1);
    const int dockId = dock->replace()->id;
    {
      const json::value world = SavedWorld();
      EXPECT_TRUE(eng::json::path(world, {"81", "units", std::to_string(dockId)})) << "the dock is saved";
    }

    // A tap on it opens the construction window; its button pays and starts the build.
    Tap(ScreenOfUnit(dock));
    RunSeconds(1.5);
    auto* construct = WindowManager::instance()->GetTyped<ConstructWindow>("ConstructWindow");
    ASSERT_TRUE(construct && construct->isShown());
    Shot("construct_window");
    ASSERT_TRUE(construct->upgradeBttnActive);
    const int wheatBefore = Held(wheat);
    Tap(ScreenOfWidget(construct->upgradeButton.get()));
    RunFrames(2);
    EXPECT_FALSE(construct->isShown());
    EXPECT_EQ(Held(wheat), wheatBefore - 2);
    ConstructConfirm* bubble = dock->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
    ASSERT_TRUE(bubble);
    RunSeconds(62);
    ASSERT_TRUE(bubble->ready);
    Shot("dock_ready");
    const int exp = Held(Stock::EXP);
    Tap(ScreenOfPicture(bubble->gameObject()));
    RunFrames(2);
    EXPECT_EQ(dock->unitLevel, 1) << "built";
    EXPECT_EQ(Held(Stock::EXP), exp + 5);
    const json::value world = SavedWorld();
    const json::value* rec = eng::json::path(world, {"81", "units", std::to_string(dockId)});
    ASSERT_TRUE(rec);
    EXPECT_EQ(eng::json::getInt(*rec, "level"), 1);
  }

  // ---- Move and rotate: a held unit lifts, follows the finger, turns on the bar, is put down ----
  {
    SCOPED_TRACE("move and rotate a unit");
    Unit* bench = nullptr;
    for (Decor* d : All<Decor>())
      if (d->sid == "500" && d->replace()->blockState == IReplace::BlockState::FREE) bench = d;
    ASSERT_TRUE(bench);
    Replace* r = bench->replace();
    const int id = r->id;
    const eng::Vec2 from = r->positionInGrid;
    BringIntoView(bench);
    const eng::Vec2 at = ScreenOfUnit(bench);
    Down(at);
    RunSeconds(1);
    ASSERT_TRUE(r->isUp) << "holding lifts the unit";
    const std::optional<eng::Vec2> spot = FreeSpot(r->Footprint(), from + eng::Vec2{2, 2});
    ASSERT_TRUE(spot);
    eng::Vec2 there = FingerFor(*spot, r->Footprint());
    DragThrough(at, {there}, 10);
    RunFrames(3);
    for (int i = 0; i < 4 && r->positionInGrid != *spot; ++i) {
      const eng::Vec2 next = there + FingerFor(*spot, r->Footprint()) - FingerFor(r->positionInGrid, r->Footprint());
      DragThrough(there, {next}, 4);
      there = next;
      RunFrames(3);
    }
    EXPECT_EQ(r->positionInGrid, *spot);
    Up(there);
    RunSeconds(1);  // the unit settles on its cells
    auto* panel = eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>();
    ASSERT_TRUE(panel->rotate);
    Tap(ScreenOfPicture(panel->rotate->gameObject()));
    RunFrames(2);
    EXPECT_EQ(r->rotation(), -1) << "the bar's turn button turned it";
    Shot("unit_moved_and_turned");
    Tap(ScreenOfPicture(panel->confirm->gameObject()));
    RunFrames(2);
    EXPECT_FALSE(r->isUp);
    const json::value world = SavedWorld();
    const json::value* rec = eng::json::path(world, {"81", "units", std::to_string(id)});
    ASSERT_TRUE(rec);
    EXPECT_EQ(eng::json::getInt(*rec, "x"), int(spot->x));
    EXPECT_EQ(eng::json::getInt(*rec, "z"), int(spot->y));
    EXPECT_EQ(eng::json::getInt(*rec, "rotation"), -1);
  }

  // ---- A resource: the tap reaches the game and a free worker offers the job ----
  {
    SCOPED_TRACE("tap a resource");
    Resource* stump = FreeUnit<Resource>();
    ASSERT_TRUE(stump);
    int heard = 0;
    const auto token = uc->UserClickResource.Add([&](UserController*, const UserClickResourceEventArgs&) { ++heard; });
    BringIntoView(stump);
    Tap(VisiblePointOf(stump));
    RunFrames(2);
    EXPECT_EQ(heard, 1) << "the tap on the resource is told to whoever kicks it";
    uc->UserClickResource.Remove(token);
    Shot("resource_tapped");
    FurryWorkWindow* job = WindowManager::instance()->furryWorkWindow();
    ASSERT_TRUE(job && job->gameObject()->activeSelf()) << "the worker job window opens";
    EXPECT_EQ(job->resource.get(), stump);
    // Not now: the cross shuts it (once the window has grown) and the stump stays free.
    RunSeconds(0.6);
    Tap(ScreenOfWidget(job->closeButton.get()));
    RunSeconds(1);
    EXPECT_FALSE(job->gameObject()->activeSelf());
    EXPECT_FALSE(stump->IsBlocked());
  }

  // ---- The fields again: the zone will ask for wheat ----
  SowAndHarvest(false);

  // ---- A level: the experience of the session ----
  {
    SCOPED_TRACE("level up");
    // The quests' rewards, a second harvest and the boxes bring the experience of the next level.
    const int need = eng::json::getInt(App::GetJsonData("levels")->as_array().at(1), "experience");
    int guard = 0;
    std::set<const Box*> tried;  // one the finger could not reach is left for the next
    while (Held(Stock::EXP) < need && guard++ < 16) {
      Box* box = nullptr;
      for (Box* b : All<Box>())
        if (b->replace()->blockState == IReplace::BlockState::FREE && !tried.count(b)) box = b;
      if (box) tried.insert(box);
      if (!box) {
        tried.clear();
        RunSeconds(30);  // the spawner brings another
        continue;
      }
      // A box behind a building is left: the tap would open the building.
      if (!BringIntoView(box)) continue;
      Tap(ScreenOfUnit(box));
      RunSeconds(2);
      if (uc->userLevel >= 2) break;  // the level-up window holds the island now
    }
    ASSERT_GE(Held(Stock::EXP), need) << "the boxes pay experience";
    RunFrames(2);
    EXPECT_EQ(uc->userLevel, 2);
    // The level may have risen on the way, with a quest's reward: its bonus was paid with the level.
    if (ShownLevelUpWindow().shown) {
      EXPECT_TRUE(eng::Camera::main()->GetComponent<CameraControl>()->isReplace) << "the window holds the camera";
      RunSeconds(LevelUpWindow::kCloseAnswersAfter);
      Shot("level_up_window");
      EXPECT_TRUE(TakeLevelUp());
    }
    EXPECT_EQ(levelUpSeen.rewards, (std::map<int, int>{{Stock::FANTASY, 10}, {Stock::COINS, 20}})) << "the level's bonus";
    EXPECT_FALSE(ShownLevelUpWindow().shown);
    EXPECT_FALSE(eng::Camera::main()->GetComponent<CameraControl>()->isReplace) << "the camera pans after the level";
    const json::value user = SavedUser();
    EXPECT_EQ(StoredLevel(user), 2);
    EXPECT_EQ(StoredCount(user, Stock::COINS), Held(Stock::COINS));
    Shot("level_two");
  }

  // ---- A zone: a tap on its cloud opens its window, its button opens it ----
  {
    SCOPED_TRACE("open a zone");
    Island* island = Home();
    // The closed unit nearest the open land, where a player meets the clouds first.
    Replace* blocked = nullptr;
    float nearest = 1e9f;
    for (const auto& [id, unit] : UnitPool::Instance()->Units())
      if (Replace* r = unit->replace(); r && r->blockState == IReplace::BlockState::BLOCKED &&
                                        island->GetUnitMapId(r->positionInGrid) == "3") {
        const eng::Vec2 d = r->positionInGrid - eng::Vec2{17, 9};
        if (const float n = d.x * d.x + d.y * d.y; n < nearest) nearest = n, blocked = r;
      }
    ASSERT_TRUE(blocked) << "a unit under the clouds of zone 1003";
    const int coins = Held(Stock::COINS);
    ASSERT_GE(Held(wheat), 10) << "the zone asks for wheat";
    Unit* closed = blocked->GetComponent<Unit>();
    ASSERT_TRUE(closed);
    BringIntoView(closed);
    Tap(ScreenOfPicture(blocked->gameObject()));
    RunSeconds(1);
    auto* window = WindowManager::instance()->GetTyped<OpenZoneWindow>(OpenZoneWindow::kTemplateName);
    ASSERT_TRUE(window && window->isShown()) << "the zone's window opens";
    EXPECT_EQ(window->zoneSid, 1003);
    ASSERT_TRUE(window->enoughToOpen);
    Shot("zone_window");
    Tap(ScreenOfWidget(window->openButton));
    RunSeconds(4);
    EXPECT_EQ(Held(Stock::COINS), coins - 500);
    EXPECT_EQ(blocked->blockState, IReplace::BlockState::FREE) << "the zone's units are freed";
    const json::value user = SavedUser();
    bool saved = false;
    if (const json::value* zones = eng::json::find(user, "openZones"))
      for (const auto& z : zones->as_array()) saved = saved || eng::json::asInt(z) == 1003;
    EXPECT_TRUE(saved) << "the save records the opened zone";
    Shot("zone_open");
  }

  // ---- Travel: the map from the HUD, the valley, and home again ----
  const IslandUnits before = UnitsNow();
  const auto stockBefore = Stock::instance()->GetStock();
  {
    SCOPED_TRACE("travel to another land and back");
    eng::GameObject* mapButton = eng::FindObject("MapButton");
    ASSERT_TRUE(mapButton);
    Tap(ScreenOfWidget(mapButton));
    RunSeconds(1);
    auto* map = WindowManager::instance()->GetTyped<TravelWindow>(TravelWindow::kTemplateName);
    RunFrames(2);
    ASSERT_TRUE(map && map->isShown()) << "the HUD's map button opens the travel map";
    Shot("travel_map");
    TerritoryItem* valley = nullptr;
    eng::ForEachObject([&](eng::GameObject& o) {
      if (TerritoryItem* t = o.GetComponent<TerritoryItem>(); t && t->sid == "112") valley = t;
    }, false);
    ASSERT_TRUE(valley);
    Tap(ScreenOfWidget(valley->gameObject()));
    RunFrames(2);
    ASSERT_TRUE(RunUntil([] { return eng::SceneManager::ActiveSceneName() == "112" && UserController::instance(); }))
        << "stuck in " << eng::SceneManager::ActiveSceneName();
    RunSeconds(5);
    Shot("valley");
    EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), "112");

    eng::GameObject* home = eng::FindObject("MapButton");
    ASSERT_TRUE(home);
    Tap(ScreenOfWidget(home));
    RunSeconds(1);
    RunFrames(2);
    TerritoryItem* homeButton = nullptr;
    eng::ForEachObject([&](eng::GameObject& o) {
      if (TerritoryItem* t = o.GetComponent<TerritoryItem>(); t && t->sid == "81" && o.name() == "HomeButton") homeButton = t;
    }, false);
    ASSERT_TRUE(homeButton);
    Tap(ScreenOfWidget(homeButton->gameObject()));
    RunFrames(2);
    // The ship's hold is empty: the game asks first, and OK flies home anyway.
    HoldWindow* question = WindowManager::instance()->holdWindow();
    ASSERT_TRUE(question && question->isShown() && !question->buttonsGO.empty() && question->buttonsGO.front());
    RunSeconds(0.6);
    Tap(ScreenOfWidget(question->buttonsGO.front().get()));
    RunFrames(2);
    ASSERT_TRUE(RunUntil([] { return eng::SceneManager::ActiveSceneName() == "81" && UserController::instance(); }));
    RunSeconds(5);
    uc = UserController::instance();
    Shot("home_again");
    EXPECT_EQ(Difference(before, UnitsNow()), "") << "the home island is as it was left";
    EXPECT_EQ(Stock::instance()->GetStock(), stockBefore);
  }

  // ---- Quit and start again on the same store ----
  {
    SCOPED_TRACE("restart");
    const int level = uc->userLevel;
    ASSERT_TRUE(RestartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
    Shot("restarted");
    EXPECT_EQ(uc->userLevel, level);
    EXPECT_EQ(Difference(before, UnitsNow()), "") << "every unit where it was, turned as it was";
    EXPECT_EQ(Stock::instance()->GetStock(), stockBefore);
    EXPECT_TRUE(std::find(uc->openZones.begin(), uc->openZones.end(), 1003) != uc->openZones.end());
  }
  // Every effect the session played (the sown and harvested fields', the building sites', the glow
  // under a unit's window) had its template in the scene.
  for (const std::string& line : LoggedLines())
    EXPECT_EQ(line.find("a fixed template is not set"), std::string::npos) << line;
}

}  // namespace
}  // namespace sky::test
