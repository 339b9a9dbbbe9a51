// The unit windows played through the pointer stream on the built-in configuration, templates and
// language: a tap on a single construction opens its construction window and a tap on its build
// button starts the construction; taps on a changeable unit, a modification unit and the energy
// store open their windows. Screenshots of the four windows. The fountain's product bubble comes
// from the island scene's bonus template and a tap on it pays. The castle is built, a view opened
// for materials and picked, and its bonus bubble pays, with pictures of two views.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/app.h"
#include "core/lang.h"
#include "core/templates_manager.h"
#include "core/unix_time.h"
#include "engine/device.h"
#include "engine/input/pointer.h"
#include "engine/input/world_input.h"
#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "engine/ui/widget.h"
#include "input/camera_control.h"
#include "input/replace.h"
#include "input/warning_delete_window.h"
#include "kick_buildings/bfloors.h"
#include "kick_buildings/castle.h"
#include "shop/action_universal_window.h"
#include "shop/construct_confirm.h"
#include "units/changeable_window.h"
#include "save/user_controller.h"
#include "stock/bonus_item.h"
#include "stock/stock_window.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "support/engine_fixture.h"
#include "support/golden.h"
#include "ui/interface_manager.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"
#include "units/changeable.h"
#include "units/changeable_window.h"
#include "units/modification.h"
#include "units/modification_window.h"
#include "units/notification_sample.h"
#include "units/single.h"
#include "units/single_window.h"
#include "units/storehouse.h"
#include "units/storehouse_window.h"
#include "units/unit_pool.h"
#include "world/island.h"
#include "support/bundle_pictures.h"

