// Travelling between the real lands of the game, headless: the home island "81", the valley "112"
// and the treasure island "1310", with the built-in configuration, world templates and windows.
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "app/scenes.h"
#include "core/app.h"
#include "core/lang.h"
#include "core/network_manager.h"
#include "core/templates_manager.h"
#include "core/sound_manager.h"
#include "engine/resources.h"
#include "engine/audio/sound.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "input/replace.h"
#include "minigames/freezer.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/engine_fixture.h"
#include "support/golden.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"
#include "units/unit.h"
#include "units/unit_pool.h"
#include "world/clouds.h"
#include "world/island.h"
#include "ui/sprite_renderer.h"
#include "world/open_zone_window.h"
#include "world/travel_load_window.h"
#include "world/travel_window.h"
#include "world/treasure_flight_window.h"
#include "world/world_manager.h"
#include "world/world_window.h"
#include "engine/camera.h"
#include "engine/material.h"
#include "periphery/scene_effects.h"
#include "engine/input/pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "offers/bank_windows.h"
#include "offers/purchase_window.h"
#include "shop/shop_item.h"
#include "shop/shop_window.h"
#include "social/friend_data.h"
#include "social/social_networking.h"
#include "trade/ship_window.h"
#include "ui/hold_window.h"
#include "ui/tool_tip_manager.h"
#include "support/past_tutorial.h"

namespace sky::test {
namespace {
namespace json = boost::json;

using UnitsOnMap = std::map<int, std::tuple<std::string, int, int, std::string>>;  // id -> sid, x, y, island

// Starts each test on the home island from its built-in world, at level 5 and past the tutorial,
// with windows, clouds and sounds set up to run without a server or a sound device. Its helpers
// act on the scene that is active when they are called.
class TravelSceneTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SoundManager::UseBackend(eng::audio::Backend::Silent);
    // The connection check answers yes without a network. The override is static and outlives the
    // test, so TearDown puts an empty one back.
    NetworkManager::SetQuickCheckOverride([] { return true; });
    UsePastTutorialPlayer();
    Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");  // the game's own English texts
    app::RegisterScenes();
    // The test has no bundle server: the cover clouds' template comes from the bundles' source, so
    // that a finger meets the clouds as in the game (other units stand in as placeholders).
    std::ifstream in(AssetsRoot() / "bundles/resources/templates/1990.json");
    // A file that cannot be read or parsed gives a JSON null here instead of stopping the set-up.
    // The template is held by a shared pointer, so the handler below can hand the same document to
    // every scene that loads.
    auto cloud = std::make_shared<const json::value>(
        eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {})).value_or(nullptr));
    // Has to be registered before the first LoadScene, because it fills the scene's templates at
    // the moment the scene is loaded. It runs again at later scene changes, and the token lets
    // TearDown remove it.
    cloudTemplate_ = eng::SceneManager::sceneLoaded().Add([cloud](eng::Scene&) {
      if (TemplatesManager* templates = TemplatesManager::instance()) templates->AddUnit("1990", cloud);
    });
    eng::Prefs::SetString("UserCurrendWorld", WorldManager::ReadNewWorld("81"));
    eng::SceneManager::LoadScene("81");
    RunFrames(3);
    uc = UserController::instance();
    ASSERT_TRUE(uc);
    uc->tutorialPhase = -1;
    uc->userLevel = 5;
    RunSeconds(4);  // past the first seconds in which closed zones do not answer taps
  }
  // Undoes what is held outside the scene: the override, the language table, the load handlers,
  // the friend's data and the scene hook. Left in place, these would act on the next test in the
  // same process.
  void TearDown() override {
    NetworkManager::SetQuickCheckOverride({});
    Lang::Clear();
    UnitPool::OnAllUnitsLoad().Clear();
    FriendData::instance()->ClearFriendData();
    eng::SceneManager::sceneLoaded().Remove(cloudTemplate_);
    EngineTest::TearDown();
  }

  // A snapshot of where the units stand, made of plain values so that it can be compared after the
  // scene and its objects are gone. A unit without a Replace is listed at (-1, -1) with no island
  // name, so it still counts.
  static UnitsOnMap Units() {
    UnitsOnMap out;
    for (const auto& [id, unit] : UnitPool::Instance()->Units()) {
      Replace* r = unit->replace();
      Island* island = r ? r->unitIsland.get() : nullptr;
      out[id] = {unit->sid, r ? int(r->positionInGrid.x) : -1, r ? int(r->positionInGrid.y) : -1,
                 island ? island->islandName : ""};
    }
    return out;
  }
  // Reads the built-in world into the same shape as Units, with the record's z as the grid's y, so
  // a freshly loaded land can be compared with its template directly.
  static UnitsOnMap TemplateUnits(const std::string& scene) {
    UnitsOnMap out;
    auto doc = eng::json::parse(WorldManager::ReadNewWorld(scene));
    for (const auto& kv : doc->at(scene).at("units").as_object()) {
      const auto& r = kv.value().as_object();
      out[int(r.at("id").to_number<int>())] = {std::string(r.at("sid").as_string()), int(r.at("x").to_number<int>()),
                                               int(r.at("z").to_number<int>()), std::string(r.at("islandName").as_string())};
    }
    return out;
  }
  static TerritoryItem* Button(const std::string& name) {
    // Looking up a button opens the map as a side effect and runs two frames so that its content
    // exists. The direct path under Back is tried first, then a search by name among the objects
    // under the map. The result is null when there is no such button.
    TravelWindow* map = TravelWindow::Open();
    EXPECT_TRUE(map);
    RunFrames(2);
    eng::GameObject* go = map ? map->gameObject()->scene()->Find(map->gameObject()->name() + "/Back/" + name, true) : nullptr;
    if (!go)
      eng::ForEachObject([&](eng::GameObject& o) {
        // The map's own button (the HUD has a home button too).
        if (!go && o.name() == name && o.GetComponent<TerritoryItem>() && (!map || o.IsChildOf(map->gameObject())))
          go = &o;
      }, true);
    return go ? go->GetComponent<TerritoryItem>() : nullptr;
  }
  static bool LoadingWindowExists() {
    bool found = false;
    eng::ForEachObject([&](eng::GameObject& o) { found = found || o.GetComponent<TravelLoadWindow>(); }, false);
    return found;
  }

  // From the map to the valley "112", arrived and settled; false when the travel did not get there.
  bool FlyToTheValley() {
    TerritoryItem* valley = Button("112");
    if (!valley) return false;
    valley->Click();
    // Long enough for the whole trip: elsewhere in these tests the new scene is active after 1.7
    // seconds, and the loading window is gone three seconds later.
    RunSeconds(5);
    if (eng::SceneManager::ActiveSceneName() != "112") return false;
    CloseServerNotices();
    // The new scene brings its own controller, so the pointer is fetched again, and phase and
    // level are set anew for the tests that go on from here.
    uc = UserController::instance();
    uc->tutorialPhase = -1;
    uc->userLevel = 5;
    return true;
  }
  // The test has no game server: the notices of its missing answers are closed as a player would.
  static void CloseServerNotices() {
    for (const char* notice : {"NoInternetWindow", "WaitToLoadWindow"})
      if (Window* w = WindowManager::instance()->GetWindow(notice); w && w->isShown()) w->CloseWindow();
  }
  // The frame as a player sees it; the test has no game server, so its notices are put away first.
  static void Shot(const std::string& name) {
    // Unlike CloseServerNotices this just switches the objects off for the picture, without going
    // through CloseWindow. One frame then runs so that the picture is drawn without them.
    for (const char* notice : {"NoInternetWindow", "WaitToLoadWindow"})
      if (Window* w = WindowManager::instance()->GetWindow(notice)) w->gameObject()->SetActive(false);
    RunFrames(1);
    ExpectFrameMatchesGolden(name, 1280, 720);
  }

  // A finger on the UI object GO, down and up.
  static void Tap(eng::GameObject* go) {
    auto* root = eng::FindObjectOfType<eng::ui::Root>();
    // A failed ASSERT leaves this helper but not the test that called it, so the caller's own
    // checks have to notice that no tap happened.
    ASSERT_TRUE(root && go);
    const eng::Vec2 at = root->UiToScreen({go->position().x, go->position().y});
    // Down and up are pushed with a frame between them, so that the press is handled before the
    // release arrives, as with a real finger.
    eng::Input::Push({0, eng::PointerPhase::Down, at});
    RunFrames(1);
    eng::Input::Push({0, eng::PointerPhase::Up, at});
    RunFrames(1);
  }

  // A unit blocked by the closed zone under map id MAPID.
  static Replace* BlockedUnitOfMap(Island* island, const std::string& mapId) {
    // Two conditions have to hold: the unit is BLOCKED, and the cell it stands on carries the
    // wanted map id. The first match in the pool is taken, or null when there is none.
    for (const auto& [id, unit] : UnitPool::Instance()->Units())
      if (Replace* r = unit->replace(); r && r->blockState == IReplace::BlockState::BLOCKED &&
                                        island->GetUnitMapId(r->positionInGrid) == mapId)
        return r;
    return nullptr;
  }

  // Belongs to the active scene. Read it again from UserController::instance() after a scene
  // change before using it.
  UserController* uc = nullptr;
  eng::EventToken cloudTemplate_ = 0;
};

