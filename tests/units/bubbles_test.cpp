// The bubbles over units: the notice, the material bubble and the queue bubble's slots.
#include <gtest/gtest.h>

#include "building_fixture.h"
#include "input/replace.h"
#include "production/material_sample.h"
#include "stock/bonus_item_resource.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "engine/camera.h"
#include "units/material_sample_queue.h"
#include "units/notification_sample.h"
#include "ui/sprite_renderer.h"

namespace sky::test {
namespace {

// Adds plain units and a tap counter to the island fixture. GoogleTest makes a new fixture object
// for each test, so clicks_ starts at 0. LoadIsland must run before PlainUnit, which looks up the
// scene's Island1/Units.
class BubblesTest : public BuildingTest {
 protected:
  // A plain unit of SID under the island, with a picture and a placement.
  Unit* PlainUnit(const std::string& sid) {
    auto* go = eng::GameObject::Create(sid + "(Clone)", eng::FindObject("Island1/Units"));
    go->AddComponent<SpriteRenderer>()->bounds = {-1, 0, 2, 2};
    auto* u = go->AddComponent<Unit>();
    u->sid = sid;
    u->type = "mine";
    go->AddComponent<Replace>();
    // Counts the taps that get through to the unit itself, so a test can tell a forwarded tap from
    // one the bubble kept.
    u->ClickEvent.Add([this](Unit*) { ++clicks_; });
    return u;
  }
  int clicks_ = 0;
};

// One unit goes through all the rows without hiding its notice in between, so from the second row
// on the single-notice check also proves that a new notice replaces the old one.
TEST_F(BubblesTest, ANoticeShowsThePictureOfItsType) {
  LoadIsland();
  struct Case {
    const char* type;
    const char* spriteName;
    const char* shown;
  };
  // An empty type and "building" share one picture, as do "Castle" and "mfloors". In the last row
  // a picture name that cannot be found leaves the notice blank; it does not fall back to the
  // picture of type "bomb".
  const Case cases[] = {
      {"", "", "build"},          {"building", "", "build"},    {"EnoughToBuild", "", "enoughToBuild"},
      {"bomb", "", "bomb"},       {"Castle", "", "hand"},       {"mfloors", "", "hand"},
      {"lily", "", "lily"},       {"bomb", "missing_picture", ""},
  };
  Unit* u = PlainUnit("200");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "/" + c.spriteName);
    u->CreateNotification(c.type, c.spriteName, false);
    RunFrames(2);
    NotificationSample* n = u->gameObject()->GetComponentInChildren<NotificationSample>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->shownSprite(), c.shown);
    // One notice at a time.
    EXPECT_EQ(u->gameObject()->GetComponentsInChildren<NotificationSample>().size(), 1u);
  }
  u->HideNotification();
  RunFrames(1);
  EXPECT_EQ(u->gameObject()->GetComponentInChildren<NotificationSample>(), nullptr);
}

TEST_F(BubblesTest, ATapOnANoticeTapsAFreeUnitOnly) {
  LoadIsland();
  Unit* u = PlainUnit("200");
  u->CreateNotification("", "", false);
  RunFrames(2);
  NotificationSample* n = u->gameObject()->GetComponentInChildren<NotificationSample>();
  ASSERT_NE(n, nullptr);
  for (auto state : {IReplace::BlockState::BLOCKED, IReplace::BlockState::FROZEN}) {
    u->replace()->blockState = state;
    n->MouseUp();
  }
  EXPECT_EQ(clicks_, 0);
  App::instance()->replaceMode = true;
  // The unit is freed while replace mode is still on, so the zero count below comes from the mode
  // alone and not from the block state.
  u->replace()->blockState = IReplace::BlockState::FREE;
  n->MouseUp();
  EXPECT_EQ(clicks_, 0);
  App::instance()->replaceMode = false;
  n->MouseUp();
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(App::instance()->pickedUnit.get(), u->gameObject());
}

TEST_F(BubblesTest, AMaterialBubbleGrowsThenCollectsIntoTheStock) {
  LoadIsland();
  Unit* u = PlainUnit("600");
  int collects = 0;
  u->CollectEvent.Add([&](Unit*) { ++collects; });
  auto* go = eng::GameObject::Create("MaterialSample", u->gameObject());
  auto* bubble = go->AddComponent<MaterialSample>();
  bubble->sid = 300;
  bubble->count = 3;
  bubble->Initialization(Now(), Now() + 10);
  EXPECT_FALSE(bubble->ready());
  bubble->MouseUp();  // growing: nothing to take
  EXPECT_EQ(Stock::instance()->GetMaterialCount(300), 0);
  RunSeconds(10.5);
  EXPECT_TRUE(bubble->ready());
  // A ready bubble tapped in replace mode keeps its product: the stock stays at 0 here, and the
  // same three items arrive with the tap made after the mode is off.
  App::instance()->replaceMode = true;
  bubble->MouseUp();
  EXPECT_EQ(Stock::instance()->GetMaterialCount(300), 0);
  App::instance()->replaceMode = false;
  bubble->MouseUp();
  EXPECT_EQ(Stock::instance()->GetMaterialCount(300), 3);
  EXPECT_EQ(collects, 1);
  EXPECT_EQ(bubble->count, 0);
  RunSeconds(3);
  EXPECT_EQ(u->gameObject()->GetComponentInChildren<MaterialSample>(), nullptr);  // flown off
}

