// One stretch of play through the pointer stream on the built-in configuration, after the
// tutorial: the player taps an empty field, drags a seed over three fields, waits, harvests them
// with the hand, then feeds a chicken and collects its egg. Screenshots of the planting window, the
// ripe fields and the chicken's bubble.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <sstream>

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
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/templates.h"
#include "engine/ui/widget.h"
#include "farming/animal.h"
#include "farming/farming_components.h"
#include "farming/feed_sample.h"
#include "farming/field_tile.h"
#include "farming/mega_field.h"
#include "farming/mega_field_window.h"
#include "farming/nectar_pond.h"
#include "production/material_sample.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "input/camera_control.h"
#include "input/hand.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "production/prodwindow_shift.h"
#include "quests/on_help_parameter.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "farm_fixture.h"
#include "support/golden.h"
#include "tutorial/arrow_controller.h"
#include "tutorial/tutorial_components.h"
#include "ui/lithe_window.h"
#include "ui/interface_manager.h"
#include "ui/widget_kit.h"
#include "ui/window_manager.h"
#include "engine/resources.h"
#include "ui/sprite_renderer.h"
#include "units/notification_sample.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace sky::test {
namespace {

namespace json = boost::json;

class FarmScene : public FarmTest {
 protected:
  void SetUp() override {
    builtInConfig_ = true;
    FarmTest::SetUp();
    eng::Device::SetScreenSize(720, 1280);
    RegisterUnitComponents();
    eng::RegisterPhysicsComponents();
    eng::ComponentTypes::Register<ProdwindowShift>();
    eng::ComponentTypes::Register<Replace>();
    // A player who has finished the tutorial.
    json::value user = *eng::json::parse(UserController::ReadDefaultSaveFile("DefaultSaveData/Save"));
    user.as_object()["tPhase"] = -1;
    eng::Prefs::SetString("User", eng::json::serialize(user));
    uc = LoadIsland();
    camera = eng::Camera::main();
  }
  void TearDown() override {
    eng::SetUiHitTest(nullptr);
    eng::Device::Reset();
    FarmTest::TearDown();
  }
  // A unit of the built-in template SID restored at world (X, Y).
  template <class U>
  U* Place(const std::string& sid, int id, float x, float y, int level = 0) {
    const json::value tpl = *eng::Resources::LoadJson("bundles/farm/templates/" + sid);
    eng::GameObject* go = eng::Instantiate(tpl);
    go->setName(sid + "(Clone)");
    go->SetParent(eng::FindObject("Island1/Units"), false);
    go->setLayer(eng::LayerMask::NameToLayer("Unit"));
    UnitData record = Record(sid, id, 0, {"0"}, sid == "301" ? 10 : 0);
    record.level = level;
    PlaceAt(go, record, x, y);
    return go->GetComponentInChildren<U>(true);
  }
  eng::Vec2 ScreenOf(eng::Vec3 world) const {
    const eng::Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // The middle of a unit's picture, which lies on its footprint below its grid point.
  static eng::Vec3 Middle(const Unit* unit) {
    const SpriteRenderer* look = unit->GetComponent<SpriteRenderer>();
    const eng::Rect b = look ? look->bounds : eng::Rect{};
    return unit->gameObject()->position() + eng::Vec3{b.x + b.width / 2, b.y + b.height / 2, 0};
  }
  eng::Vec2 ScreenOfWidget(eng::GameObject* go) const {
    eng::ui::Root* root = eng::ui::Root::all().front();
    return root->UiToScreen(eng::ui::Xform::of(go).pos);
  }
  static void Down(eng::Vec2 p) { eng::Input::Push({0, eng::PointerPhase::Down, p}); }
  static void Move(eng::Vec2 p) { eng::Input::Push({0, eng::PointerPhase::Move, p}); }
  static void Up(eng::Vec2 p) { eng::Input::Push({0, eng::PointerPhase::Up, p}); }
  void Tap(eng::Vec2 p) {
    Down(p);
    RunFrames(1);
    Up(p);
    RunFrames(1);
  }
  // Drags the finger from FROM through the points, 8 frames a leg.
  void DragThrough(eng::Vec2 from, const std::vector<eng::Vec2>& through) {
    for (eng::Vec2 to : through) {
      for (int i = 1; i <= 8; ++i) {
        Move(from + (to - from) * (static_cast<float>(i) / 8));
        RunFrames(1);
      }
      from = to;
    }
  }
  UserController* uc = nullptr;
  eng::Camera* camera = nullptr;
};

TEST_F(FarmScene, APlayerSowsThreeFieldsHarvestsThemAndFeedsAChicken) {
  ASSERT_EQ(uc->tutorialPhase, -1);
  std::vector<FieldTile*> fields;
  for (int i = 0; i < 3; ++i) fields.push_back(Place<FieldTile>("160", 3 + i, -1.0f + 1.0f * i, 0.6f));
  Animal* hen = Place<Animal>("301", 7, 0, -0.8f);
  ASSERT_NE(hen, nullptr);
  Stock::instance()->SetStockValue(3, 100);
  Stock::instance()->SetStockValue(80, 1);
  const int coins = Held(3);

  // A tap on the first field frames it and opens the planting window; its seeds come in.
  Tap(ScreenOf(Middle(fields[0])));
  RunSeconds(2);
  auto* window = dynamic_cast<ProductFieldWindow*>(WindowManager::instance()->GetWindow("ProductFieldWindow"));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->gameObject()->activeSelf());
  ASSERT_FALSE(window->prodItems.empty());
  ExpectFrameMatchesGolden("farming_planting_window", 720, 1280);