TEST_F(TravelSceneTest, ToTheValleyAndBackKeepsEveryUnitAndTheStock) {
  const UnitsOnMap home = Units();
  ASSERT_FALSE(home.empty());
  // A copy, not a reference, so it still shows the stock before the journey when it is compared at
  // the end.
  const auto stock = Stock::instance()->GetStock();

  TerritoryItem* valley = Button("112");
  ASSERT_TRUE(valley);
  EXPECT_TRUE(valley->CanFlyOnIsland()) << "the valley needs the finished building 200, which the home island has";
  valley->Click();
  EXPECT_TRUE(App::instance()->needChangeWorld);
  EXPECT_TRUE(LoadingWindowExists()) << "the loading window covers the old island";
  // The old scene is still active here, but the save already names the valley. A game closed
  // during the flight would therefore find the destination stored.
  EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), "112") << "the travel's save names the next island";
  // A point between the two events: the scene has changed, but the loading window has not yet
  // finished. The three seconds after it cover the window's way out.
  RunSeconds(1.7);
  ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "112");
  EXPECT_TRUE(eng::FindObject(TravelLoadWindow::kCloneName)) << "the loading window survived the scene change";
  EXPECT_TRUE(LoadingWindowExists());
  RunSeconds(3);
  EXPECT_FALSE(LoadingWindowExists()) << "the loading window removes itself in the new scene";
  uc = UserController::instance();
  uc->tutorialPhase = -1;
  uc->userLevel = 5;
  EXPECT_EQ(Units(), TemplateUnits("112")) << "the land's units are its built-in world";

  TerritoryItem* homeButton = Button("HomeButton");
  ASSERT_TRUE(homeButton);
  // The home button is found by its own name but carries the home island's sid, so it takes the
  // same way through the travel code as a land's button.
  EXPECT_EQ(homeButton->sid, "81");
  homeButton->Click();
  // The hold is empty: the question first, then home anyway.
  HoldWindow* question = WindowManager::instance()->holdWindow();
  ASSERT_TRUE(question && question->isShown());
  question->OKClick();
  RunSeconds(1.7);
  ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "81");
  EXPECT_TRUE(LoadingWindowExists());
  RunSeconds(3);
  EXPECT_FALSE(LoadingWindowExists());
  EXPECT_EQ(Units(), home) << "the home island is restored as it was left";
  EXPECT_EQ(Stock::instance()->GetStock(), stock);
  EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), "81");
  auto all = eng::json::parse(eng::Prefs::GetString("AllWorlds"));
  ASSERT_TRUE(all);
  EXPECT_TRUE(eng::json::path(*all, {"worlds", "112"})) << "the valley is kept among the visited islands";
}

// What a store key holds of land "81" (under "worlds" for the document of all islands): its units
// and where they stand.
std::map<std::string, std::tuple<std::string, std::int64_t, std::int64_t>> StoredPlaces(const std::string& key,
                                                                                         bool inWorlds) {
  std::map<std::string, std::tuple<std::string, std::int64_t, std::int64_t>> out;
  auto doc = eng::json::parse(eng::Prefs::GetString(key));
  // The two documents differ in depth. The current world holds "81" at the top, the document of
  // all islands holds it under "worlds". A key that is missing or cannot be parsed gives an empty
  // map, so callers need a check that the map is filled.
  const json::value* world = !doc ? nullptr : inWorlds ? eng::json::path(*doc, {"worlds", "81"}) : eng::json::find(*doc, "81");
  if (const json::value* units = world ? eng::json::find(*world, "units") : nullptr)
    for (const auto& kv : units->as_object())
      out[std::string(kv.key())] = {eng::json::getString(kv.value(), "sid"), eng::json::getInt(kv.value(), "x"),
                                    eng::json::getInt(kv.value(), "z")};
  return out;
}

TEST_F(TravelSceneTest, HomeFromAFriendsIslandKeepsThePlayersLandAndForgetsTheFriend) {
  const UnitsOnMap home = Units();
  // Saves first, so that the store holds what is on the island now and the copies taken next are a
  // true state to compare with.
  uc->SaveUserData();
  const auto ownWorld = StoredPlaces("UserCurrendWorld", false);
  const auto ownWorlds = StoredPlaces("AllWorlds", true);
  const std::string changes = eng::Prefs::GetString("CurrentSceneChanges");
  // Without this, two empty maps would compare as equal at the end and the test would prove
  // nothing.
  ASSERT_EQ(ownWorld.size(), home.size());

  // The friend's home island: the same land with only the friend's first unit on it.
  json::value friendWorld = eng::json::parse(WorldManager::ReadNewWorld("81"))->at("81");
  json::object& friendUnits = friendWorld.at("units").as_object();
  // A copy of the pair, because clear() destroys the element and a reference to it would be left
  // hanging.
  const json::key_value_pair first = *friendUnits.begin();
  friendUnits.clear();
  friendUnits.emplace(first.key(), first.value());
  json::object save;
  save["data"].emplace_object()["json"].emplace_object()["worlds"].emplace_object()["81"] = friendWorld;
  FriendData::instance()->friendId = "friend-1";
  // The friend has to be known before the scene loads, since that is when it is decided whose
  // island is built. One unit is enough to tell the friend's island from the player's.
  FriendData::instance()->SetFriendData(save);
  eng::SceneManager::LoadScene("81");
  RunFrames(3);
  ASSERT_TRUE(App::instance()->isFriendWorld);
  ASSERT_EQ(Units().size(), 1u) << "the friend's island";
  uc = UserController::instance();
  uc->tutorialPhase = -1;
  uc->userLevel = 5;

  TerritoryItem* homeButton = Button("HomeButton");
  ASSERT_TRUE(homeButton);
  homeButton->Click();
  EXPECT_FALSE(FriendData::instance()->isFriendIsland()) << "the friend is forgotten at the start";
  RunSeconds(1.7);
  ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "81");
  RunSeconds(3);
  EXPECT_FALSE(App::instance()->isFriendWorld);
  EXPECT_EQ(Units(), home) << "the player arrives back on their own land";
  // Leaving the friend must not store the land on screen. If it did, the player's world would
  // shrink to the friend's single unit.
  EXPECT_EQ(StoredPlaces("UserCurrendWorld", false), ownWorld) << "the friend's world was not saved as the player's";
  EXPECT_EQ(StoredPlaces("AllWorlds", true), ownWorlds);
  EXPECT_EQ(eng::Prefs::GetString("CurrentSceneChanges"), changes);
}

