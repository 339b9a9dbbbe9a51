// Map resources: restore, taps, kicks, the small worker's take, outlines and the one-time refill.
#include <gtest/gtest.h>

#include "core/app.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "input/raycast_to_unit.h"
#include "input/replace.h"
#include "kinds_fixture.h"
#include "offers/purchase_window.h"
#include "quests/quest_manager.h"
#include "engine/json.h"
#include "stock/stock.h"
#include "units/resource.h"
#include "units/resource_highlight.h"
#include "units/unit_pool.h"
#include "ui/sprite_renderer.h"
#include "world/island.h"

namespace sky::test {
namespace {

// The tests choose the item id, the unit id and the kicks left. The level and upgrade arguments
// stay 0, so the unitLevel of 1 seen after a restore is not copied from the record.
UnitData ResourceRecord(const std::string& sid, int id, int capacity) {
  return UnitData(sid, id, 2, 3, 1, 0, 0, 0, {"0"}, capacity, "Island1");
}

class ResourceTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    LoadIsland();
    Stock* stock = Stock::instance();
    // A known stock: 10 energy, no coins.
    stock->Take(Stock::FANTASY, stock->GetMaterialCount(Stock::FANTASY));
    // Taking exactly the held count brings a material to zero whatever the base set-up put in. The
    // tests below can then compare absolute numbers, such as 9 energy after one paid kick.
    stock->Take(Stock::COINS, stock->GetMaterialCount(Stock::COINS));
    stock->Add(Stock::FANTASY, 10);
  }
  int Count(int sid) { return Stock::instance()->GetMaterialCount(sid); }
};

TEST_F(ResourceTest, RestoresItsKicksLevelAndCostFromTheRecordAndSavesAtOnce) {
  Resource* r = Restore<Resource>(ResourceRecord("600", 7, 2));
  EXPECT_EQ(r->capacity, 2);
  EXPECT_EQ(r->unitLevel, 1);
  // One of item 2 is the cost of a kick and two of item 50 are its product. The kick test further
  // down meets the same amounts: energy goes from 10 to 9 and item 50 from 0 to 2.
  EXPECT_EQ(r->require, (std::vector<std::pair<int, int>>{{2, 1}}));
  EXPECT_EQ(r->sidCountProductMaterial, (std::map<int, int>{{50, 2}}));
  // No tap or kick comes before this read, so the restore alone must have written both the record
  // and the pending change under key "7".
  EXPECT_EQ(SavedRecord(7).capacity, 2);
  EXPECT_TRUE(uc_->currentUnitChanges.ContainsKey("7"));
}

TEST_F(ResourceTest, ATapRaisesTheClickResourceEventOnceAndAHeldFingerRepeatsIt) {
  Resource* r = Restore<Resource>(ResourceRecord("600", 7, 3));
  auto* cam = eng::GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  cam->AddComponent<eng::Camera>();
  cam->AddComponent<RaycastToUnit>();
  // canEnter is static and outlives the scene, so the last line of the test sets it back to false
  // for the tests that follow.
  RaycastToUnit::canEnter = true;
  int clicks = 0;
  Resource* clickedOn = nullptr;
  uc_->UserClickResource.Add([&](UserController*, const UserClickResourceEventArgs& e) {
    ++clicks;
    clickedOn = e.resource;
  });
  // A press and a lift together make one tap, and the pair must raise the event once, not once for
  // each call.
  r->MouseDown();
  r->Clicked();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(clickedOn, r);
  // A second finger within the second holds a series of clicks, one per 0.1 s.
  r->MouseDown();
  RunSeconds(0.35);
  // One click is already counted, so at least two must come from the held finger. At one per 0.1
  // s, 0.35 s has room for three, and the lower bound leaves slack for frame timing.
  EXPECT_GE(clicks, 3);
  const int held = clicks;
  r->Clicked();  // lifting within the second raises no extra click
  // Three more clicks would fit into this time if the series were still running, so an unchanged
  // count proves that the lift ended it.
  RunSeconds(0.3);
  EXPECT_EQ(clicks, held);
  RaycastToUnit::canEnter = false;
}