  // The first seed is dragged up out of the row: the window closes and the seed hand follows the
  // finger over the three fields.
  PlantItem* seed = window->prodItems.front().get();
  const std::string seedId = seed->fId;
  const eng::Vec2 start = ScreenOfWidget(seed->gameObject());
  Down(start);
  RunFrames(1);
  DragThrough(start, {start + eng::Vec2{0, -60}});
  ASSERT_FALSE(window->gameObject()->activeSelf());
  Hand* hand = Hand::instance();
  ASSERT_TRUE(hand->isMoving);
  const std::vector<eng::Vec2> over{ScreenOf(Middle(fields[0])), ScreenOf(Middle(fields[1])), ScreenOf(Middle(fields[2]))};
  DragThrough(start + eng::Vec2{0, -60}, over);
  Up(over.back());
  RunFrames(2);
  for (FieldTile* f : fields) EXPECT_TRUE(f->growing()) << f->gameObject()->name();
  const int price = std::stoi(eng::json::asString(App::GetJsonData("storage")->at(seedId).at("price").at("3")));
  EXPECT_EQ(Held(3), coins - 3 * price);

  // The growth passes; the ripe fields are harvested with the gathering hand.
  const int duration = eng::json::asInt(App::GetJsonData("storage")->at(seedId).at("duration"));
  RunSeconds(duration + 1.0);
  for (FieldTile* f : fields) ASSERT_TRUE(f->ripe());
  ExpectFrameMatchesGolden("farming_ripe_fields", 720, 1280);
  Tap(ScreenOf(Middle(fields[0])));
  ASSERT_TRUE(hand->needCollect);
  const eng::Vec2 handAt = ScreenOf(hand->gameObject()->position());
  Down(handAt);
  RunFrames(1);
  DragThrough(handAt, {ScreenOf(Middle(fields[0])), ScreenOf(Middle(fields[1])),
                       ScreenOf(Middle(fields[2]))});
  Up(ScreenOf(Middle(fields[2])));
  RunFrames(2);
  const auto& outs = App::GetJsonData("storage")->at(seedId).at("outs").as_object();
  const int crop = std::stoi(std::string(outs.begin()->key()));
  EXPECT_EQ(Held(crop), 3 * eng::json::asInt(outs.begin()->value()));
  for (int id = 3; id <= 5; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(SavedRecord(id).formulaId.value_or(std::vector<std::string>{}).at(0), "0");
    EXPECT_EQ(SavedRecord(id).crafted, 0);
  }