// A new player's home stands on the grown island of the tutorial, whose rows go past the island's
// own map: a visit to the built-in friend and home again must lay it on the same map, so that no
// unit is out of the grid (moved to the first free cell and saved there) and no zone's cells change.
// The home freezers come at the first load after the tutorial, clear of the new player's units.
TEST_F(TravelSceneTest, HomeFromTheBuiltInFriendKeepsTheGrownIslandAndEveryUnitWhereItStood) {
  const std::optional<std::string> grown = eng::Resources::LoadText("DefaultSaveData/TutorialWorldSave");
  ASSERT_TRUE(grown);
  // Replaces the world stored by SetUp with the tutorial's. The recorded changes and the freezers'
  // mark go too, so that nothing from the earlier load is applied to the new one.
  eng::Prefs::SetString("UserCurrendWorld", *grown);
  eng::Prefs::DeleteKey("CurrentSceneChanges");
  eng::Prefs::DeleteKey("freezersSpawned");
  // The freezers' templates from the bundles' source, as the clouds' (the test has no bundle server).
  std::vector<std::pair<std::string, std::shared_ptr<const json::value>>> freezerTemplates;
  for (const char* sid : {"2391", "2392"}) {
    std::ifstream in(AssetsRoot() / "bundles/creatures/templates" / (std::string(sid) + ".json"));
    freezerTemplates.emplace_back(sid, std::make_shared<const json::value>(
                                           eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {})).value_or(nullptr)));
  }
  // The handler refers to the local list of templates instead of copying it, which is why the test
  // removes it before that list goes out of scope.
  const eng::EventToken freezerTemplatesHook = eng::SceneManager::sceneLoaded().Add([&](eng::Scene&) {
    if (TemplatesManager* templates = TemplatesManager::instance())
      for (const auto& [sid, t] : freezerTemplates) templates->AddUnit(sid, t);
  });
  // Does two things in one pass: returns the number of freezers and reports each frozen unit whose
  // type is not Resource. It is used before and after the visit, so the journey must neither add
  // freezers nor freeze one of the player's own units.
  auto onlyResourcesFrozen = [] {
    std::size_t freezers = 0;
    for (const auto& [id, unit] : UnitPool::Instance()->Units()) {
      freezers += unit->GetComponent<Freezer>() != nullptr;
      if (Replace* r = unit->replace(); r && r->blockState == IReplace::BlockState::FROZEN)
        EXPECT_EQ(unit->type, "Resource") << "unit " << id << " (" << unit->sid << ") is frozen";
    }
    return freezers;
  };
  // Loaded twice: the player past the tutorial is saved, and the next load is the first after it.
  for (int load = 0; load < 2; ++load) {
    eng::SceneManager::LoadScene("81");
    RunFrames(3);
    uc = UserController::instance();
    uc->tutorialPhase = -1;
    uc->userLevel = 3;
    RunSeconds(4);
    uc->SaveUserData();
  }
  auto homeIsland = [] {
    Island* found = nullptr;
    eng::ForEachObject([&](eng::GameObject& o) {
      // The island keeps its name while its map may change, so it is found by islandName, and
      // mapName then tells whether it lies on the grown map.
      if (Island* i = o.GetComponent<Island>(); i && !found && i->islandName == "StartIsland") found = i;
    });
    return found;
  };
  ASSERT_TRUE(homeIsland());
  ASSERT_EQ(homeIsland()->mapName, "StartIslandTutorial");
  EXPECT_EQ(onlyResourcesFrozen(), 4u) << "the home freezers";
  const UnitsOnMap home = Units();
  // Element 2 of the tuple is y. At least one unit has to stand at 40 or beyond, or the journey
  // home would not touch the rows this test is about.
  ASSERT_TRUE(std::any_of(home.begin(), home.end(), [](const auto& u) { return std::get<2>(u.second) >= 40; }))
      << "units stand on the grown rows";
  uc->SaveUserData();
  const auto ownWorld = StoredPlaces("UserCurrendWorld", false);

  // Goes through the social service as a tap in the game would, not through a scene load by hand,
  // so the request, the scene change and the friend flag are all covered.
  SocialNetworking::instance()->LoadFriendDataWebRequest({{"friendId", std::string(SocialNetworking::kBuiltInFriend)}});
  RunSeconds(5);
  ASSERT_EQ(eng::SceneManager::ActiveSceneName(), SocialNetworking::kBuiltInFriendScene);
  ASSERT_TRUE(App::instance()->isFriendWorld);
  uc = UserController::instance();
  uc->tutorialPhase = -1;
  uc->userLevel = 3;
  TerritoryItem* homeButton = Button("HomeButton");
  ASSERT_TRUE(homeButton);
  homeButton->Click();
  RunSeconds(5);
  ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "81");
  ASSERT_FALSE(App::instance()->isFriendWorld);
  ASSERT_TRUE(homeIsland());
  EXPECT_EQ(homeIsland()->mapName, "StartIslandTutorial") << "home is laid on its grown map again";
  EXPECT_EQ(Units(), home) << "every unit is back where it stood";
  EXPECT_EQ(onlyResourcesFrozen(), 4u);
  UserController::instance()->SaveUserData();
  // The map on screen and the saved places are checked apart: a unit could look right after the
  // load and still be written with another cell.
  EXPECT_EQ(StoredPlaces("UserCurrendWorld", false), ownWorld) << "and saved where it stood";
  eng::SceneManager::sceneLoaded().Remove(freezerTemplatesHook);
}

TEST_F(TravelSceneTest, TheLoadingWindowFadesInWithItsBalloonAndFliesBackOutInTheNewScene) {
  TerritoryItem* valley = Button("112");
  ASSERT_TRUE(valley);
  valley->Click();
  TravelLoadWindow* loading = TravelLoadWindow::Get();
  ASSERT_TRUE(loading && loading->baloonSprite);
  auto* panel = loading->GetComponent<eng::ui::Panel>();
  ASSERT_TRUE(panel);
  eng::GameObject* balloon = loading->baloonSprite->gameObject();
  RunFrames(4);
  // Both start values are read after four frames, when the animation has been set up but has
  // hardly moved.
  EXPECT_LT(panel->alpha, 0.01f) << "the window starts transparent";
  EXPECT_LT(balloon->localPosition().x, -600) << "the balloon starts off to the left";
  RunSeconds(1.2);
  EXPECT_FLOAT_EQ(panel->alpha, 1) << "and has faded in";
  EXPECT_FLOAT_EQ(balloon->localPosition().x, 0) << "with the balloon over the island";
  RunSeconds(0.5);
  ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "112");
  TravelLoadWindow* carried = TravelLoadWindow::Travelling();
  // The same object is expected, not a second window made in the new scene. That is also why the
  // panel and balloon pointers taken before the flight may still be used below.
  ASSERT_EQ(carried, loading) << "the same window in the new scene";
  RunSeconds(1.0);
  // Read in the middle of the way out: the balloon has left the centre towards the left while the
  // panel is still partly visible. A second later the window is gone.
  EXPECT_LT(balloon->localPosition().x, -100) << "it flies back the way it came";
  EXPECT_LT(panel->alpha, 1) << "while the window fades out";
  RunSeconds(1.0);
  EXPECT_FALSE(TravelLoadWindow::Travelling());
}

