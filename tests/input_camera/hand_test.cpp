#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/app.h"
#include "engine/physics/colliders.h"
#include "engine/resources.h"
#include "engine/physics/layers.h"
#include "engine/input/world_input.h"
#include "farming/animal.h"
#include "farming/field_tile.h"
#include "minigames/fireworks.h"
#include "input/hand.h"
#include "offers/purchase_window.h"
#include "input_fixture.h"
#include "stock/stock.h"
#include "ui/sprite_renderer.h"

namespace sky::test {

// Units that pay for what the hand gives them, as the real ones do.
template <class Base>
class PayingUnit : public Base {
 public:
  std::vector<std::string> actions;
  int paySid = 0, payCount = 0;
  void Action(const std::string& what) override {
    actions.push_back(what);
    if (what == "Gather") return;
    Stock* stock = Stock::instance();
    stock->SetStockValue(paySid, stock->GetMaterialCount(paySid) - payCount);
  }
};
using Field = PayingUnit<FieldTile>;
using Beast = PayingUnit<Animal>;

// A barrel that counts what the hand asks of it instead of blowing.
class CountingBarrel : public PayingUnit<Fireworks> {
 public:
  int blowUps = 0;
  int targetsHidden = 0;
  void BlowUp() override { ++blowUps; }
  void HideTargets() override { ++targetsHidden; }
};

class HandTest : public InputSceneTest {
 protected:
  void SetUp() override {
    InputSceneTest::SetUp();
    eng::Resources::AddText("dataJSON/game", R"({"storage":{
        "501":{"type":"Seeds","price":{"3":"10","2":"1"},"outs":{"601":"1"}},
        "701":{"type":"Animals","require":{"801":"1"}},
        "801":{"type":"Food","view":"Feed"}}})");
    App::ResetGameJson();
    App::SerializeJSON();
    app = eng::GameObject::Create("App")->AddComponent<App>();
    auto* go = eng::GameObject::Create(Hand::kName);
    go->setLayer(eng::LayerMask::NameToLayer("Unit"));
    go->setPosition(Hand::kParked);
    go->AddComponent<eng::SphereCollider>()->radius = 0.3f;
    hand = go->AddComponent<Hand>();
    auto* text = eng::GameObject::Create("Count", go);
    text->AddComponent<TextMesh>();
    hand->text = text;
    router->hand = go;
    RunFrames(1);
  }
  void TearDown() override {
    App::ResetGameJson();
    InputSceneTest::TearDown();
  }
  template <class U>
  U* Add(const char* name, const char* sid, float x, float y) {
    auto* go = eng::GameObject::Create(name);
    go->setPosition({x, y, 0});
    go->setLayer(eng::LayerMask::NameToLayer("Unit"));
    go->AddComponent<eng::BoxCollider>()->size = {0.8f, 0.8f, 0.2f};
    auto* u = go->AddComponent<U>();
    u->sid = sid;
    RunFrames(1);  // the unit's first frame (an animal makes its bubble) comes before any hand
    return u;
  }
  // The unit raises the hand beside itself.
  void Raise(Unit* unit, const std::string& sid, bool collect = false) {
    hand->calledUnit = unit->gameObject();
    hand->gameObject()->setPosition(unit->gameObject()->position() + eng::Vec3{0, 0.8f, 0});
    hand->Initialization(sid, collect);
  }
  // Presses the hand and drags it through the world points, 6 frames between two, then lifts.
  void DragHand(std::vector<eng::Vec3> through) {
    eng::Vec2 from = ScreenOf(hand->gameObject());
    Down(from);
    RunFrames(1);
    for (eng::Vec3 p : through) {
      const eng::Vec2 to = ScreenOf(p);
      for (int i = 1; i <= 6; ++i) {
        Move(from + (to - from) * (float(i) / 6));
        RunFrames(1);
      }
      from = to;
    }
    Up(from);
    RunFrames(1);
  }
  std::string CountText() const { return hand->text->GetComponent<TextMesh>()->text; }
  Hand* hand = nullptr;
  App* app = nullptr;
};