TEST_F(ResourceTest, CanCollectChecksLevelThenTheFirstShortItem) {
  Resource* low = Restore<Resource>(ResourceRecord("601", 8, 2));
  EXPECT_FALSE(low->CanCollect());  // level 3 needed
  uc_->userLevel = 3;
  // The counter is read after the refusal for level, so the difference below belongs to the second
  // call alone.
  const int before = PurchaseWindow::instance()->opened;
  EXPECT_FALSE(low->CanCollect());  // item 70 not held: its purchase window
  EXPECT_EQ(PurchaseWindow::instance()->opened, before + 1);
  EXPECT_EQ(PurchaseWindow::instance()->lastView, "Materials");
  EXPECT_EQ(PurchaseWindow::instance()->lastSource, "70");
  Stock::instance()->Add(70, 1);
  EXPECT_TRUE(low->CanCollect());

  Resource* r = Restore<Resource>(ResourceRecord("600", 9, 3));
  EXPECT_TRUE(r->CanCollect());
  // Item 600 needs no more than energy here: with 10 held it can be collected, and with none it is
  // refused.
  Stock::instance()->Take(Stock::FANTASY, Count(Stock::FANTASY));
  EXPECT_FALSE(r->CanCollect());
}

TEST_F(ResourceTest, EachKickPaysAndSavesTheKicksLeftAndTheLastRemovesIt) {
  Resource* r = Restore<Resource>(ResourceRecord("600", 7, 2));
  // The first of two kicks: capacity goes 2 to 1, energy 10 to 9. Coins stay at 0 because their
  // roll belongs to the last kick.
  r->Collect();
  EXPECT_EQ(r->capacity, 1);
  EXPECT_EQ(SavedRecord(7).capacity, 1);
  EXPECT_EQ(Count(50), 2);  // the "outs"
  EXPECT_EQ(Count(51), 1);  // the roll
  EXPECT_EQ(Count(Stock::COINS), 0);
  EXPECT_EQ(Count(Stock::FANTASY), 9);

  // The handle turns false once the object is destroyed, while the raw pointer would dangle. The
  // removal is recorded during the kick, but the object goes with the next frame, so the handle is
  // checked after it.
  eng::Handle<Resource> h(r);
  r->Collect();  // the last kick also rolls "etreasure"
  EXPECT_EQ(Count(Stock::COINS), 7);
  EXPECT_EQ(Count(50), 4);
  EXPECT_TRUE(RemovalRecorded(7));
  RunFrames(1);
  EXPECT_FALSE(h);
}

TEST_F(ResourceTest, AKickWithoutTheCostStillGivesTheGoodsAndTakesNothing) {
  Resource* r = Restore<Resource>(ResourceRecord("600", 7, 3));
  Stock::instance()->Take(Stock::FANTASY, Count(Stock::FANTASY));
  // Collect is called without asking CanCollect first. It does not refuse on its own: the goods
  // are paid, a kick is used (3 to 2) and the energy stays at zero instead of going negative.
  r->Collect();
  EXPECT_EQ(Count(50), 2);
  EXPECT_EQ(Count(Stock::FANTASY), 0);
  EXPECT_EQ(r->capacity, 2);
}

TEST_F(ResourceTest, CheckCapacityLowersTheKicksOrRemovesTheResource) {
  struct Case {
    int capacity, take;
    bool removed;
    int left;
  };
  // 5 - 2 leaves 3 kicks, 3 - 3 ends exactly at zero, and 2 - 6 goes past it. The last two must
  // both remove the resource, so an overshoot counts as an ordinary end.
  for (const Case& c : {Case{5, 2, false, 3}, Case{3, 3, true, 0}, Case{2, 6, true, 0}}) {
    SCOPED_TRACE(testing::Message() << c.capacity << " - " << c.take);
    // The static counter gives the cases ids 21, 22 and 23. Earlier resources are not destroyed
    // between cases, so a shared id would mix up their records.
    static int id = 20;
    ++id;
    Resource* r = Restore<Resource>(ResourceRecord("600", id, c.capacity));
    r->CheckCapacity(c.take);
    EXPECT_EQ(RemovalRecorded(id), c.removed);
    if (!c.removed) { EXPECT_EQ(SavedRecord(id).capacity, c.left); }
    EXPECT_EQ(Count(50), 0);  // the small worker pays its own collect
  }
}