TEST_F(TravelSceneTest, AnEmptyHoldAsksBeforeTheHomeButtonFliesHomeAndALoadedOneArrivesWhole) {
  ASSERT_TRUE(FlyToTheValley());
  Stock* stock = Stock::instance();
  // An entry with count 0 still counts as an empty hold: the question depends on the goods, not on
  // whether the map has entries.
  stock->shipSidAndCount = {{816, 0}};
  HoldWindow* question = WindowManager::instance()->holdWindow();
  ASSERT_TRUE(question);

  // An empty hold, HOLD: the player stays, and the ship window opens to load it.
  Button("HomeButton")->Click();
  EXPECT_TRUE(question->isShown());
  EXPECT_FALSE(App::instance()->needChangeWorld) << "nothing travels before the answer";
  question->HoldClick();
  RunSeconds(2);
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "112");
  EXPECT_FALSE(App::instance()->needChangeWorld);
  ShipWindow* ship = WindowManager::instance()->shipWindow();
  ASSERT_TRUE(ship && ship->isShown()) << "HOLD opens the ship window";
  ship->CloseWindow();
  RunFrames(1);

  // OK: home anyway.
  Button("HomeButton")->Click();
  ASSERT_TRUE(question->isShown());
  question->OKClick();
  EXPECT_TRUE(App::instance()->needChangeWorld);
  RunSeconds(1.7);
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "81");

  // Goods in the hold: home at once, and they arrive as they left.
  RunSeconds(3);
  CloseServerNotices();
  ASSERT_TRUE(FlyToTheValley());
  // The stock belongs to the scene as well, so it is fetched again after each flight. Value and
  // count are set together, as the hold's contents and its load have to agree.
  stock = Stock::instance();
  stock->shipSidAndCount = {{10, 3}};
  stock->shipValue = 3;
  question = WindowManager::instance()->holdWindow();  // the valley's own, made anew with its scene
  ASSERT_TRUE(question);
  Button("HomeButton")->Click();
  EXPECT_FALSE(question->isShown());
  EXPECT_TRUE(App::instance()->needChangeWorld) << "no question";
  RunSeconds(5);
  ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "81");
  CloseServerNotices();
  stock = Stock::instance();
  EXPECT_EQ(stock->shipSidAndCount[10], 3);
  const int before = stock->GetMaterialCount(10);
  ship = WindowManager::instance()->shipWindow();
  ASSERT_TRUE(ship);
  ship->gameObject()->SetActive(true);
  // The window is switched on and filled by hand, so that the goods can be moved without passing
  // through its opening.
  ship->Initialization(false);
  ship->MoveAllToStock();
  EXPECT_EQ(stock->GetMaterialCount(10), before + 3) << "unloaded into the home stock";
  UserController::instance()->SaveUserData();
  auto saved = eng::json::parse(eng::Prefs::GetString("User"));
  ASSERT_TRUE(saved);
  // Emptying the hold has to reach the save too. If 3 stayed there, the next start would bring
  // back goods that are already in the stock.
  EXPECT_EQ(eng::json::getInt(saved->at("shipHold"), "10"), 0) << "the save's hold follows";
}

TEST_F(TravelSceneTest, ALandThatNeedsAHigherLevelIsRefused) {
  uc->userLevel = 1;
  TerritoryItem* valley = Button("112");
  ASSERT_TRUE(valley);
  valley->Click();
  EXPECT_FALSE(App::instance()->needChangeWorld);
  SimpleWindow* simple = WindowManager::instance()->simpleWindow();
  EXPECT_TRUE(simple->isShown());
  // Longer than the 1.7 seconds a flight needs to change the scene, so a journey started by
  // mistake would show in the check that follows.
  RunSeconds(2);
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "81");
}

TEST_F(TravelSceneTest, ALandWithoutASceneIsRefusedBeforeAnythingChanges) {
  const std::string world = eng::Prefs::GetString("UserCurrendWorld");
  const std::string last = eng::Prefs::GetString("LastSceneName");
  // StartTravel finds out that the scene is unknown before it saves or raises any flag. The store
  // is therefore compared with the values read before the call, and no loading window may exist.
  EXPECT_FALSE(TravelWindow::StartTravel("4242", {}));
  EXPECT_FALSE(App::instance()->needChangeWorld);
  EXPECT_EQ(eng::Prefs::GetString("UserCurrendWorld"), world);
  EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), last);
  EXPECT_FALSE(LoadingWindowExists());
}

TEST_F(TravelSceneTest, AFailedSceneLoadLeavesThePlayerWhereTheyWere) {
  const UnitsOnMap home = Units();
  Stock* stock = Stock::instance();
  const int coins = stock->GetMaterialCount(Stock::COINS);
  stock->Take(Stock::COINS, 10);  // a flight's price, paid
  App* app = App::instance();
  // StartTravel would refuse "4242" at once, so the steps of a journey under way are set up by
  // hand: the flag, the target and the loading window. LoadTerritory then meets the missing scene
  // at its last step, the point this test wants.
  app->needChangeWorld = true;
  app->changeWorldName = "4242";
  TravelLoadWindow* loading = TravelLoadWindow::Get();
  loading->gameObject()->SetActive(true);
  loading->Initialization(std::string("4242"));
  // The price goes along as a list, so that the coroutine knows what to give back. The 10 coins
  // taken above are back in the stock at the end.
  app->StartCoroutine(TravelWindow::LoadTerritory("4242", {{Stock::COINS, 10}}), "LoadTerritory");
  RunSeconds(2);
  ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "81");
  EXPECT_FALSE(app->needChangeWorld);
  EXPECT_EQ(eng::Prefs::GetString("LastSceneName"), "81");
  auto current = eng::json::parse(eng::Prefs::GetString("UserCurrendWorld"));
  ASSERT_TRUE(current);
  EXPECT_TRUE(eng::json::find(*current, "81")) << "the current world is the island the player is on";
  // The store has to agree with the scene. An entry for "4242" here would send the next start to a
  // land that cannot be loaded.
  EXPECT_FALSE(eng::json::find(*current, "4242"));
  EXPECT_FALSE(LoadingWindowExists());
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins) << "the price is given back";
  for (const auto& w : WindowManager::instance()->openWindows)
    EXPECT_FALSE(w && w->GetComponent<TravelLoadWindow>()) << "the loading window is no longer listed";

  // The island reloads from what was stored as it was.
  eng::SceneManager::LoadScene("81");
  RunFrames(3);
  EXPECT_EQ(Units(), home);
}