namespace sky::test {
namespace {

namespace json = boost::json;
namespace fs = std::filesystem;
constexpr int kStart = 1700000000;

std::string ReadWhole(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class UnitWindowsScene : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
    eng::Device::SetScreenSize(720, 1280);
    Lang::SetTableFromJson(ReadWhole(fs::path(SKY_SOURCE_DIR) / "assets/bundles/lang/en.json"), "en");
    App::ResetGameJson();
    RegisterWindowComponents();
    RegisterWidgetKitComponents();
    RegisterPlacementComponents();
    RegisterCameraControlComponents();
    RegisterUnitComponents();
    eng::RegisterPhysicsComponents();
    // A player who has finished the tutorial.
    json::value user = *eng::json::parse(UserController::ReadDefaultSaveFile("DefaultSaveData/Save"));
    user.as_object()["tPhase"] = -1;
    eng::Prefs::SetString("User", eng::json::serialize(user));
    eng::SceneManager::Register("81", [](eng::Scene&) {
      AddGamePictures();  // the game's picture tables and unit pictures
      CameraControl::SetUpIslandCamera(eng::GameObject::Create("Main Camera"));
      eng::GameObject::Create("App")->AddComponent<App>();
      auto* island = eng::GameObject::Create("Island1");
      island->AddComponent<Island>();
      eng::GameObject::Create("Units", island);
      auto* root = eng::ui::Root::Create();
      eng::GameObject::Create("InterfaceManager")->AddComponent<InterfaceManager>();
      auto* go = eng::GameObject::Create("WindowManager");
      go->SetActive(false);
      auto* wm = go->AddComponent<WindowManager>();
      wm->rootToParent = root->gameObject();
      wm->windowsPrefabs = {"HoldWindow",       "SimpleWindow",       "SingleWindow",
                            "ChangeableWindow", "ModificationWindow", "StorehouseWindow",
                            "ConstructWindow",  "SpeedWindow",        "ActionUniversalWindow"};
      go->SetActive(true);
      eng::GameObject::Create("UserController")->AddComponent<UserController>();
    });
    eng::SceneManager::LoadScene("81");
    RunFrames(1);
    UnixTime::instance()->serverTime = kStart;
    uc_ = UserController::instance();
    uc_->userLevel = 5;
    wm_ = WindowManager::instance();
    camera_ = eng::Camera::main();
  }
  void TearDown() override {
    eng::SetUiHitTest(nullptr);
    eng::Device::Reset();
    App::ResetGameJson();
    EngineTest::TearDown();
  }
  // The built-in template SID restored from RECORD at world (X, Y), its first frame run.
  template <class U>
  U* Place(const UnitData& record, float x, float y) {
    const json::value tpl = *eng::Resources::LoadJson("bundles/buildings/templates/" + record.SidKey());
    eng::GameObject* go = eng::Instantiate(tpl);
    go->setName(record.SidKey() + "(Clone)");
    go->SetParent(eng::FindObject("Island1/Units"), false);
    Replace* rep = go->GetComponentInChildren<Replace>(true);
    UnitPool::Instance()->RegistrateLoadUnits(1);
    eng::FindObject("Island1")->GetComponent<Island>()->PlaceOnIsland(go, record);
    // This island has no map: the unit stands where it is put, unblocked.
    go->setPosition({x, y, 0});
    rep->blockState = IReplace::BlockState::FREE;
    if (!uc_->unitData.ContainsKey(std::to_string(record.id))) uc_->unitData.Set(std::to_string(record.id), record);
    RunSeconds(0.2);
    return go->GetComponentInChildren<U>(true);
  }
  // The middle of the unit's picture, where a player taps it.
  eng::Vec2 ScreenOf(Unit* u) const {
    eng::Rect b{};
    if (const SpriteRenderer* picture = u->sprite()) picture->worldBounds(b);
    const eng::Vec3 s = camera_->WorldToScreenPoint({b.x + b.width / 2, b.y + b.height / 2, 0});
    return {s.x, s.y};
  }
  eng::Vec2 ScreenOfWidget(eng::GameObject* go) const {
    return eng::ui::Root::all().front()->UiToScreen(eng::ui::Xform::of(go).pos);
  }
  void Tap(eng::Vec2 p) {
    eng::Input::Push({0, eng::PointerPhase::Down, p});
    RunFrames(1);
    eng::Input::Push({0, eng::PointerPhase::Up, p});
    RunFrames(1);
  }
  void CloseAll() {
    wm_->CloseAllWindows();
    RunSeconds(0.6);
  }
  static UnitData Record(const std::string& sid, int id, int level, std::vector<std::string> formula = {"0"}) {
    return UnitData(sid, id, 0, 0, 1, level, 0, 0, std::move(formula), 0, "Island1");
  }
  UserController* uc_ = nullptr;
  WindowManager* wm_ = nullptr;
  eng::Camera* camera_ = nullptr;
};

TEST_F(UnitWindowsScene, TapsOnTheUnitsOpenTheirWindowsAndTheBuildButtonStartsTheConstruction) {
  Single* mill = Place<Single>(Record("2800", 1, 0), -1.2f, 0.9f);
  Changeable* fountain = Place<Changeable>(Record("2850", 2, 0, {"000000"}), 1.2f, 0.9f);
  Modification* statue = Place<Modification>(Record("2900", 3, 1, {}), -1.2f, -1.2f);
  Storehouse* store = Place<Storehouse>(Record("161", 4, 1), 1.2f, -1.2f);
  ASSERT_TRUE(mill && fountain && statue && store);
  Stock::instance()->SetStockValue(Stock::COINS, 500);
  Stock::instance()->SetStockValue(50, 5);

  // The single construction: its window lists the level's materials, and its button builds.
  Tap(ScreenOf(mill));
  auto* single = wm_->GetTyped<SingleWindow>("SingleWindow");
  ASSERT_NE(single, nullptr);
  ASSERT_TRUE(single->isShown());
  RunSeconds(0.6);
  EXPECT_EQ(single->counter, 2);
  EXPECT_TRUE(single->upgradeBttnActive);
  ExpectFrameMatchesGolden("units_single_window", 720, 1280);
  Tap(ScreenOfWidget(single->upgradeButton.get()));
  EXPECT_FALSE(single->isShown());
  EXPECT_TRUE(mill->cantClick);
  EXPECT_EQ(Stock::instance()->GetMaterialCount(Stock::COINS), 450);
  EXPECT_NEAR(uc_->unitData.Find("1")->upgrade, Unit::Now() + 60, 1);
  RunSeconds(0.6);

  // The changeable unit, not yet built, opens the construction window after its glide.
  Tap(ScreenOf(fountain));
  RunSeconds(1);
  EXPECT_TRUE(wm_->GetWindow("ConstructWindow")->isShown());
  CloseAll();
  // Built: its first form open and its product running.
  fountain->unitLevel = fountain->openProductLevel;
  fountain->OpenView(0);
  fountain->ChangeView();
  Tap(ScreenOf(fountain));
  RunSeconds(1);
  auto* forms = wm_->GetTyped<ChangeableWindow>("ChangeableWindow");
  ASSERT_TRUE(forms->isShown());
  EXPECT_EQ(forms->rows.size(), 2u);  // the golden form waits for an update not out on Android
  ExpectFrameMatchesGolden("units_changeable_window", 720, 1280);
  CloseAll();

  // The modification unit opens its stages; the energy store its window.
  Tap(ScreenOf(statue));
  auto* stages = wm_->GetTyped<ModificationWindow>("ModificationWindow");
  ASSERT_TRUE(stages->isShown());
  RunSeconds(0.6);
  EXPECT_EQ(stages->rows.size(), 3u);
  EXPECT_TRUE(stages->rows[0]->replaceButton->activeSelf());
  ExpectFrameMatchesGolden("units_modification_window", 720, 1280);
  Tap(ScreenOfWidget(stages->rows[0]->replaceButton.get()));
  EXPECT_EQ(statue->unitLevel, 2);
  EXPECT_EQ(uc_->unitData.Find("3")->level, 2);
  CloseAll();
  Tap(ScreenOf(store));
  RunSeconds(1);
  EXPECT_TRUE(wm_->GetWindow("StorehouseWindow")->isShown());
  ExpectFrameMatchesGolden("units_storehouse_window", 720, 1280);
  // A drag over the window closes it.
  const eng::Vec2 from{360, 640};
  eng::Input::Push({0, eng::PointerPhase::Down, from});
  RunFrames(1);
  for (int i = 1; i <= 10; ++i) {
    eng::Input::Push({0, eng::PointerPhase::Move, from + eng::Vec2{0, 20.f * i}});
    RunFrames(1);
  }
  eng::Input::Push({0, eng::PointerPhase::Up, from + eng::Vec2{0, 200}});
  RunFrames(1);
  EXPECT_FALSE(wm_->GetWindow("StorehouseWindow")->isShown());
}

TEST_F(UnitWindowsScene, TheFountainsProductBubbleIsTheScenesBonusTemplateAndATapOnItPays) {
  // The bonus template the home island scene names.
  std::string bonusItem;
  const json::value scene = *eng::json::parse(ReadWhole(fs::path(SKY_SOURCE_DIR) / "assets/Scenes/81.json"));
  for (const json::value& o : scene.at("objects").as_array())
    for (const json::value& c : o.at("components").as_array())
      if (eng::json::getString(c, "type") == "TemplatesManager") bonusItem = eng::json::getString(c, "bonusItem");
  ASSERT_FALSE(bonusItem.empty());
  eng::GameObject::Create("TemplatesManager")->AddComponent<TemplatesManager>()->bonusItem = bonusItem;
  RegisterStockComponents();
  Changeable* fountain = Place<Changeable>(Record("2850", 2, 0, {"000000"}), 0, 0.9f);
  ASSERT_TRUE(fountain);
  // Built, its first form's product running and then ready.
  fountain->unitLevel = fountain->openProductLevel;
  fountain->OpenView(0);
  fountain->ChangeView();
  RunSeconds(0.2);
  ASSERT_GT(fountain->crafted, Unit::Now());
  RunSeconds(fountain->crafted - Unit::Now() + 2);
  ASSERT_TRUE(fountain->needCollect);
  BonusItem* bubble = fountain->gameObject()->GetComponentInChildren<BonusItem>(true);
  ASSERT_NE(bubble, nullptr) << "the bubble is built from the template";
  ASSERT_FALSE(bubble->sidAndCount.empty());
  const auto [item, count] = *bubble->sidAndCount.begin();
  const int held = Stock::instance()->GetMaterialCount(item);
  const eng::Vec3 at = camera_->WorldToScreenPoint(bubble->gameObject()->position());
  Tap({at.x, at.y});
  RunFrames(2);
  EXPECT_EQ(Stock::instance()->GetMaterialCount(item), held + count) << "the tap reached the bubble";
  EXPECT_EQ(fountain->gameObject()->GetComponentInChildren<BonusItem>(true), nullptr);
}

TEST_F(UnitWindowsScene, TheCastleIsBuiltOpensAndPicksAViewAndItsBonusBubblePays) {
  RegisterStockComponents();
  RegisterKickBuildingComponents();
  // The last construction level ended while the player was away: its bubble waits.
  UnitData record = Record("2866", 6, 1, {"000000"});
  record.upgrade = kStart - 5;
  Castle* castle = Place<Castle>(record, 0, 0.6f);
  ASSERT_TRUE(castle);
  RunSeconds(1.2);
  ConstructConfirm* built = castle->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  ASSERT_TRUE(castle->needCollect && built);
  const eng::Vec3 at = camera_->WorldToScreenPoint(built->gameObject()->position());
  Tap({at.x, at.y});
  RunFrames(2);
  ASSERT_EQ(castle->unitLevel, castle->openProductLevel) << "the tap collected the last level";
  EXPECT_EQ(castle->formulaId[0], "100001") << "view 0 open, its bonus running";
  EXPECT_EQ(castle->sprite()->sprite, "unit_castle_stone");
  RunSeconds(8);  // the level's reward has flown to the panel

  // View 1 opens through the materials window: the materials go, "open" goes, the view stays.
  Stock::instance()->SetStockValue(Stock::COINS, 500);
  Stock::instance()->SetStockValue(51, 3);
  App::instance()->pickedUnit = castle->gameObject();
  ChangeableItem* row = ChangeableItem::Create(eng::GameObject::Create("Rows"));
  row->Initialization("2866", 1, true, "");
  EXPECT_EQ(row->sprite->spriteName(), "unit_castle_ice") << "the row shows the castle's own picture of view 1";
  row->ChangeSprite();
  auto* pay = wm_->GetTyped<ActionUniversalWindow>("ActionUniversalWindow");
  ASSERT_TRUE(pay->isShown());
  RunSeconds(0.6);
  Tap(ScreenOfWidget(pay->actionButton.get()));
  RunFrames(2);
  EXPECT_EQ(Stock::instance()->GetMaterialCount(51), 0);
  EXPECT_EQ(Stock::instance()->GetMaterialCount(Stock::COINS), 420);
  EXPECT_EQ(castle->formulaId[0], "110001");
  EXPECT_EQ(*castle->lastRequest.Find("act"), "open");
  EXPECT_EQ(castle->unitLevel, castle->openProductLevel);
  CloseAll();

  // Picked (the castle window's open row): "view" 2 goes and the picture changes.
  row->Initialization("2866", 1, false, "");
  row->ChangeSprite();
  EXPECT_EQ(*castle->lastRequest.Find("act"), "view");
  EXPECT_EQ(*castle->lastRequest.Find("view"), "2");
  EXPECT_EQ(castle->sprite()->sprite, "unit_castle_ice");
  RunSeconds(0.6);
  ExpectFrameMatchesGolden("castle_ice_view", 720, 1280);

  // The bonus period runs out: the bubble pays the view's treasure. The rolls are fixed at their
  // highest, so only the sure goods (the coins) come and the stored picture holds.
  if (Treasures* loot = Treasures::instance()) loot->random = [](int n) { return n - 1; };
  RunSeconds(castle->crafted - Unit::Now() + 2);
  ASSERT_TRUE(castle->needCollect);
  BonusItem* bubble = castle->gameObject()->GetComponentInChildren<BonusItem>(true);
  ASSERT_TRUE(bubble && !bubble->sidAndCount.empty());
  RunSeconds(0.5);
  ExpectFrameMatchesGolden("castle_ice_bonus_bubble", 720, 1280);
  const int coins = Stock::instance()->GetMaterialCount(Stock::COINS);
  Tap(ScreenOf(castle));  // the tap on the castle takes its bubble
  RunFrames(2);
  EXPECT_GE(Stock::instance()->GetMaterialCount(Stock::COINS), coins + 25) << "the ice view's treasure";
  EXPECT_FALSE(castle->needCollect);
  EXPECT_GT(castle->crafted, Unit::Now()) << "the next period began";
}

}  // namespace
}  // namespace sky::test