TEST_F(ResourceTest, FireworkBlowsStopAtTheLastKickAndRemoveAfterTheIcons) {
  Resource* r = Restore<Resource>(ResourceRecord("600", 7, 2));
  eng::Handle<Resource> h(r);
  // More blows than kicks: 5 against 2. Two blows are paid, giving 2 x 2 of item 50 and 2 x 1 of
  // item 51.
  r->damage = 5;
  // The goods are checked with no frame run in between, so the coroutine must pay them before its
  // first wait. The removal comes after that wait, within the 0.7 s run below.
  r->StartCoroutine(r->MakeDamage(), "MakeDamage");
  EXPECT_EQ(Count(50), 4);  // two blows: outs summed
  EXPECT_EQ(Count(51), 2);
  EXPECT_EQ(Count(Stock::FANTASY), 10);  // blows cost nothing
  EXPECT_FALSE(RemovalRecorded(7));
  RunSeconds(0.7);
  EXPECT_TRUE(RemovalRecorded(7));
  EXPECT_FALSE(h);
}

TEST_F(ResourceTest, OpeningItsZoneFreesAndListsABlockedResource) {
  Resource* r = Restore<Resource>(ResourceRecord("600", 7, 2));
  // The blocked state is set by hand and the zone event raised directly, so the test covers the
  // resource's own reaction: it frees itself and enters the app's list of open resources.
  r->replace()->blockState = IReplace::BlockState::BLOCKED;
  island()->OnZoneOpen.Invoke("1");
  EXPECT_EQ(r->replace()->blockState, IReplace::BlockState::FREE);
  EXPECT_TRUE(App::instance()->IsResourceOpen(r));
}

class HighlightTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    rh = eng::GameObject::Create("ResourceHighlight")->AddComponent<ResourceHighlight>();
    a = Restore<Resource>(ResourceRecord("600", 7, 2));
    b = Restore<Resource>(ResourceRecord("601", 8, 2));
    // The base material must be set before Highlight(false), which puts it on the sprite. From
    // then on "Sprite" means a resource without an outline.
    a->base_mat = b->base_mat = "Sprite";
    a->Highlight(false);
    b->Highlight(false);
    // HighlightAll works on the app's open resources, so both must be listed before a test can
    // expect an outline.
    App::instance()->AddOpenResource(a);
    App::instance()->AddOpenResource(b);
  }
  static std::string Mat(Resource* r) { return r->sprite()->material; }
  ResourceHighlight* rh = nullptr;
  Resource *a = nullptr, *b = nullptr;
};

TEST_F(HighlightTest, SwitchingTheSingleOutlineOffLeavesTheGeneralOne) {
  rh->HighlightSingle(true, a);
  EXPECT_EQ(Mat(a), rh->SingleLight);
  // The resource was bare before the single outline, yet it ends with the general one: switching
  // off does not restore the earlier material.
  rh->HighlightSingle(false, a);
  EXPECT_EQ(Mat(a), rh->GeneralLight);
  EXPECT_TRUE(a->Highlighted);
}

TEST_F(HighlightTest, HighlightAllOutlinesOpenResourcesOfTheGivenTypes) {
  const std::vector<std::string> only601{"601"};
  rh->HighlightAll(true, &only601);
  EXPECT_EQ(Mat(a), "Sprite");
  EXPECT_EQ(Mat(b), rh->GeneralLight);
  // Without a list there is no filter, so the 600 resource, skipped a moment ago, is outlined too.
  rh->HighlightAll(true);
  EXPECT_EQ(Mat(a), rh->GeneralLight);
}