TEST_F(TravelSceneTest, ATreasureFlightTakesItsPriceAndTheIslandKeepsItsOwnStock) {
  Stock* stock = Stock::instance();
  uc->portLevel = 0;
  TerritoryItem* cove = Button("1310");
  ASSERT_TRUE(cove);
  RunFrames(2);
  cove->Click();
  auto* flight = WindowManager::instance()->GetTyped<TreasureFlightWindow>(TreasureFlightWindow::kTemplateName);
  EXPECT_FALSE(flight && flight->isShown()) << "the port has not opened it";

  uc->portLevel = 1;
  // The map is closed and opened again so that its buttons are made from the new port level. The
  // button that was fetched first still shows the old one.
  WindowManager::instance()->GetTyped<TravelWindow>(TravelWindow::kTemplateName)->CloseWindow();
  cove = Button("1310");
  RunSeconds(1.5);  // the map has come in
  ASSERT_TRUE(cove->isOpen);
  cove->Click();
  ASSERT_TRUE(flight && flight->isShown());
  EXPECT_FALSE(flight->upgradeBttnActive) << "the price needs goods the player lacks";
  Shot("world_travel_treasure_flight");
  int shortClicks = 0;
  auto token = TreasureFlightWindow::InactiveButtonClick().Add([&] { ++shortClicks; });
  // A click without enough goods takes nothing and raises an event instead. The handler counts in
  // a local variable, so it is removed right after the check.
  flight->Click();
  EXPECT_EQ(shortClicks, 1);
  TreasureFlightWindow::InactiveButtonClick().Remove(token);

  stock->Add(10, 5);
  stock->Add(Stock::COINS, 500);
  RunFrames(2);
  EXPECT_TRUE(flight->upgradeBttnActive) << "goods that arrive turn the button on";
  // Read after the goods were added, so the differences below are the price alone: 3 of item 10
  // and 200 coins.
  const int tens = stock->GetMaterialCount(10), coins = stock->GetMaterialCount(Stock::COINS);
  flight->Click();
  EXPECT_EQ(stock->GetMaterialCount(10), tens - 3);
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins - 200);
  RunSeconds(1.7);
  ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "1310");
  uc = UserController::instance();
  EXPECT_EQ(uc->isTreasureIsland, 1);
  EXPECT_EQ(Stock::instance()->GetMaterialCount(95), 5) << "the island's own stock";
  // Two rules meet on arrival: goods belong to the island, so item 95 comes from the cove's own
  // stock, while coins follow the player with the price already taken.
  EXPECT_EQ(Stock::instance()->GetMaterialCount(Stock::COINS), coins - 200) << "currencies stay global";
  EXPECT_EQ(eng::Prefs::GetInt("TreasureFirstTime", 0), 0);
  // The arrival asks the server for its time; without a server its notices stand in the way.
  for (int i = 0; i < 8; ++i) {
    // A notice may come at any time while the arrival waits for the server's answer. Closing them
    // once a second lets the first visit's help go on; it is marked as handled by the end.
    RunSeconds(1);
    CloseServerNotices();
  }
  EXPECT_EQ(eng::Prefs::GetInt("TreasureFirstTime", 0), 1) << "the first visit's help is handled once";
}

TEST_F(TravelSceneTest, TheZoneWindowOpensAZoneForItsMaterials) {
  Island* island = eng::FindObject("StartIsland")->GetComponent<Island>();
  Replace* blocked = BlockedUnitOfMap(island, "3");
  ASSERT_TRUE(blocked);
  Stock* stock = Stock::instance();
  stock->Add(Stock::COINS, 1000);
  // Four of item 10 are too few while the coins are enough, so the window opens with the purchase
  // button. The 6 added later make up the price exactly, and the stock of item 10 ends at 0.
  stock->Add(10, 4);

  uc->userLevel = 1;
  OpenZoneWindow::TapOnBlocked(blocked);
  auto* window = WindowManager::instance()->GetTyped<OpenZoneWindow>(OpenZoneWindow::kTemplateName);
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->isShown()) << "below the zone's level only the notice shows";
  EXPECT_TRUE(WindowManager::instance()->simpleWindow()->isShown());
  WindowManager::instance()->simpleWindow()->CloseWindow();

  uc->userLevel = 5;
  OpenZoneWindow::TapOnBlocked(blocked);
  ASSERT_TRUE(window->isShown());
  // The clouds and cells know this zone as map id 3, the configuration as 1003. The window works
  // with the second, and so does the saved list of open zones.
  EXPECT_EQ(window->zoneSid, 1003);
  EXPECT_EQ(window->counter, 2);
  EXPECT_FALSE(window->enoughToOpen);
  EXPECT_FALSE(window->openButton->activeSelf());
  EXPECT_TRUE(window->openButtonBuy->activeSelf());
  RunSeconds(1);
  Shot("world_travel_zone_window");

  stock->Add(10, 6);
  RunFrames(1);
  EXPECT_TRUE(window->enoughToOpen) << "the buttons follow the stock";
  const int coins = stock->GetMaterialCount(Stock::COINS);
  const int gems = stock->GetMaterialCount(Stock::GEMS);
  // With the materials complete, the click pays with them: 500 coins and the ten pieces go, and
  // the gems stay untouched.
  window->Click();
  EXPECT_EQ(stock->GetMaterialCount(Stock::COINS), coins - 500);
  EXPECT_EQ(stock->GetMaterialCount(10), 0);
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), gems) << "the materials, not the price";
  EXPECT_FALSE(window->isShown());
  // The window closes at once, but the zone opens over time, so units and clouds are checked after
  // the wait.
  RunSeconds(4);
  EXPECT_EQ(blocked->blockState, IReplace::BlockState::FREE) << "the zone's units are freed";
  for (const IslandCloudUnit* c : eng::FindObjectsOfType<IslandCloudUnit>()) EXPECT_NE(c->zoneId, "3");
  auto user = eng::json::parse(eng::Prefs::GetString("User"));
  ASSERT_TRUE(user);
  bool saved = false;
  if (const json::value* zones = eng::json::find(*user, "openZones"))
    for (const auto& z : zones->as_array()) saved = saved || eng::json::asInt(z) == 1003;
  EXPECT_TRUE(saved) << "the save records the opened zone";

  // Zone 1004 needs zone 1003 first: now open, so the window lists its materials.
  OpenZoneWindow::OpenFor(blocked->Root(), 1004);
  EXPECT_TRUE(window->isShown());
  EXPECT_EQ(window->counter, 3);
}

TEST_F(TravelSceneTest, TheValleysWaterfallFlowsFromItsEdge) {
  ASSERT_TRUE(FlyToTheValley());
  auto* fall = eng::FindObjectOfType<WaterFallTest>();
  ASSERT_TRUE(fall) << "the valley's scene holds its waterfall";
  EXPECT_TRUE(fall->gameObject()->GetComponentInParent<Island>()) << "standing on the valley";
  const eng::Material* water = eng::Material::Find(fall->waterMat);
  ASSERT_TRUE(water);
  const float before = water->mainTextureOffset.y;
  RunSeconds(0.5);
  EXPECT_NE(water->mainTextureOffset.y, before) << "the water runs";
  // The offset keeps moving but is wrapped into the range from 0 up to, not including, 1, so it
  // does not grow without end while the scene runs.
  EXPECT_GE(water->mainTextureOffset.y, 0);
  EXPECT_LT(water->mainTextureOffset.y, 1);
  // The player pans to the land's south-west edge, where it falls.
  eng::Camera* cam = eng::Camera::main();
  const eng::Vec3 at = fall->gameObject()->position();
  // Only x and y are set; z is kept, as it is the camera's distance from the scene and not part of
  // the panning.
  cam->gameObject()->setPosition({at.x + 0.6f, at.y - 1.0f, cam->gameObject()->position().z});
  RunFrames(2);
  Shot("world_valley_waterfall");
}