TEST_F(HandTest, TheIconShowsWhatTheHandDoesFadesInAndCarriesItsCountOverIt) {
  // The hand's own pictures, as its scene object has them.
  auto icon = [&](const char* name) {
    auto* go = eng::GameObject::Create(name, hand->gameObject());
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sortingLayerName = "LevelTop";
    r->order = 40;
    return go;
  };
  hand->itemSprite = icon("Item");
  hand->gatherIcon = icon("Gather");
  Field* field = Add<Field>("Field", "160", 0, 0);
  Beast* cow = Add<Beast>("Cow", "701", 2, 0);
  struct Case {
    const char* name;
    Unit* unit;
    const char* sid;
    bool collect;
    const char* picture;  // on the item icon ("" when the gather icon shows)
  };
  const Case cases[] = {
      {"a seed shows the crop it gives", field, "501", false, "storage_601"},
      {"feeding shows the feed", cow, "701", false, "storage_801"},
      {"harvesting shows the gather sign", field, "501", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Raise(c.unit, c.sid, c.collect);
    eng::GameObject* shown = c.collect ? hand->gatherIcon.get() : hand->itemSprite.get();
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_NE((c.collect ? hand->itemSprite : hand->gatherIcon)->activeSelf(), true);
    auto* r = shown->GetComponent<SpriteRenderer>();
    if (!c.collect) {
      EXPECT_EQ(r->sprite, c.picture);
    }
    EXPECT_EQ(r->color.a, 0.f) << "the icon starts transparent";
    RunSeconds(0.5);
    EXPECT_EQ(r->color.a, 1.f) << "and fades in";
    if (!c.collect) {
      const auto* count = hand->text->GetComponent<TextMesh>();
      EXPECT_EQ(count->sortingLayerName, "LevelTop");
      EXPECT_EQ(count->sortingOrder, 43) << "just over the icon";
    }
    hand->HideHand();
    RunFrames(1);
  }
}

TEST_F(HandTest, ASowingHandShowsTheLastPriceEntryAndSowsEachFieldOfItsKindOnce) {
  Stock::instance()->SetStockValue(3, 100);
  Stock::instance()->SetStockValue(2, 3);
  std::vector<Field*> fields;
  for (int i = 0; i < 3; ++i) {
    fields.push_back(Add<Field>("Field", "10", 1.2f * i - 1.2f, 0));
    fields.back()->paySid = 2;
    fields.back()->payCount = 1;
  }
  Field* other = Add<Field>("OtherField", "11", 0, -1.2f);
  Raise(fields[0], "501");
  EXPECT_EQ(hand->needSid, 2);
  EXPECT_EQ(hand->needCount, 1);
  EXPECT_EQ(CountText(), "3/1");
  // Over the three fields of one kind and back across the first, then down over the other kind.
  hand->gameObject()->setPosition({-1.2f, 0.8f, 0});
  const eng::Vec2 a = ScreenOf(eng::Vec3{-1.2f, 0.8f, 0});
  Down(a);
  RunFrames(1);
  for (eng::Vec3 p : {eng::Vec3{-1.2f, 0, 0}, eng::Vec3{0, 0, 0}, eng::Vec3{1.2f, 0, 0}, eng::Vec3{1.2f, 0.6f, 0}}) {
    Move(ScreenOf(p));
    RunFrames(1);
  }
  Up(ScreenOf(eng::Vec3{1.2f, 0.6f, 0}));
  RunFrames(1);
  for (Field* f : fields) EXPECT_EQ(f->actions, std::vector<std::string>{"501"});
  EXPECT_TRUE(other->actions.empty());
  EXPECT_FALSE(hand->isMoving);
  EXPECT_EQ(hand->gameObject()->position().x, Hand::kParked.x);
  // The drag froze the camera and the end freed it again.
  EXPECT_FALSE(control->isReplace);
  EXPECT_FALSE(app->landingMode);
}

TEST_F(HandTest, AFeedHandStopsAtTheFirstAnimalTheStockCannotCover) {
  Stock::instance()->SetStockValue(801, 2);
  std::vector<Beast*> cows;
  for (int i = 0; i < 3; ++i) {
    cows.push_back(Add<Beast>("Cow", "701", 1.5f * i - 1.5f, 0));
    cows.back()->paySid = 801;
    cows.back()->payCount = 1;
    cows.back()->gameObject()->setTag("Animal");
  }
  Beast* pig = Add<Beast>("Pig", "702", 0.6f, 0);
  pig->gameObject()->setTag("Animal");
  pig->gameObject()->setPosition({0.75f, 0, 0});
  PurchaseWindow& purchase = *PurchaseWindow::instance();
  PurchaseWindow::ForgetOpenings();
  Raise(cows[0], "701");
  EXPECT_EQ(CountText(), "2/1");
  DragHand({{-1.5f, 0, 0}, {1.5f, 0, 0}});
  EXPECT_EQ(cows[0]->actions, std::vector<std::string>{"Feed"});
  EXPECT_EQ(cows[1]->actions, std::vector<std::string>{"Feed"});
  EXPECT_TRUE(cows[2]->actions.empty());
  EXPECT_TRUE(pig->actions.empty());
  EXPECT_EQ(purchase.opened, 1);
  EXPECT_EQ(purchase.lastView + ":" + purchase.lastSource, "Feed:701");
  EXPECT_FALSE(hand->isMoving);
}

TEST_F(HandTest, AHarvestHandGathersEveryUnitItPasses) {
  Field* wheat = Add<Field>("Wheat", "10", 0, 0);
  Beast* cow = Add<Beast>("Cow", "701", 1.2f, 0);
  cow->gameObject()->setTag("Animal");
  Raise(wheat, "10", true);
  DragHand({{0, 0, 0}, {1.2f, 0, 0}});
  EXPECT_EQ(wheat->actions, std::vector<std::string>{"Gather"});
  EXPECT_EQ(cow->actions, std::vector<std::string>{"Gather"});
}

TEST_F(HandTest, PressingWithTooLittleOpensThePurchaseInsteadOfDragging) {
  Beast* cow = Add<Beast>("Cow", "701", 0, 0);
  PurchaseWindow& purchase = *PurchaseWindow::instance();
  PurchaseWindow::ForgetOpenings();
  Raise(cow, "701");
  EXPECT_FALSE(hand->canAction);
  DragHand({{1, 0, 0}});
  EXPECT_EQ(purchase.opened, 1);
  EXPECT_EQ(purchase.lastView + ":" + purchase.lastSource, "Feed:701");
  EXPECT_FALSE(hand->canInteract);
}

TEST_F(HandTest, APressElsewhereHidesTheHand) {
  Beast* cow = Add<Beast>("Cow", "701", 0, 0);
  Stock::instance()->SetStockValue(801, 5);
  Raise(cow, "701");
  int destroyed = 0;
  Hand::onHandDestroy().Add([&](eng::GameObject*) { ++destroyed; });
  Tap(ScreenOf(eng::Vec3{2, -2, 0}));
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(hand->gameObject()->position().x, Hand::kParked.x);
}

}  // namespace sky::test