TEST_F(BubblesTest, AFinishedProductShowsReadyAtOnceAndEnergyGoesWithoutAFlight) {
  LoadIsland();
  Unit* u = PlainUnit("700");
  auto* bubble = eng::GameObject::Create("MaterialSample", u->gameObject())->AddComponent<MaterialSample>();
  bubble->sid = 2;
  bubble->count = 5;
  // Start and end both lie in the past, so the bubble must be ready straight from Initialization,
  // before a frame has run.
  bubble->Initialization(Now() - 100, Now() - 1);
  EXPECT_TRUE(bubble->ready());
  // The stock may already hold some of this item, so the test checks the gain of 5 and not the
  // total.
  const int before = Stock::instance()->GetMaterialCount(2);
  bubble->MouseUp();
  EXPECT_EQ(Stock::instance()->GetMaterialCount(2), before + 5);
  RunFrames(1);
  EXPECT_EQ(u->gameObject()->GetComponentInChildren<MaterialSample>(), nullptr);
  RunSeconds(1);
  int icons = 0;
  for (BonusItemResource* icon : eng::FindObjectsOfType<BonusItemResource>()) icons += icon->sid == 2;
  EXPECT_EQ(icons, Treasures::IconCount(2, 5)) << "the energy drops as icons instead";
}

TEST_F(BubblesTest, ACollectedProductFliesWithTheCameraAndIsGoneTwoSecondsLater) {
  LoadIsland();
  eng::Camera* cam = MainCamera({0, 0, -8});
  Unit* u = PlainUnit("600");
  eng::GameObject* go = eng::GameObject::Create("MaterialSample", u->gameObject());
  auto* look = go->AddComponent<SpriteRenderer>();
  auto* bubble = go->AddComponent<MaterialSample>();
  bubble->sid = 300;
  bubble->count = 1;
  bubble->Initialization(Now() - 10, Now() - 1);
  RunFrames(1);
  bubble->MouseUp();
  // Part way through the flight, when the bubble has left the unit for the camera. The 2 s that
  // follow must be enough to end it.
  RunSeconds(0.6);
  ASSERT_TRUE(bubble);
  EXPECT_EQ(bubble->gameObject()->parent(), cam->gameObject()) << "it flies in the camera's space";
  EXPECT_FLOAT_EQ(bubble->itemScale.x, 0.9f);  // the camera stands 8 away
  EXPECT_EQ(look->sortingLayerName, "UnderAll");
  RunSeconds(2);
  EXPECT_TRUE(eng::FindObjectsOfType<MaterialSample>().empty());
}

TEST_F(BubblesTest, AFeedSignPassesTheTapToTheUnit) {
  LoadIsland();
  Unit* u = PlainUnit("400");
  auto* bubble = eng::GameObject::Create("MaterialSample", u->gameObject())->AddComponent<MaterialSample>();
  bubble->sid = 300;
  bubble->Initialization(Now() - 1, Now() - 1);
  // The bubble's time has already run out, so growth cannot be what holds the product back;
  // needCollect alone turns the tap into a click on the unit.
  bubble->needCollect = false;
  bubble->MouseUp();
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(Stock::instance()->GetMaterialCount(300), 0);
}

// Both steps include their lower bound: 7 already gives 0.9 and 9 already gives 1.25.
TEST(MaterialSampleFlight, ScaleByCameraDistance) {
  EXPECT_FLOAT_EQ(MaterialSample::FlightScale(6.9f), 0.7f);
  EXPECT_FLOAT_EQ(MaterialSample::FlightScale(7.f), 0.9f);
  EXPECT_FLOAT_EQ(MaterialSample::FlightScale(8.5f), 0.9f);
  EXPECT_FLOAT_EQ(MaterialSample::FlightScale(9.f), 1.25f);
}

TEST_F(BubblesTest, TheQueueBubbleShowsTheLatestProductFirstAndTheEarlierOnesInOrder) {
  LoadIsland();
  // Level 2 is needed because recipe 1003 opens there; the capacity is 3 for the three recipes
  // queued below.
  Building* b = Restore(UnitData("200", 7, 2, 3, 1, 2, 0, 0, {"0"}, 3, "Island1"));
  const int t = Now();
  b->Go(0, t, "1001");
  b->Go(0, t, "1002");
  b->Go(0, t, "1003");
  RunSeconds(121);  // the first two end, the third runs
  MaterialSampleQueue* q = b->childMaterial.get();
  ASSERT_NE(q, nullptr);
  // The number covers the two finished products and the running one.
  EXPECT_EQ(q->currentItemNumber, 3);
  // The products' pictures: 302, then 300 and 301.
  EXPECT_EQ(q->SlotSprite(0), "Materials/apple_pie");
  EXPECT_EQ(q->SlotSprite(1), "Materials/flour");
  EXPECT_EQ(q->SlotSprite(2), "Materials/bread");
  // Take hands over the finished products as item and count, and leaves the running 302 in the
  // bubble, which then moves down to one item with an empty second slot.
  const std::map<int, int> taken = q->Take();
  EXPECT_EQ(taken, (std::map<int, int>{{300, 2}, {301, 1}}));
  EXPECT_EQ(q->currentItemNumber, 1);
  EXPECT_EQ(q->SlotSprite(1), "");
  EXPECT_EQ(q->materialsSid, std::vector<int>{302});
}

}  // namespace
}  // namespace sky::test