TEST_F(TravelSceneTest, ATapOnEachClosedZonesCloudsOpensItsWindow) {
  struct Case {
    const char* scene;
    const char* mapId;
    int zoneSid;
    bool opens;  // else the notice that another zone comes first
  };
  // The same land is used twice, for a zone that can open and for one that waits for another. The
  // map id is what a cloud carries, the zone sid is what the window shows.
  const Case cases[] = {{"81", "3", 1003, true}, {"81", "4", 1004, false}, {"112", "2", 1121, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " map id " + c.mapId);
    // The second case goes on in the scene of the first. Just a change of land loads a new one,
    // and then the controller is fetched again and the first seconds without answers to taps are
    // waited out.
    if (eng::SceneManager::ActiveSceneName() != c.scene) {
      eng::Prefs::SetString("UserCurrendWorld", WorldManager::ReadNewWorld(c.scene));
      eng::SceneManager::LoadScene(c.scene);
      RunFrames(3);
      uc = UserController::instance();
      uc->tutorialPhase = -1;
      uc->userLevel = 5;
      RunSeconds(4);
    }
    // The zone's cloud farthest from the clouds of other zones, so that the finger meets this zone.
    const auto clouds = eng::FindObjectsOfType<IslandCloudUnit>();
    IslandCloudUnit* target = nullptr;
    float farthest = -1;
    for (IslandCloudUnit* cloud : clouds) {
      if (cloud->zoneId != c.mapId) continue;
      float nearest = 1e9f;
      // For each cloud of the zone the distance to the closest foreign cloud is found, and the
      // cloud with the largest such distance wins. With closest distances of 1 and 3, the second
      // is taken. If no foreign cloud exists, nearest stays at 1e9 and the first one is kept.
      for (const IslandCloudUnit* other : clouds)
        if (other->zoneId != c.mapId)
          nearest = std::min(nearest, (other->gameObject()->position() - cloud->gameObject()->position()).length());
      if (nearest > farthest) farthest = nearest, target = cloud;
    }
    ASSERT_TRUE(target) << "the zone lies under cover clouds";
    EXPECT_EQ(target->cloudReplace->blockState, IReplace::BlockState::BLOCKED);

    // The camera over the cloud, and a finger on it.
    CloseServerNotices();
    eng::Camera* cam = eng::Camera::main();
    ASSERT_TRUE(cam);
    const eng::Vec3 at = target->gameObject()->position() + eng::Vec3{0, 0.25f, 0};
    cam->gameObject()->setPosition({at.x, at.y, cam->gameObject()->position().z});
    // The camera has just been moved, so a frame runs before the point is projected. Otherwise the
    // finger could be placed by the old view.
    RunFrames(1);
    const eng::Vec3 screen = cam->WorldToScreenPoint(at);
    eng::Input::Push({0, eng::PointerPhase::Down, {screen.x, screen.y}});
    RunFrames(1);
    eng::Input::Push({0, eng::PointerPhase::Up, {screen.x, screen.y}});
    RunFrames(2);

    auto* window = WindowManager::instance()->GetTyped<OpenZoneWindow>(OpenZoneWindow::kTemplateName);
    ASSERT_TRUE(window);
    // The window takes note of the zone even when it stays closed, so this check holds for the
    // refused case too and tells which zone the finger met.
    EXPECT_EQ(window->zoneSid, c.zoneSid);
    EXPECT_EQ(window->isShown(), c.opens);
    SimpleWindow* notice = WindowManager::instance()->simpleWindow();
    EXPECT_EQ(notice->isShown(), !c.opens);
    // Whichever window came up is closed before the next case, which expects exactly one of the
    // two to be shown.
    if (c.opens) window->CloseWindow();
    if (!c.opens) notice->CloseWindow();
    RunSeconds(1);
  }
}

TEST_F(TravelSceneTest, ATapOnTheCloudsPutsAWaitingUnitDownFirst) {
  // A unit of the open land in placement, and a cloud of a closed zone.
  Replace* moved = nullptr;
  for (const auto& [id, unit] : UnitPool::Instance()->Units())
    if (Replace* r = unit->replace(); r && r->blockState == IReplace::BlockState::FREE && !moved) moved = r;
  IslandCloudUnit* cloud = eng::FindObjectsOfType<IslandCloudUnit>().front();
  ASSERT_TRUE(moved && cloud);
  // A copy of the cell before the unit is lifted, to show that ending the placement put it back
  // and not somewhere else.
  const eng::Vec2 cell = moved->positionInGrid;
  moved->PickUnit();
  ASSERT_TRUE(moved->isUp);
  ASSERT_TRUE(App::instance()->replaceMode);
  OpenZoneWindow::TapOnBlocked(cloud->cloudReplace.get());
  EXPECT_FALSE(moved->isUp) << "its placement ended";
  EXPECT_EQ(moved->positionInGrid, cell) << "where it stood";
  // The mode and the unit being placed are kept in App, so both have to be cleared along with the
  // unit's own state, or the zone's window would open while a placement still counts as running.
  EXPECT_FALSE(App::instance()->replaceMode);
  EXPECT_FALSE(App::instance()->activeUnitForReplace);
  auto* window = WindowManager::instance()->GetTyped<OpenZoneWindow>(OpenZoneWindow::kTemplateName);
  EXPECT_TRUE(window && window->isShown()) << "and the zone's window opens";
}

TEST_F(TravelSceneTest, TheTravelMapLooksLikeAMap) {
  ASSERT_TRUE(Button("112"));
  RunSeconds(2);  // the buttons have grown in
  Shot("world_travel_map");
}

TEST_F(TravelSceneTest, TheMapsStarsTwinkleWhereTheyMayAndStopUnderTheFlightWindow) {
  TerritoryItem* cove = Button("1310");
  ASSERT_TRUE(cove);
  auto* map = WindowManager::instance()->GetTyped<TravelWindow>(TravelWindow::kTemplateName);
  // Collected anew at each call, because stars remove themselves after playing and a stored
  // pointer would not stay valid.
  auto stars = [&] {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* c : map->backElement->children())
      if (c->GetComponent<TravelStar>()) out.push_back(c);
    return out;
  };
  int seen = 0;
  // Ten seconds in steps of a quarter, long enough for several stars to come and go. Each one met
  // must stand within 0.01 of a place from one of the three lists.
  for (int i = 0; i < 40; ++i) {
    RunSeconds(0.25);
    for (eng::GameObject* star : stars()) {
      ++seen;
      bool known = false;
      for (int k = 0; k < 3; ++k)
        for (const eng::Vec3& p : TravelWindow::StarPositions(k)) known = known || eng::distance(p, star->localPosition()) < 0.01f;
      EXPECT_TRUE(known) << "a star stands at one of its places";
    }
  }
  EXPECT_GT(seen, 0);
  // The flight window must clear the stars at once and also keep new ones from coming, so the list
  // is read right away and again after four seconds.
  RunSeconds(1.5);
  EXPECT_LE(stars().size(), 1u) << "each star removes itself after playing";

  uc->portLevel = 1;
  map->CloseWindow();
  cove = Button("1310");
  RunFrames(2);
  cove->Click();
  auto* flight = WindowManager::instance()->GetTyped<TreasureFlightWindow>(TreasureFlightWindow::kTemplateName);
  ASSERT_TRUE(flight->isShown());
  EXPECT_TRUE(stars().empty());
  RunSeconds(4);
  EXPECT_TRUE(stars().empty()) << "no stars over the map while the flight window covers it";
  flight->CloseWindow();
  bool again = false;
  // Waits for up to four seconds and stops at the first star, since the moment at which one
  // appears is not fixed.
  for (int i = 0; i < 16 && !again; ++i) {
    RunSeconds(0.25);
    again = !stars().empty();
  }
  EXPECT_TRUE(again) << "the stars come back with the map";
}

TEST_F(TravelSceneTest, AFlightPriceOfMoreThanFourRowsScrolls) {
  auto* flight = WindowManager::instance()->GetTyped<TreasureFlightWindow>(TreasureFlightWindow::kTemplateName);
  ASSERT_TRUE(flight && flight->scrollView);
  // Edits the parsed configuration of the land itself, so the next Initialization sees the new
  // price. Items 10 to 13, or 10 to 14, with a count of 1 make up the rows.
  json::value& land = App::jsonData().at("storage").at("1310");
  for (int rows : {4, 5}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    json::object charge;
    for (int i = 0; i < rows; ++i) charge[std::to_string(10 + i)] = "1";
    land.as_object()["charge"] = charge;
    flight->gameObject()->SetActive(true);
    flight->Initialization(1310);
    RunFrames(2);
    EXPECT_EQ(flight->objectsToClear.size(), std::size_t(rows));
    const auto* scroll = flight->scrollView->GetComponent<eng::ui::ScrollView>();
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->enabled(), rows > 4);
    // Four rows sit in the middle of the window; five start at its left edge.
    const eng::GameObject* first = flight->objectsToClear.front();
    ASSERT_TRUE(first);
    // In the window's own units: the row in its grid, the grid in the scroll area at the window's middle.
    const float x = first->localPosition().x + flight->grid->localPosition().x;
    const float clipLeft = -flight->scrollView->GetComponent<eng::ui::Panel>()->clipSize.x / 2;
    // Rows are 150 apart. Four of them centred put the first at -1.5 x 150 = -225. Five begin at
    // the clip's left edge, where the first row's middle is half a width, 75, further in.
    EXPECT_NEAR(x, rows == 4 ? -1.5f * 150 : clipLeft + 75, 1) << "four rows centred, five from the clip's left edge";
    flight->CloseWindow();
    RunFrames(1);
  }
}