  // The chicken: a tap raises the feeding hand, a press and a pass over it feeds it.
  Tap(ScreenOf(hen->gameObject()->position() + eng::Vec3{0, 0.05f, 0}));
  ASSERT_EQ(hand->calledUnit.get(), hen->gameObject());
  const eng::Vec2 feedAt = ScreenOf(hand->gameObject()->position());
  Down(feedAt);
  RunFrames(1);
  DragThrough(feedAt, {ScreenOf(hen->gameObject()->position() + eng::Vec3{0, 0.05f, 0})});
  Up(ScreenOf(hen->gameObject()->position() + eng::Vec3{0, 0.05f, 0}));
  RunFrames(2);
  ASSERT_TRUE(hen->producing());
  EXPECT_EQ(Held(80), 0);
  RunSeconds(eng::json::asInt(App::GetJsonData("storage")->at("301").at("duration")) + 1.0);
  ASSERT_TRUE(hen->ready());
  ExpectFrameMatchesGolden("farming_animal_bubble", 720, 1280);
  // A double tap collects the egg.
  const eng::Vec2 henAt = ScreenOf(hen->gameObject()->position() + eng::Vec3{0, 0.05f, 0});
  Tap(henAt);
  Tap(henAt);
  EXPECT_EQ(Held(31), 1);
  EXPECT_EQ(SavedRecord(7).capacity, 9);
  EXPECT_TRUE(hen->hungry());
}

// A quest's hint arrow over a field (an arrow controller with a count of 2): it hides behind the
// planting window the tap opens, shows again when the dragged seed closes it, and moves to the free
// field once the marked one is sown.
TEST_F(FarmScene, AHintArrowOverAFieldHidesBehindTheWindowAndMovesToAFreeFieldOnceItIsSown) {
  RegisterTutorialComponents();
  FieldTile* marked = Place<FieldTile>("160", 3, -0.6f, 0.6f);
  FieldTile* free = Place<FieldTile>("160", 4, 1.2f, -0.4f);
  Stock::instance()->SetStockValue(3, 100);
  auto* ctl = marked->gameObject()->AddComponent<ArrowController>();
  ctl->Initialize(marked, "Templates/ArrowUnit", 2);
  ctl->Handle();
  RunFrames(1);
  SpriteRenderer* arrow = ctl->arrowRend.get();
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->enabled());
  EXPECT_EQ(arrow->sortingLayerName, "ObjectsTop");
  ExpectFrameMatchesGolden("hint_world_arrow", 720, 1280);

  Tap(ScreenOf(Middle(marked)));
  RunSeconds(2);
  auto* window = dynamic_cast<ProductFieldWindow*>(WindowManager::instance()->GetWindow("ProductFieldWindow"));
  ASSERT_TRUE(window && window->gameObject()->activeSelf());
  EXPECT_FALSE(arrow->enabled()) << "hidden while the window is open";

  PlantItem* seed = window->prodItems.front().get();
  const eng::Vec2 start = ScreenOfWidget(seed->gameObject());
  Down(start);
  RunFrames(1);
  DragThrough(start, {start + eng::Vec2{0, -60}});
  ASSERT_FALSE(window->gameObject()->activeSelf());
  RunFrames(1);
  EXPECT_TRUE(arrow->enabled()) << "shown again the frame after the window closes";
  DragThrough(start + eng::Vec2{0, -60}, {ScreenOf(Middle(marked))});
  Up(ScreenOf(Middle(marked)));
  RunFrames(2);
  ASSERT_TRUE(marked->growing());
  ASSERT_FALSE(free->growing());
  ASSERT_TRUE(ctl->tip);
  EXPECT_EQ(ctl->tip->gameObject()->parent(), free->gameObject()) << "the arrow moved to the free field";
  EXPECT_TRUE(free->HasArrow);
  EXPECT_FALSE(marked->HasArrow);

