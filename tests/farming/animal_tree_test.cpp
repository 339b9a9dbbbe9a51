// Animals and trees: hunger and feeding, products across time, harvests left down to the end, the
// feed bubble and the stroll.
#include <gtest/gtest.h>

#include "farm_fixture.h"
#include "farming/animal.h"
#include "farming/feed_sample.h"
#include "farming/fplant.h"
#include "input/hand.h"
#include "offers/purchase_window.h"
#include "production/material_sample.h"
#include "engine/time.h"
#include "workers/walk.h"
#include "world/island.h"

namespace sky::test {
namespace {

class AnimalTest : public FarmTest {
 protected:
  // State "0" is a hungry cow and "1" one with a product under way or due; CRAFTED is the moment
  // that product is due. The id also sets the position, so cows 1, 2 and 3 stand at x 2, 4 and 6
  // and their pictures, 1 wide, do not overlap.
  Animal* Cow(int id = 1, int crafted = 0, const char* state = "0", int capacity = 2) {
    return Restore<Animal>(Record("300", id, crafted, {state}, capacity), 2.f * id, 0);
  }
  // A cow that strolls: the island under it gets a grid of one zone.
  Animal* WalkingCow(int id = 1) {
    Island* island = eng::FindObject("Island1")->GetComponent<Island>();
    island->SetSize(12, 12);
    for (auto& n : island->nodes) n.zoneId = 1;
    Animal* cow = Cow(id);
    // Cow alone adds no Walk, so the other tests have an animal that stands still.
    cow->gameObject()->AddComponent<Walk>();
    return cow;
  }
  // The strolls WALK sets out on in the next SECONDS.
  static int StrollsDuring(const Walk* walk, double seconds) {
    // Counts the changes from standing to walking, looked at once a frame. A stroll already under
    // way at the start is not counted, and one that ends and starts again between two looks goes
    // unseen.
    int strolls = 0;
    bool was = walk->walk;
    const double end = eng::Time::time() + seconds;
    while (eng::Time::time() < end) {
      RunFrames(1);
      if (walk->walk && !was) ++strolls;
      was = walk->walk;
    }
    return strolls;
  }
};

// Stocks of 3 and 1 fall to 2 and 0; a stock of 0 stays 0 and the cow stays hungry, with nothing
// reported. The cases share one island, so each takes a new id and reads back its own record.
TEST_F(AnimalTest, FeedingTakesTheLastRequirePairOrNothing) {
  struct Case {
    const char* what;
    int feed;
    bool fed;
  };
  const Case cases[] = {{"enough", 3, true}, {"exactly one", 1, true}, {"none", 0, false}};
  LoadIsland();
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animal* cow = Cow(++id);
    SetStock(80, c.feed);
    // Empties the list so that the count below covers the feeding alone.
    TakeReports();
    cow->Action("Feed");
    EXPECT_EQ(cow->producing(), c.fed);
    EXPECT_EQ(Held(80), c.fed ? c.feed - 1 : c.feed);
    const UnitData saved = SavedRecord(id);
    EXPECT_EQ(saved.formulaId.value_or(std::vector<std::string>{}).at(0), c.fed ? "1" : "0");
    // The record keeps the moment the product is due, not the moment of feeding: kT0 plus the
    // cow's 600 s.
    EXPECT_EQ(saved.crafted, c.fed ? kT0 + 600 : 0);
    EXPECT_EQ(TakeReports().size(), c.fed ? 1u : 0u);  // "feed" with the animal's own id
  }
}

// Follows one cow through a full cycle, trying each action at a wrong moment too: gathering while
// it produces and feeding while it is ready must change nothing.
TEST_F(AnimalTest, AProductWaitsInTheBubbleAndEachCollectionUsesAHarvest) {
  LoadIsland();
  Animal* cow = Cow();
  SetStock(80, 5);
  cow->Action("Feed");
  FeedSample* bubble = cow->activeFeedSample.get();
  ASSERT_NE(bubble, nullptr);
  EXPECT_FALSE(bubble->colliderOn()) << "a producing animal's bubble hides";
  cow->Action("Gather");
  EXPECT_TRUE(cow->producing()) << "nothing to gather yet";
  RunSeconds(601);
  EXPECT_TRUE(cow->ready());
  EXPECT_TRUE(bubble->colliderOn());
  cow->Action("Feed");
  EXPECT_TRUE(cow->ready()) << "a ready animal takes no feed";
  // Drops the reports made so far, so the pair checked below comes from the gathering: first the
  // product 30, then the animal 300 itself.
  TakeReports();
  cow->Action("Gather");
  EXPECT_EQ(Held(30), 1);
  EXPECT_TRUE(cow->hungry());
  EXPECT_EQ(cow->capacity, 1);
  EXPECT_EQ(SavedRecord(1).capacity, 1);
  EXPECT_EQ(TakeReports(), (std::vector<std::string>{"animal storage 30 1", "animal storage 300 1"}));
  ASSERT_NE(cow->activeFeedSample.get(), nullptr) << "a new hungry bubble";
  EXPECT_NE(cow->activeFeedSample.get(), bubble);
}

TEST_F(AnimalTest, TheLastHarvestRemovesTheAnimal) {
  LoadIsland();
  // The product was due 10 s ago and one harvest is left, so the cow must come up ready without
  // running a cycle. Now() is usable here because LoadIsland has already set the clock.
  Animal* cow = Cow(1, Now() - 10, "1", 1);
  ASSERT_TRUE(cow->ready()) << "restored after its product was due";
  // A handle turns false once its object is destroyed, so it can still be asked after the cow is
  // gone, which a plain pointer could not.
  eng::Handle<eng::GameObject> go(cow->gameObject());
  cow->Action("Gather");
  EXPECT_EQ(Held(30), 1);
  // The record goes at once while the object stays a little longer: it is still there after 1 s
  // and gone after 2.5 s.
  EXPECT_FALSE(HasRecord(1));
  RunSeconds(1);
  EXPECT_TRUE(go) << "it leaves 2 s later";
  RunSeconds(1.5);
  EXPECT_FALSE(go);
  EXPECT_FALSE(HasRecord(1)) << "nothing writes it back while it leaves";
}

TEST_F(AnimalTest, ADoubleTapFeedsOneAnimalOrOpensThePurchaseWhenShort) {
  LoadIsland();
  Animal* cow = Cow();
  // Clicked is called directly here, so the test names the picked unit itself.
  App::instance()->pickedUnit = cow->gameObject();
  SetStock(80, 0);
  // The window keeps a running count, so the test compares with the value before the taps.
  const int opened = PurchaseWindow::instance()->opened;
  cow->Clicked();
  EXPECT_EQ(Hand::instance()->calledUnit.get(), cow->gameObject()) << "the first tap raises the hand";
  cow->Clicked();
  EXPECT_EQ(PurchaseWindow::instance()->opened, opened + 1);
  EXPECT_EQ(PurchaseWindow::instance()->lastView, "Feed");
  EXPECT_EQ(PurchaseWindow::instance()->lastSource, "300");
  EXPECT_TRUE(cow->hungry());
  // The pause separates the two pairs, so the next tap starts a new double tap instead of
  // continuing the last one.
  RunSeconds(0.5);
  SetStock(80, 1);
  cow->Clicked();
  cow->Clicked();
  EXPECT_TRUE(cow->producing());
  EXPECT_EQ(Held(80), 0);
}

TEST_F(AnimalTest, AProducingAnimalStrollsWithOneRoutineAndStopsWhenReady) {
  LoadIsland();
  Animal* cow = WalkingCow();
  Walk* walk = cow->GetComponent<Walk>();
  SetStock(80, 5);
  cow->Action("Feed");
  // A second production start (a restore, a speed-up) restarts the stroll, never doubles it.
  cow->Go(0, cow->crafted, "1");
  cow->Go(0, cow->crafted, "1");
  const int strolls = StrollsDuring(walk, 120);
  // One routine makes 8 to 12 strolls in 120 s, about one every 10 to 15 s. Three starts that each
  // kept a routine would go well past 12.
  EXPECT_GE(strolls, 8);
  EXPECT_LE(strolls, 12);
  // 120 s have already passed, so 481 more make 601, just beyond the cow's 600.
  RunSeconds(481);
  ASSERT_TRUE(cow->ready());
  EXPECT_EQ(StrollsDuring(walk, 60), 0);
}

// Ending the cycle after 100 s must replace the planned kT0 + 600 with kT0 + 100. With the old
// value a reloaded island would find the cow still producing.
TEST_F(AnimalTest, ASpeedUpIsSavedAsTheMomentOfTheSpeedUp) {
  LoadIsland();
  Animal* cow = Cow();
  SetStock(80, 1);
  cow->Action("Feed");
  SetNow(kT0 + 100);
  cow->EndCycle();
  EXPECT_TRUE(cow->ready());
  EXPECT_EQ(SavedRecord(1).crafted, kT0 + 100);
  EXPECT_TRUE(cow->activeFeedSample->colliderOn());
}

class TreeTest : public FarmTest {};

TEST_F(TreeTest, HarvestsLeftCountDownToTheEndOnlyWhenLimited) {
  struct Case {
    const char* sid;
    int capacity;
    std::vector<int> left;  // capacity after each harvest; -1: the plant is gone
  };
  // Tree 400 has capExist in the configuration, so its 2 harvests go to 1 and then the tree is
  // removed. Bush 401 has none and stays at 3 however often it is gathered.
  const Case cases[] = {{"400", 2, {1, -1}}, {"401", 3, {3, 3, 3}}};
  LoadIsland();
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sid);
    ++id;
    Fplant* tree = Restore<Fplant>(Record(c.sid, id, 0, {"0"}, c.capacity), 2.f * id, 0);
    eng::Handle<eng::GameObject> go(tree->gameObject());
    const int product = std::string(c.sid) == "400" ? 40 : 41;
    int harvested = 0;
    for (int left : c.left) {
      // Exactly one water a round, so a stock of 0 after feeding shows that one was drunk.
      SetStock(90, 1);
      tree->Action("Feed");
      ASSERT_TRUE(tree->growing());
      EXPECT_EQ(Held(90), 0);
      // Ripens the plant at once instead of running its 1800 or 100 s.
      tree->EndCycle();
      ASSERT_TRUE(tree->ripe());
      tree->Action("Gather");
      // The total grows 2, 4 for the tree and 1, 2, 3 for the bush.
      harvested += std::string(c.sid) == "400" ? 2 : 1;
      EXPECT_EQ(Held(product), harvested);
      // Two frames are enough for a spent tree to disappear, unlike the cow, which takes 2 s to
      // leave.
      RunFrames(2);
      if (left < 0) {
        EXPECT_FALSE(HasRecord(id));
        EXPECT_FALSE(go);
      } else {
        EXPECT_EQ(SavedRecord(id).capacity, left);
        EXPECT_EQ(SavedRecord(id).formulaId.value_or(std::vector<std::string>{}).at(0), "0");
      }
    }
  }
}

TEST_F(TreeTest, ShortWaterOpensThePurchaseOfTheFeedView) {
  LoadIsland();
  Fplant* tree = Restore<Fplant>(Record("400", 1, 0, {"0"}, 2));
  SetStock(90, 0);
  tree->Action("Feed");
  EXPECT_FALSE(tree->growing());
  // Item 90 has no view of its own in the configuration; the name expected here equals its
  // preview. The cow's feed, item 80, does have one, "Feed".
  EXPECT_EQ(PurchaseWindow::instance()->lastView, "water");
}

// The bubble must count from the saved due moment, 50 s ahead, and not start the full 1800 s
// again.
TEST_F(TreeTest, ARestoredGrowingTreeCountsDownTheRest) {
  LoadIsland();
  Fplant* tree = Restore<Fplant>(Record("400", 1, Now() + 50, {"1"}, 2));
  EXPECT_TRUE(tree->growing());
  MaterialSample* bubble = tree->activeFeedSample.get();
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->leftTime, 50);
  RunSeconds(51);
  EXPECT_TRUE(tree->ripe());
}

}  // namespace
}  // namespace sky::test