TEST_F(TravelSceneTest, TheHelpHighlightsALandButton) {
  TerritoryItem* valley = Button("112");
  // The second lookup opens the map again. The valley's button from the first lookup is still the
  // one on screen, and the rest of the test uses both.
  TerritoryItem* home = Button("HomeButton");
  ASSERT_TRUE(valley && home);
  RunSeconds(1.5);
  EXPECT_TRUE(home->tick->activeSelf()) << "the tick marks the island the player is on";
  EXPECT_FALSE(valley->tick->activeSelf());
  valley->Highlight(true);
  EXPECT_TRUE(valley->IsHighlight());
  // Highlighting one land marks all buttons as used by the help, which is what takes the shine off
  // the others. The test reads both sides of this: home loses its shine and the valley keeps it.
  EXPECT_TRUE(home->fromHelp && valley->fromHelp);
  EXPECT_FALSE(home->shine->activeSelf()) << "only the highlighted land shines";
  EXPECT_TRUE(valley->shine->activeSelf());
  EXPECT_FALSE(valley->shineRound->activeSelf());
  // The particles are not there from the start of the highlight; they are switched on later, so
  // they are checked before and after a wait.
  EXPECT_FALSE(valley->particles->activeSelf());
  RunSeconds(1.3);
  EXPECT_TRUE(valley->particles->activeSelf());
  EXPECT_TRUE(valley->tweenScale) << "the button pulses";
  valley->Highlight(false);
  EXPECT_FALSE(valley->IsHighlight());

  // Hiding the map forgets the help's mark.
  WindowManager::instance()->GetTyped<TravelWindow>(TravelWindow::kTemplateName)->CloseWindow();
  EXPECT_FALSE(valley->fromHelp);
}

TEST_F(TravelSceneTest, AFingerOnALandButtonNamesTheLand) {
  TerritoryItem* valley = Button("112");
  ASSERT_TRUE(valley);
  RunSeconds(1.5);
  ToolTipManager* tips = ToolTipManager::instance();
  ASSERT_TRUE(tips);
  valley->OnPress(true);
  RunFrames(1);
  ASSERT_TRUE(tips->TipRef());
  ASSERT_TRUE(tips->TipRef()->labelText);
  EXPECT_NE(tips->TipRef()->labelText->text().find("Green Valley"), std::string::npos);
  // The tolerance leaves room for the frame that has already run since the finger went down.
  EXPECT_NEAR(tips->TipRef()->lifeTime, 60, 0.1) << "the name stays a minute";
}

TEST_F(TravelSceneTest, TheMapsPicturesAreLoadedWhileItShows) {
  ASSERT_TRUE(Button("112"));
  auto* map = WindowManager::instance()->GetTyped<TravelWindow>(TravelWindow::kTemplateName);
  EXPECT_TRUE(map->map1->loaded() && map->map2->loaded());
  EXPECT_EQ(map->map1->path(), "BigSprites/map1");
  RunSeconds(1);
  EXPECT_EQ(eng::Camera::main()->cullingMask, 0) << "the island is not drawn under the map";
  map->CloseWindow();
  // Closing has to undo both effects of showing the map: the two large pictures leave memory, and
  // the camera gets its layers back. Otherwise the island would stay undrawn.
  EXPECT_FALSE(map->map1->loaded() || map->map2->loaded()) << "the pictures are unloaded with the map";
  EXPECT_NE(eng::Camera::main()->cullingMask, 0);
}

TEST_F(TravelSceneTest, TheValleyShopListsTheLandThatSellsABuildingAndItsRowFliesThere) {
  ASSERT_TRUE(FlyToTheValley());

  // The buildings' bundle, as if downloaded: the shop lists only what it can build.
  for (const char* sid : {"200", "201"}) {
    // Without these templates the shop would have no rows for the two buildings, and the search
    // for the bakery below would find nothing.
    std::ifstream in(AssetsRoot() / "bundles/buildings/templates" / (std::string(sid) + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    auto doc = eng::json::parse(text.str());
    ASSERT_TRUE(doc);
    TemplatesManager::instance()->AddUnit(sid, std::make_shared<const json::value>(std::move(*doc)));
  }
  WindowManager* wm = WindowManager::instance();
  auto* shop = wm->GetTyped<ShopWindow>("ShopWindow");
  ASSERT_TRUE(shop);
  shop->ShowWindow();
  RunSeconds(1);
  ShopItem* bakery = nullptr;
  for (ShopItem* row : shop->Rows())
    if (row->unitSid == "200") bakery = row;
  ASSERT_TRUE(bakery) << "the production tab lists the bakery " << ::testing::PrintToString(shop->activeGroup) << shop->Rows().size();
  // The button is there because the valley does not sell the building. It leads to the list of
  // lands that do.
  ASSERT_TRUE(bakery->findButton && bakery->findButton->activeSelf()) << "the valley's shop does not sell it";
  Tap(bakery->findButton.get());

  auto* list = wm->GetTyped<WorldWindow>(WorldWindow::kTemplateName);
  ASSERT_TRUE(list && list->isShown());
  EXPECT_EQ(list->itemsCount, 1);
  EXPECT_EQ(list->backSprite->width(), 484);
  EXPECT_EQ(list->backSprite->height(), 294);
  std::vector<WorldItem*> rows;
  for (eng::GameObject* go : list->objectsToClear)
    if (auto* row = go ? go->GetComponent<WorldItem>() : nullptr) rows.push_back(row);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->worldId, "81") << "the home island sells the bakery";
  EXPECT_EQ(rows[0]->sprite->width(), WorldItem::kIconWidth);
  RunSeconds(1);
  EXPECT_FALSE(list->scrollView->GetComponent<eng::ui::ScrollView>()->enabled()) << "one row does not scroll";
  Shot("world_travel_worlds_list");  // over the shop that opened it

  // One tap does three things: the list closes, the flight starts and the loading window appears.
  // It goes through the finger's path, so the row also has to be reachable on screen.
  Tap(rows[0]->gameObject());
  EXPECT_FALSE(list->isShown());
  EXPECT_TRUE(App::instance()->needChangeWorld);
  EXPECT_TRUE(LoadingWindowExists());
  RunSeconds(1.7);
  ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "81");
  RunSeconds(3);
  EXPECT_FALSE(LoadingWindowExists());
}