namespace sky::test {

// One stretch of play through the pointer stream: the player pans, pinches, taps a unit, taps the
// HUD, and sows three fields with the hand.
TEST_F(HandTest, APlayerPansPinchesTapsAndSows) {
  eng::SetUiHitTest([](int, eng::Vec2 p) { return p.y < 200; });  // the HUD's top strip
  TapUnit* mill = AddUnit("Mill", 1, 1);
  Stock::instance()->SetStockValue(3, 100);
  Stock::instance()->SetStockValue(2, 10);
  std::vector<Field*> fields;
  for (int i = 0; i < 3; ++i) {
    fields.push_back(Add<Field>("Field", "10", 1.2f * i - 1.2f, -1.5f));
    fields.back()->paySid = 2;
    fields.back()->payCount = 1;
  }

  // Pan: the ground under the finger follows it.
  const eng::Vec2 c{540, 1100};
  Down(c);
  RunFrames(1);
  for (int i = 1; i <= 5; ++i) {
    Move({c.x + 20.0f * i, c.y});
    RunFrames(1);
  }
  Up({c.x + 100, c.y});
  RunFrames(1);
  RunSeconds(1);  // the glide runs out
  EXPECT_LT(CameraPos().x, 0);

  // Pinch in by 100 pixels, then back out.
  Down({340, 1100}, 0);
  Down({740, 1100}, 1);
  RunFrames(1);
  Move({290, 1100}, 0);
  Move({790, 1100}, 1);
  RunFrames(1);
  EXPECT_NEAR(CameraPos().z, -5.5f, 1e-4);
  Move({340, 1100}, 0);
  Move({740, 1100}, 1);
  RunFrames(1);
  Up({340, 1100}, 0);
  Up({740, 1100}, 1);
  RunFrames(2);
  EXPECT_NEAR(CameraPos().z, -6.5f, 1e-4);  // from the near limit
  EXPECT_EQ(control->lastScale, 6);

  // A tap on the mill reaches its Clicked; a tap on the HUD over it does not.
  Tap(ScreenOf(mill->gameObject()));
  EXPECT_EQ(mill->clicks, 1);
  camera->gameObject()->setLocalPosition({1, 1 - 5.4f, -6});  // the mill now lies under the HUD strip
  RunFrames(1);
  ASSERT_LT(ScreenOf(mill->gameObject()).y, 200);
  Tap(ScreenOf(mill->gameObject()));
  EXPECT_EQ(mill->clicks, 1);

  // The hand over three fields of one kind sows each once.
  camera->gameObject()->setLocalPosition({0, -1.5f, -6});
  RunFrames(1);
  Raise(fields[0], "501");
  DragHand({{-1.2f, -1.5f, 0}, {1.2f, -1.5f, 0}});
  for (Field* f : fields) EXPECT_EQ(f->actions, std::vector<std::string>{"501"});
  EXPECT_EQ(Stock::instance()->GetMaterialCount(2), 7);
  EXPECT_FALSE(control->isReplace);
}

}  // namespace sky::test