TEST_F(HighlightTest, TheQuestStateOutlinesOnlyItsTargetsUntilQuest106Completes) {
  const std::vector<std::string> targets{"600"}, other{"601"};
  rh->Quest106(&targets);
  rh->Quest106(&other);  // a second call keeps the first list
  EXPECT_EQ(rh->rstate->Name(), "106");
  // The call passes no filter, yet 601 stays bare, because the quest state applies its own target
  // list.
  rh->HighlightAll(true, nullptr);
  EXPECT_EQ(Mat(a), rh->GeneralLight);
  EXPECT_EQ(Mat(b), "Sprite");
  QuestManager* quests = QuestManager::instance();
  QuestEventArgs done;
  // Completing another quest must leave the state alone; the same event with id 106 then ends it.
  done.QuestID = "105";
  quests->QuestCompleteEvent(quests, done);
  EXPECT_EQ(rh->rstate->Name(), "106");
  done.QuestID = "106";
  quests->QuestCompleteEvent(quests, done);
  EXPECT_EQ(rh->rstate->Name(), "Simple");
}

TEST_F(HighlightTest, AQuestStateWithoutTargetsStaysSimple) {
  rh->Quest106(nullptr);
  EXPECT_EQ(rh->rstate->Name(), "Simple");
}

TEST_F(HighlightTest, TheTimedOutlineEndsBare) {
  // This puts the general outline on first, so the check at the end can tell a return to bare from
  // a return to the previous material.
  rh->HighlightSingle(false, a);  // the general outline was on
  // The argument order picks the overload: resource first and then seconds is the timed outline,
  // flag first is the switch.
  rh->HighlightSingle(a, 5);
  EXPECT_EQ(Mat(a), rh->SingleLight);
  RunSeconds(5.1);
  EXPECT_EQ(Mat(a), "Sprite");
  EXPECT_FALSE(a->Highlighted);
}

TEST_F(ResourceTest, TheCapacityRefillRunsOncePerPlayer) {
  struct Case {
    const char* user;  // the "User" document's flag
    bool refilled;
  };
  // The JSON type of the flag decides. The number 1 stops the refill, while the text "1" counts as
  // unset, just like a missing key.
  for (const Case& c : {Case{"1", false}, Case{"absent", true}, Case{"\"1\"", true}}) {
    SCOPED_TRACE(c.user);
    static int id = 40;
    ++id;
    Resource* r = Restore<Resource>(ResourceRecord("600", id, 1));
    auto& user = uc_->userJsonFile();
    if (std::string(c.user) == "absent")
      user.as_object().erase("ResourcesUpdateCapacity2837");
    else
      user.as_object()["ResourcesUpdateCapacity2837"] = *eng::json::parse(c.user);
    auto* go = eng::GameObject::Create("Refill");
    go->AddComponent<ResourcesUpdateCapacity>();
    // The component gets a frame to start before the event below is raised, since the refill runs
    // in answer to that event.
    RunFrames(1);
    UserController::InvokedOnAllUnitsLoad().Invoke();
    EXPECT_EQ(r->capacity, c.refilled ? 3 : 1);
    EXPECT_EQ(SavedRecord(id).capacity, c.refilled ? 3 : 1);
    // The preference is written even where nothing was refilled. It does not block the refill
    // either: the second case starts with it at 1 from the first and still goes from 1 kick to 3.
    EXPECT_EQ(eng::Prefs::GetInt("ResourcesUpdateCapacity2837"), 1);
    eng::Destroy(go);
    eng::Destroy(r->gameObject());
    RunFrames(1);
  }
}

TEST_F(ResourceTest, TheFirstShortItemInTheWrittenOrderDecidesTheHelp) {
  // Neither item is held: the one written first is the one the player is sent to buy.
  Stock::instance()->Take(Stock::FANTASY, Count(Stock::FANTASY));
  struct Case {
    const char* sid;
    bool purchase;  // item 70's purchase window; else the energy message
  };
  // The two items have the same needs in opposite order: 602 leads to the purchase window, 603
  // does not raise its counter.
  for (const Case& c : {Case{"602", true}, Case{"603", false}}) {
    SCOPED_TRACE(c.sid);
    Resource* r = Restore<Resource>(ResourceRecord(c.sid, 20, 2));
    const int before = PurchaseWindow::instance()->opened;
    EXPECT_FALSE(r->CanCollect());
    EXPECT_EQ(PurchaseWindow::instance()->opened, before + (c.purchase ? 1 : 0));
    // Both cases use unit id 20, so the first resource must be gone, which takes a frame, before
    // the next is restored.
    eng::Destroy(r->gameObject());
    RunFrames(1);
  }
}

}  // namespace
}  // namespace sky::test
