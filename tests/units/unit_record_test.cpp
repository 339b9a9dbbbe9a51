// The unit record's text and the registry's load count.
#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include "engine/json.h"
#include "save/user_controller.h"
#include "support/engine_fixture.h"
#include "units/unit.h"
#include "units/unit_data.h"
#include "units/unit_pool.h"

namespace sky::test {
namespace {

// Checks the text a unit record turns into and the registry that counts units in as they load. The
// record tests compare ToString with exact JSON, read that text back, and look at copying and
// equality. The registry tests go through a fixture that resets the counts and then listens to the
// all-loaded event, so loads_ tells how often announced and registered units met. Placement ids
// are the registry's keys, and a repeated id changes the counts without replacing the first unit.
TEST(UnitDataText, EachKindOfValue) {
  struct Case {
    const char* name;
    UnitData record;
    const char* text;
  };
  // The texts are compared whole, so the order of the members and the absence of spaces matter
  // too. A missing list is written as null, an empty one as [].
  const Case cases[] = {
      {"a building with a queue", UnitData("101", 7, 3, 4, 1, 2, 0, 1700000100, {"12", "13"}, 3, "Island1"),
       R"({"sid":"101","id":7,"x":3,"z":4,"rotation":1,"level":2,"upgrade":0,"crafted":1700000100,)"
       R"("formulaId":["12","13"],"capacity":3,"islandName":"Island1"})"},
      {"negative numbers", UnitData("5", -1, -3, -2, -1, 0, -7, -8, {"0"}, -4, "I"),
       R"({"sid":"5","id":-1,"x":-3,"z":-2,"rotation":-1,"level":0,"upgrade":-7,"crafted":-8,)"
       R"("formulaId":["0"],"capacity":-4,"islandName":"I"})"},
      {"two equal recipe ids", UnitData("9", 1, 0, 0, 1, 1, 0, 5, {"12", "12"}, 0, "Island1"),
       R"({"sid":"9","id":1,"x":0,"z":0,"rotation":1,"level":1,"upgrade":0,"crafted":5,)"
       R"("formulaId":["12","12"],"capacity":0,"islandName":"Island1"})"},
      {"an empty list", UnitData("9", 1, 0, 0, 1, 1, 0, 0, {}, 0, "Island1"),
       R"({"sid":"9","id":1,"x":0,"z":0,"rotation":1,"level":1,"upgrade":0,"crafted":0,)"
       R"("formulaId":[],"capacity":0,"islandName":"Island1"})"},
      {"a deletion record", UnitData::Removal("101"),
       R"({"sid":"101","id":0,"x":0,"z":0,"rotation":0,"level":0,"upgrade":0,"crafted":0,)"
       R"("formulaId":null,"capacity":0,"islandName":""})"},
      {"an empty record", UnitData(),
       R"({"sid":"","id":0,"x":0,"z":0,"rotation":0,"level":0,"upgrade":0,"crafted":0,)"
       R"("formulaId":null,"capacity":0,"islandName":""})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.record.ToString(), c.text);
    // The save's writer gives the same members in the same order.
    const UnitData back = UnitData::FromJson(*eng::json::parse(c.text));
    // The list is optional, so null must come back as no list and [] as an empty one; the two do
    // not compare equal.
    EXPECT_EQ(back.formulaId, c.record.formulaId);
    EXPECT_EQ(back.crafted, c.record.crafted);
  }
}

TEST(UnitDataText, TheRecordKeepsItsOwnCopyOfTheList) {
  std::vector<std::string> queue{"12"};
  const UnitData d("101", 1, 0, 0, 1, 1, 0, 0, queue, 0, "Island1");
  // The source list grows to two ids after the record was built, and the record must still hold
  // one.
  queue.push_back("13");
  EXPECT_EQ(d.formulaId->size(), 1u);
}

TEST(UnitDataText, EqualsNeedsListsOnBothSides) {
  const UnitData a("101", 1, 2, 3, 1, 1, 0, 9, {"12"}, 1, "Island1");
  UnitData b = a;
  EXPECT_TRUE(a.Equals(b));
  b.formulaId = std::vector<std::string>{"13"};
  EXPECT_FALSE(a.Equals(b));
  b = a;
  b.capacity = 2;
  EXPECT_FALSE(a.Equals(b));
  // Neither removal has a list, so even two alike are unequal; Equals cannot be used to recognise
  // a repeated removal.
  EXPECT_FALSE(UnitData::Removal("101").Equals(UnitData::Removal("101")));
}

class UnitPoolTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    pool_ = UnitPool::Instance();
    // The counts are reset before the handler is added, so loads_ starts at 0 whatever the reset
    // does.
    pool_->RefreshUnitsCount();
    token_ = UnitPool::OnAllUnitsLoad().Add([this] { ++loads_; });
  }
  void TearDown() override {
    // The handler captures this fixture, so it must be gone from the event before the fixture is.
    UnitPool::OnAllUnitsLoad().Remove(token_);
    EngineTest::TearDown();
  }
  Unit* NewUnit(const char* name) { return eng::GameObject::Create(name)->AddComponent<Unit>(); }
  UnitPool* pool_ = nullptr;
  eng::EventToken token_ = 0;
  int loads_ = 0;
};

TEST_F(UnitPoolTest, LoadCompletesWhenTheAnnouncedCountIsReached) {
  pool_->RegistrateLoadUnits(2);
  Unit* a = NewUnit("a");
  pool_->AddUnit(1, a);
  EXPECT_EQ(loads_, 0);
  pool_->AddUnit(2, NewUnit("b"));
  EXPECT_EQ(loads_, 1);
  EXPECT_EQ(pool_->GetUnit(1), a);
  EXPECT_EQ(pool_->GetUnitByReplaceID(1), a);
  EXPECT_EQ(pool_->GetUnit(3), nullptr);
  // A later placement raises it again.
  pool_->AddUnit(3, NewUnit("c"));
  // Three units against two announced raise the event again, so a listener must bear being called
  // more than once.
  EXPECT_EQ(loads_, 2);
}

TEST_F(UnitPoolTest, AnIslandOfNoUnitsRaisesNothing) {
  pool_->RegistrateLoadUnits(0);
  EXPECT_EQ(loads_, 0);
}

TEST_F(UnitPoolTest, TwoIslandsCompleteAsSoonAsTheRegisteredReachTheAnnounced) {
  pool_->RegistrateLoadUnits(1);
  pool_->AddUnit(1, NewUnit("a"));
  EXPECT_EQ(loads_, 1);  // before the second island announced its count
  pool_->RegistrateLoadUnits(1);
  // The announced count is now 2 and this is the second unit, so 2 of 2 raises the event a second
  // time.
  pool_->AddUnit(2, NewUnit("b"));
  EXPECT_EQ(loads_, 2);
}

TEST_F(UnitPoolTest, ADuplicateLowersTheExpectedCountAndCanCompleteTheLoad) {
  pool_->RegistrateLoadUnits(2);
  Unit* first = NewUnit("a");
  pool_->AddUnit(5, first);
  // One of two is registered. The second unit with id 5 is refused and lowers the expected count
  // to 1, so 1 of 1 completes the load.
  pool_->AddUnit(5, NewUnit("b"));
  EXPECT_EQ(pool_->allUnitsCount, 1);
  EXPECT_EQ(pool_->loadedUnitsCount, 1);
  EXPECT_EQ(loads_, 1);
  EXPECT_EQ(pool_->GetUnit(5), first);
  EXPECT_TRUE(Logged("placement id 5 is registered already"));
}

TEST_F(UnitPoolTest, ADestroyedUnitLeavesTheTableButADuplicateKeepsTheOriginal) {
  Unit* first = NewUnit("a");
  Unit* dup = NewUnit("b");
  pool_->AddUnit(5, first);
  pool_->AddUnit(5, dup);
  // Given a unit, Remove clears the id only if that unit holds it; dup never did, so first stays.
  // Without a unit the entry goes in any case.
  pool_->Remove(5, dup);
  EXPECT_EQ(pool_->GetUnit(5), first);
  pool_->Remove(5);
  EXPECT_EQ(pool_->GetUnit(5), nullptr);
}

}  // namespace
}  // namespace sky::test
