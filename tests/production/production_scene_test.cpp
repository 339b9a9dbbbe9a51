// The production road played on the island: a tap opens the building's window, a double tap
// queues a recipe, the speed-up button finishes it for gems, a tap collects it; the stock and the
// save agree. Also the windows drawn headless against the stored pictures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <fstream>
#include <sstream>

#include "core/lang.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/input/pointer.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/store.h"
#include "engine/ui/button.h"
#include "input/camera_control.h"
#include "input/replace.h"
#include "production/prodwindow_shift.h"
#include "production/production_window.h"
#include "production/recipe_window.h"
#include "production/speed_window.h"
#include "production_fixture.h"
#include "stock/stock.h"
#include "support/golden.h"
#include "support/window_layout.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

class ProductionSceneTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    LoadIsland();
    // The island's own camera with its click router, and the ground the rays look for.
    eng::Destroy(eng::FindObject("Main Camera"));
    RegisterCameraControlComponents();
    auto* camGo = eng::GameObject::Create("Main Camera");
    camGo->setLocalPosition({0, 0, -6});
    CameraControl::SetUpIslandCamera(camGo);
    camera_ = camGo->GetComponent<eng::Camera>();
    auto* ground = eng::GameObject::Create("Ground");
    ground->setLayer(eng::LayerMask::Add("World"));
    ground->AddComponent<eng::BoxCollider>()->size = {1000, 1000, 0.1f};
    RunFrames(1);
  }
  // Building 200 at level 1 whose template carries the window-on-tap component.
  Building* TappableBuilding(int capacity) {
    Building* b = Restore(UnitData("200", 7, 0, 0, 1, 1, 0, 0, {"0"}, capacity, "Island1"));
    b->gameObject()->setLayer(eng::LayerMask::NameToLayer("Unit"));
    b->gameObject()->AddComponent<ProdwindowShift>();
    // This island has no map, so no zone is open under the unit; the tap rule wants a free unit.
    b->replace()->blockState = IReplace::BlockState::FREE;
    RunFrames(1);
    return b;
  }
  void Tap(eng::GameObject* go) {
    const eng::Vec3 s = camera_->WorldToScreenPoint(go->position() + eng::Vec3{0, 1, 0});
    eng::Input::Push({0, eng::PointerPhase::Down, {s.x, s.y}});
    RunFrames(1);
    eng::Input::Push({0, eng::PointerPhase::Up, {s.x, s.y}});
    RunFrames(1);
  }
  ProductionWindow* Window() { return wm_->GetTyped<ProductionWindow>("ProductionWindow"); }
  ProductionItem* Item(const std::string& id) {
    for (ProductionItem* i : Window()->prodItems)
      if (i->fId == id) return i;
    return nullptr;
  }
  static void Press(eng::GameObject* button) { button->GetComponent<eng::ui::Button>()->onClick(); }
  static boost::json::value SavedUser() { return boost::json::parse(eng::Prefs::GetString("User")); }
  eng::Camera* camera_ = nullptr;
};

TEST_F(ProductionSceneTest, TapQueueSpeedUpCollectAndTheSaveAgrees) {
  Stock* stock = Stock::instance();
  stock->SetStockValue(3, 10);
  stock->SetStockValue(5, 4);
  Building* b = TappableBuilding(1);

  int clicks = 0;
  b->ClickEvent.Add([&clicks](Unit*) { ++clicks; });
  Tap(b->gameObject());
  EXPECT_EQ(clicks, 1);
  RunSeconds(0.6);  // the camera glides to the building, then the window opens
  ProductionWindow* w = Window();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isShown());

  ASSERT_NE(Item("1001"), nullptr);
  Item("1001")->OnDoubleClick();
  EXPECT_EQ(stock->GetMaterialCount(3), 9);
  ASSERT_EQ(b->formulaId, std::vector<std::string>{"1001"});
  RunSeconds(5);

  Press(w->speedUpButton);
  EXPECT_EQ(stock->GetMaterialCount(5), 3);
  EXPECT_TRUE(b->needCollect);
  w->CloseWindow();
  RunFrames(2);

  Tap(b->gameObject());  // finished goods: the tap collects them
  EXPECT_EQ(stock->GetMaterialCount(300), 2);
  EXPECT_TRUE(b->formulaId.empty());

  ASSERT_TRUE(uc_->SaveUserData());
  const boost::json::value user = SavedUser();
  const boost::json::object& saved = user.at("stock").as_object();
  EXPECT_EQ(saved.at("300").to_number<int>(), 2);
  EXPECT_EQ(saved.at("3").to_number<int>(), 9);
  EXPECT_EQ(saved.at("5").to_number<int>(), 3);
  const UnitData record = SavedRecord(7);
  EXPECT_EQ(record.formulaId, std::vector<std::string>{});
  EXPECT_EQ(record.capacity, 1);
}