TEST_F(TravelSceneTest, FromTheCoveTheListNeedsTheValleysBuildingAndLeadsToTheShop) {
  // Goes to the cove directly instead of flying, so no port level or price is needed. The cove's
  // built-in world has no building 200, which the valley requires.
  eng::Prefs::SetString("UserCurrendWorld", WorldManager::ReadNewWorld("1310"));
  eng::SceneManager::LoadScene("1310");
  RunFrames(3);
  // Item 201 is sold at home and in the valley, in shop group "4", and those two rows are
  // expected.
  WorldWindow* list = WorldWindow::Open("201", "4");
  ASSERT_TRUE(list);
  std::vector<std::string> lands;
  WorldItem* valley = nullptr;
  for (eng::GameObject* go : list->objectsToClear)
    if (auto* row = go ? go->GetComponent<WorldItem>() : nullptr) {
      lands.push_back(row->worldId);
      if (row->worldId == "112") valley = row;
    }
  EXPECT_EQ(lands, (std::vector<std::string>{"81", "112"}));
  EXPECT_EQ(list->backSprite->width(), 484);
  ASSERT_TRUE(valley);
  EXPECT_FALSE(valley->CanFlyOnIsland()) << "the cove has no bakery";
  valley->Click();
  EXPECT_FALSE(App::instance()->needChangeWorld);
  HoldWindow* hold = WindowManager::instance()->holdWindow();
  ASSERT_TRUE(hold->isShown());
  // Compared through the text table and not with a written sentence, so the check holds when the
  // wording changes.
  EXPECT_EQ(hold->descriptionText->text(), window_services::Text("flash:1479717357550"));
  hold->OKClick();
  EXPECT_FALSE(list->isShown());
  auto* shop = WindowManager::instance()->GetTyped<ShopWindow>("ShopWindow");
  ASSERT_TRUE(shop->isShown()) << "the shop opens where the bakery is sold";
  EXPECT_EQ(shop->groupName, "4");
  RunSeconds(1);
  ASSERT_FALSE(shop->activeGroup.empty());
  // The answer to the hold window is not a flight but the shop, at the group where the missing
  // building is sold and with that building first.
  EXPECT_EQ(shop->activeGroup.front(), 200) << "the bakery on top";
}

TEST_F(TravelSceneTest, TheWorldsListGrowsWithItsRowsAndScrollsPastFour) {
  json::object& storage = App::GetJsonData("storage")->as_object();
  // Item 999 is sold by all five lands and 998 by the first four, the last of them with "01".
  // Nothing sells 997. These three give the rows 5, 4 and 0 of the cases below.
  for (int land = 9001; land <= 9005; ++land) {
    json::object sells{{"999", "1"}};
    if (land <= 9004) sells["998"] = land == 9004 ? "01" : "1";  // a value that parses to 1 counts here
    storage[std::to_string(land)] = json::object{{"type", "Lands"}, {"visible", "1"}, {"title", "Land"},
                                                 {"shop", json::object{{"4", sells}}}};
  }
  // A hidden land that also sells 999. If it were listed, the first case would have six rows.
  storage["9006"] = json::object{{"type", "Lands"}, {"visible", "0"}, {"shop", json::object{{"4", json::object{{"999", "1"}}}}}};
  struct Case {
    const char* item;
    int rows;
    float width;
    bool scrolls;
  };
  for (const Case& c : {Case{"999", 5, 850, true}, Case{"998", 4, 720, false}, Case{"997", 0, 484, false}}) {
    SCOPED_TRACE(c.item);
    WorldWindow* list = WorldWindow::Open(c.item, "4");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->itemsCount, c.rows);
    EXPECT_EQ(list->backSprite->width(), c.width);
    EXPECT_EQ(list->backSprite->height(), 294);
    RunFrames(2);
    EXPECT_EQ(list->scrollView->GetComponent<eng::ui::ScrollView>()->enabled(), c.scrolls);
    // Laid out from where the list starts: in the middle when it fits, from the left edge when it scrolls.
    float left = 1e9f, right = -1e9f;
    for (eng::GameObject* row : list->objectsToClear) {
      // A row's position is relative to the grid, so the grid's own offset is added to compare it
      // with the window's middle.
      left = std::min(left, row->localPosition().x + list->grid->localPosition().x);
      right = std::max(right, row->localPosition().x + list->grid->localPosition().x);
    }
    // For centred rows the outermost positions mirror each other, so their sum is 0. A scrolling
    // list starts far to the left instead, beyond -300.
    if (c.rows > 0 && !c.scrolls) { EXPECT_NEAR(left + right, 0, 0.5f) << "the rows are centred"; }
    if (c.scrolls) { EXPECT_LT(left, -300); }
    list->CloseWindow();
    EXPECT_TRUE(list->objectsToClear.empty()) << "the rows go with the showing";
  }
}

TEST_F(TravelSceneTest, AZoneThatCannotBePaidOpensTheBank) {
  Island* island = eng::FindObject("StartIsland")->GetComponent<Island>();
  Replace* blocked = BlockedUnitOfMap(island, "3");
  ASSERT_TRUE(blocked);
  Stock* stock = Stock::instance();
  // With no gems the purchase button cannot be paid, and the click has to lead to the bank instead
  // of opening the zone.
  stock->SetStockValue(Stock::GEMS, 0);
  OpenZoneWindow::TapOnBlocked(blocked);
  auto* window = WindowManager::instance()->GetTyped<OpenZoneWindow>(OpenZoneWindow::kTemplateName);
  ASSERT_TRUE(window->isShown());
  // The special bank counts how often it was opened. The count is read first, since it need not be
  // 0 at this point.
  const int opened = BankWindowSpecial::instance()->opened;
  const auto before = stock->GetStock();
  window->Click();
  EXPECT_EQ(BankWindowSpecial::instance()->opened, opened + 1);
  EXPECT_EQ(BankWindowSpecial::instance()->lastCurrency, "Gems");
  RunFrames(3);  // the special bank hands over
  BankWindow* bank = BankWindow::instance();
  ASSERT_TRUE(bank && bank->isShown()) << "the full bank opens";
  EXPECT_EQ(bank->currentView, "gems");
  bank->CloseWindow();
  // The bank lies over the zone window and does not replace it, so the player comes back to the
  // same zone, with the stock unchanged.
  EXPECT_TRUE(window->isShown()) << "the zone window waits for the gems";
  EXPECT_EQ(stock->GetStock(), before) << "nothing is paid";
}

TEST_F(TravelSceneTest, OnAFriendsIslandATapOnAClosedZoneOnlyRaisesTheNotHereText) {
  Island* island = eng::FindObject("StartIsland")->GetComponent<Island>();
  Replace* blocked = BlockedUnitOfMap(island, "3");
  ASSERT_TRUE(blocked);
  uc->userLevel = 5;
  // The flag alone is set, without loading a friend's island: the tap has to be refused because of
  // it, although level 5 would be enough to open the window at home. It is set back at the end.
  App::instance()->isFriendWorld = true;
  // Other texts may stand in the scene already, so the notice is recognised as one more than
  // before and then found by its words.
  const std::size_t texts = eng::FindObjectsOfType<TextMesh>().size();
  OpenZoneWindow::TapOnBlocked(blocked);
  auto* window = WindowManager::instance()->GetTyped<OpenZoneWindow>(OpenZoneWindow::kTemplateName);
  EXPECT_FALSE(window && window->isShown());
  auto all = eng::FindObjectsOfType<TextMesh>();
  ASSERT_EQ(all.size(), texts + 1);
  TextMesh* notice = nullptr;
  for (TextMesh* m : all)
    if (m->text == window_services::Text("flash:1449660615456")) notice = m;
  ASSERT_NE(notice, nullptr);
  EXPECT_FLOAT_EQ(notice->characterSize, 0.03f);
  // Colour channels run from 0 to 1, so the byte 0xe1, 225, becomes 225 / 255, about 0.882.
  EXPECT_NEAR(notice->color.r, 0xe1 / 255.f, 1e-4);
  RunSeconds(1.5);
  EXPECT_EQ(eng::FindObjectsOfType<TextMesh>().size(), texts) << "the notice goes by itself";
  App::instance()->isFriendWorld = false;
}

}  // namespace
}  // namespace sky::test