  // A tap on the arrow is a tap on its field: the free field opens its planting window.
  RunSeconds(3);  // the bounce settles
  App::instance()->pickedUnit = {};
  Tap(ScreenOf(ctl->tip->gameObject()->position()));
  RunSeconds(2);
  EXPECT_TRUE(window->gameObject()->activeSelf()) << "the arrow passed the tap on";
  EXPECT_EQ(App::instance()->pickedUnit.get(), free->gameObject());
}

TEST_F(FarmScene, APlayerPlantsAMegaFieldAndANectarPondAndHarvestsBoth) {
  MegaField* mega = Place<MegaField>("166", 20, -0.6f, 0.5f);
  NectarPond* pond = Place<NectarPond>("170", 21, 0.9f, -0.6f, 1);
  ASSERT_NE(mega, nullptr);
  ASSERT_NE(pond, nullptr);
  SetStock(3, 100);
  SetStock(2, 50);
  const json::value& storage = *App::GetJsonData("storage");

  // A tap on the mega field opens its window on crop 149; +10 and grow plant ten of it.
  Tap(ScreenOf(Middle(mega)));
  RunSeconds(1);
  auto* controller = WindowManager::instance()->GetWindow("MegaFieldWindow")->gameObject()->GetComponent<MegaFieldWindowController>();
  ASSERT_TRUE(controller->gameObject()->activeSelf());
  EXPECT_EQ(controller->pickedRecipeSid, "149");
  MegaFieldWindow* view = controller->megaFieldWindow.get();
  Tap(ScreenOfWidget(view->plus10Button.get()));
  EXPECT_EQ(controller->pickedCount, 10);
  ExpectFrameMatchesGolden("farming_mega_field_window", 720, 1280);
  Tap(ScreenOfWidget(view->growButton.get()));
  ASSERT_TRUE(mega->growing());
  EXPECT_EQ(Held(3), 100 - 10 * eng::json::asInt(storage.at("149").at("price").at("3")));
  EXPECT_FALSE(controller->gameObject()->activeSelf());
  RunSeconds(eng::json::asInt(storage.at("149").at("duration")) + 1.0);
  ASSERT_TRUE(mega->ripe());
  const int wheat = Held(10);
  Tap(ScreenOf(Middle(mega)));
  EXPECT_EQ(Held(10), wheat + 10);
  EXPECT_TRUE(mega->idle());
  RunSeconds(1);

  // A tap on the pond opens the planting window; a seed's copy dragged out of the window onto the
  // island plants it.
  Tap(ScreenOf(Middle(pond)));
  RunSeconds(1);
  auto* window = dynamic_cast<ProductFieldWindow*>(WindowManager::instance()->GetWindow("ProductFieldWindow"));
  ASSERT_TRUE(window->gameObject()->activeSelf());
  ASSERT_FALSE(window->prodItems.empty());
  PlantItem* seed = window->prodItems.front().get();
  const std::string plant = seed->fId;
  const eng::Vec2 start = ScreenOfWidget(seed->gameObject());
  Down(start);
  RunFrames(1);
  DragThrough(start, {start + eng::Vec2{0, 60}});
  ASSERT_TRUE(window->anchorTransform);
  EXPECT_EQ(window->anchorTransform->name(), "newClone") << "the tip and the arrow follow the dragged copy";
  EXPECT_TRUE(window->arrowEnabled);
  // Down out of the window, which stands above the pond, onto the pond.
  const eng::Vec2 onPond = ScreenOf(pond->gameObject()->position());
  DragThrough(start + eng::Vec2{0, 60}, {onPond});
  EXPECT_TRUE(window->enteredForShine) << "the copy near the pond lights it up";
  Up(onPond);
  RunFrames(2);
  ASSERT_TRUE(pond->cantClick) << "the dropped seed grows";
  EXPECT_EQ(pond->formulaId.at(0), plant);
  EXPECT_FALSE(window->gameObject()->activeSelf());
  RunSeconds(eng::json::asInt(storage.at(plant).at("duration")) + 1.0);
  ASSERT_TRUE(pond->needCollect);
  const auto& outs = storage.at(plant).at("outs").as_object();
  const int product = std::stoi(std::string((outs.end() - 1)->key()));
  const int before = Held(product);
  Tap(ScreenOf(Middle(pond)));
  EXPECT_EQ(Held(product), before + eng::json::asInt((outs.end() - 1)->value()));
  EXPECT_EQ(SavedRecord(21).formulaId.value_or(std::vector<std::string>{}).at(0), "0");
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// Each unit's picture follows what it is doing, through its template's animator: the field shows
// the crop it grows at each stage, the hen whether she is hungry, fed or has laid.
TEST_F(FarmScene, TheUnitsPicturesFollowWhatTheyAreDoing) {
  Animal* hen = Place<Animal>("301", 1, -1, 0);
  FieldTile* field = Place<FieldTile>("160", 2, 1, 0);
  auto look = [](Unit* u) { return u->GetComponent<SpriteRenderer>()->sprite; };
  RunFrames(2);
  EXPECT_EQ(look(hen), "animal_301_hungry");
  EXPECT_EQ(look(field), "field_160");

  Stock::instance()->SetStockValue(80, 1);
  Stock::instance()->SetStockValue(3, 100);
  hen->Action("Feed");
  field->Action("101");  // corn: 180 s, its growth shows once a third has passed
  RunFrames(2);
  EXPECT_EQ(look(hen), "animal_301_producing");
  EXPECT_EQ(look(field), "field_160_sown");
  RunSeconds(70);
  EXPECT_EQ(look(field), "field_160_growing_11");
  RunSeconds(240);  // the hen's 300 s and the corn's 180 s are over
  EXPECT_EQ(look(hen), "animal_301_ready");
  EXPECT_EQ(look(field), "field_160_ripe_11");

  hen->Action("Gather");
  field->Action("Gather");
  RunFrames(2);
  EXPECT_EQ(look(hen), "animal_301_hungry");
  EXPECT_EQ(look(field), "field_160");
}

// A planting mission's help on an empty field: the camera frames it, its planting window opens
// and the mission's seed shines.
TEST_F(FarmScene, AQuestsHelpOpensTheFieldsPlantingWindowWithTheSeedLit) {
  // The game's own texts, as a player reads them.
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/lang/en.json");
  std::stringstream text;
  text << in.rdbuf();
  struct TableGoes {
    ~TableGoes() { Lang::Clear(); }
  } tableGoes;
  ASSERT_TRUE(Lang::SetTableFromJson(text.str(), "en"));
  App::TranslateGameData(App::jsonData());
  std::vector<FieldTile*> fields;
  for (int i = 0; i < 3; ++i) fields.push_back(Place<FieldTile>("160", 3 + i, -1.0f + 1.0f * i, 0.6f));
  OnHelpParameter help;
  help.QuestID = "2";
  help.jsonData = *eng::json::parse(R"({"controller": "field", "event": "crafting", "target": [101]})");
  help.Unit = fields[1];
  App::instance()->pickedUnit = fields[1]->gameObject();
  fields[1]->OnHelp(&help);
  RunSeconds(3);
  auto* window = dynamic_cast<ProductFieldWindow*>(WindowManager::instance()->GetWindow("ProductFieldWindow"));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isShown());
  EXPECT_EQ(window->pickedUnit.get(), fields[1]);
  for (const auto& item : window->prodItems) {
    ASSERT_TRUE(item && item->shine);
    EXPECT_EQ(item->shine->activeSelf(), item->fId == "101") << item->fId;
  }
  ExpectFrameMatchesGolden("farming_planting_window_after_help", 720, 1280);
}

}  // namespace
}  // namespace sky::test