class ProductionScreenshot : public ProductionTest {
 protected:
  void SetUp() override { SetUpAt(160); }  // a screen of 9 inches: the windows' normal layout
  void SetUpAt(float dpi) {
    ProductionTest::SetUp();
    // The game's own texts, as a player reads them.
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/lang/en.json");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(Lang::SetTableFromJson(text.str(), "en"));
    eng::Device::SetDpi(dpi);
    LoadIsland();
  }
};

// Both layouts of the production window: the normal one, and the enlarged one of small screens
// (the default device, 720 x 1280 at 320 dpi). Everything the window shows lies on its panel.
struct WindowLayout {
  const char* name;
  float dpi;
  bool enlarged;
  const char* golden;      // the queue of two recipes
  const char* nineGolden;  // nine recipes, the first queued
};

void PrintTo(const WindowLayout& layout, std::ostream* os) { *os << layout.name; }

class ProductionLayout : public ProductionScreenshot, public ::testing::WithParamInterface<WindowLayout> {
 protected:
  void SetUp() override { SetUpAt(GetParam().dpi); }
  // The production window of building SID (level 1, two open slots) as a tap opens it, 10 coins held.
  ProductionWindow* OpenFor(const std::string& sid, int id) {
    Stock::instance()->SetStockValue(3, 10);
    Building* b = Restore(UnitData(sid, id, 0, 0, 1, 1, 0, 0, {"0"}, 2, "Island1"));
    Pick(b);
    b->OpenWindow();
    return wm_->GetTyped<ProductionWindow>("ProductionWindow");
  }
};

TEST_P(ProductionLayout, TheProductionWindowWithAQueueLiesOnItsPanel) {
  ASSERT_EQ(App::isNeedScaleElements(), GetParam().enlarged);
  ProductionWindow* w = OpenFor("200", 7);
  ASSERT_NE(w, nullptr);
  for (ProductionItem* i : w->prodItems)
    if (i->fId == "1001") {
      i->OnDoubleClick();
      i->OnDoubleClick();
      break;
    }
  RunSeconds(2);
  EXPECT_THAT(WidgetsOutside(w->gameObject(), w->gameObject()->Find("Body/Background"),
                             {"RecipeTip", "PointerArrow", "ItemTemplate", "TipElementTemplate"}),
              ::testing::IsEmpty());
  ExpectFrameMatchesGolden(GetParam().golden, 720, 1280);
}

// Nine recipes: the list holds five at a time and scrolls the others into view.
TEST_P(ProductionLayout, TheProductionWindowWithNineRecipesScrollsThemOnItsPanel) {
  ASSERT_EQ(App::isNeedScaleElements(), GetParam().enlarged);
  ProductionWindow* w = OpenFor("210", 8);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->prodItems.size(), 9u);
  w->prodItems[0]->OnDoubleClick();
  RunSeconds(2);
  ExpectFrameMatchesGolden(GetParam().nineGolden, 720, 1280);
}

INSTANTIATE_TEST_SUITE_P(
    BothLayouts, ProductionLayout,
    ::testing::Values(WindowLayout{"Normal", 160, false, "production_window_queue", "production_window_nine"},
                      WindowLayout{"Enlarged", 320, true, "production_window_queue_enlarged",
                                   "production_window_nine_enlarged"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProductionScreenshot, TheRecipeWindowWithAShortIngredient) {
  Stock::instance()->SetStockValue(300, 1);
  Building* b = Restore(UnitData("200", 7, 0, 0, 1, 1, 0, 0, {"0"}, 1, "Island1"));
  Pick(b);
  b->OpenWindow();
  auto* w = wm_->GetTyped<ProductionWindow>("ProductionWindow");
  ASSERT_NE(w, nullptr);
  w->Product("1002");
  ASSERT_TRUE(wm_->GetTyped<RecipeWindow>("RecipeWindow")->isShown());
  RunSeconds(1);
  ExpectFrameMatchesGolden("production_recipe_window", 720, 1280);
}

TEST_F(ProductionScreenshot, TheSpeedUpWindow) {
  Building* b = Restore(UnitData("200", 7, 0, 0, 1, 1, 0, 0, {"0"}, 0, "Island1"));
  b->Go(Now() + 7200, 0, "0");
  RunFrames(1);
  Pick(b);
  b->OpenWindow();
  ASSERT_TRUE(wm_->GetTyped<SpeedWindow>("SpeedWindow")->isShown());
  RunSeconds(61);
  ExpectFrameMatchesGolden("production_speed_window", 720, 1280);
}

}  // namespace
}  // namespace sky::test