namespace sky::test {

TEST_F(HandTest, TheFuseLightsOnlyItsOwnBarrelAndAPressElsewhereEndsTheAiming) {
  auto barrel = [this](const char* name, float x) {
    auto* root = eng::GameObject::Create(std::string(name) + "Root");
    auto* f = Add<CountingBarrel>(name, "2100", x, 0);
    f->gameObject()->SetParent(root, true);
    f->gameObject()->setTag("Fire");
    return f;
  };
  auto* mine = barrel("Mine", 0);
  auto* other = barrel("Other", -1.2f);
  hand->calledUnit = mine->gameObject();
  hand->gameObject()->setPosition({-1.2f, 0.8f, 0});
  hand->InitializeSwitch("2100");
  EXPECT_EQ(CountText(), "");
  DragHand({{-1.2f, 0, 0}, {0, 0, 0}});
  EXPECT_EQ(other->blowUps, 0);
  EXPECT_EQ(mine->blowUps, 1);
  EXPECT_TRUE(hand->isBlowingBomb);

  // Aiming again, a press on the ground hides the targets; nothing blows up.
  hand->isBlowingBomb = false;
  hand->gameObject()->setPosition({0, 0.8f, 0});
  hand->InitializeSwitch("2100");
  Tap(ScreenOf(eng::Vec3{1.5f, -2, 0}));
  EXPECT_EQ(mine->targetsHidden, 1);
  EXPECT_FALSE(hand->_switch);
  EXPECT_EQ(mine->blowUps, 1);
}

}  // namespace sky::test
