// The event drop feed: a collect's kind picks its drop table, its power scales the chances (single
// precision, halves to even, 1 to 65), and a fresh draw from 0 to 1000 per material in table order
// drops at most one material into the stock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/event_system_manager.h"
#include "event_fixture.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "units/unit.h"

namespace sky::test {
namespace {

// Each table serves an edge case below: "Resource" has a capital to test the lookup, "building"
// has two equal chances to show the order of the draws, "energy" has chance 0 to reach the lower
// limit, and "decor" is empty.
constexpr const char* kTables = R"([
  {"type": "field", "materials": [{"chance": 10, "count": 1, "sid": "2811"}]},
  {"type": "Resource", "materials": [{"chance": 10, "count": 2, "sid": "2813"}]},
  {"type": "animal", "materials": [{"chance": 5, "count": 1, "sid": "2812"}]},
  {"type": "building", "materials": [{"chance": 40, "count": 1, "sid": "2811"}, {"chance": 40, "count": 1, "sid": "2812"}]},
  {"type": "energy", "materials": [{"chance": 0, "count": 1, "sid": "2811"}]},
  {"type": "missionhouse", "materials": [{"chance": 30, "count": 1, "sid": "2812"}]},
  {"type": "decor", "materials": []}])";

class EventDrops : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    // The asset is replaced after the base setup and before the island loads, so that the event
    // starts with these tables.
    asset = EventAsset(false, kTables);
    draws = {0, 0, 0};
    LoadIsland();
    // With the event off nothing is ever drawn, and the cases that expect no drop would pass for
    // the wrong reason.
    ASSERT_TRUE(events->isActiveEvent);
    for (int sid : {2811, 2812, 2813}) stock->Take(sid, Held(sid));
    // Forgets any draws recorded while loading, so that tests count only their own.
    drawn.clear();
  }
  std::vector<int> Materials() const { return {Held(2811), Held(2812), Held(2813)}; }
};

// Halves show the rounding: 5 x 0.5 = 2.5 goes down to 2, while 7 x 0.5 = 3.5 goes up to 4. The
// limits apply after scaling: 10 x 0.03 rounds to 0 and is raised to 1, and 100 x 7 is cut to 65.
TEST(EventChance, ScalesInSinglePrecisionRoundsHalvesToEvenAndStaysWithinOneAndSixtyFive) {
  const struct Case {
    int chance;
    float multy;
    int effective;
  } cases[] = {
      {10, 1.8f, 18}, {5, 0.5f, 2}, {7, 0.5f, 4}, {15, 0.5f, 8}, {10, 0.03f, 1},
      {0, 1.f, 1},    {-4, 1.f, 1}, {65, 1.f, 65}, {66, 1.f, 65}, {100, 7.f, 65},
  };
  for (const Case& c : cases) EXPECT_EQ(EventSystemManager::EffectiveChance(c.chance, c.multy), c.effective) << c.chance << " x " << c.multy;
  // The factor depends on the kind as well as the power: 250 halves an animal's chance, while 150
  // triples a resource's. A kind without a scale of its own, such as "decor", keeps 1 whatever the
  // power.
  EXPECT_FLOAT_EQ(EventSystemManager::GenerateUniqueFactor("field", 3600), 1.8f);
  EXPECT_FLOAT_EQ(EventSystemManager::GenerateUniqueFactor("Resource", 150), 3.f);
  EXPECT_FLOAT_EQ(EventSystemManager::GenerateUniqueFactor("animal", 250), 0.5f);
  EXPECT_FLOAT_EQ(EventSystemManager::GenerateUniqueFactor("building", 3), 1.5f);
  EXPECT_FLOAT_EQ(EventSystemManager::GenerateUniqueFactor("decor", 900), 1.f);
}

// A material drops when the number drawn is at most ten times its effective chance. A field of
// 3600 has 10 x 1.8 = 18, so 180 drops and 181 doesn't. For buildings, a power of 4 doubles 40 to
// 80, cut to 65, hence 650 and 651; powers of 0 and -1 leave the chance at 40, hence 400.
TEST_F(EventDrops, EachReportDrawsPerMaterialInOrderAndDropsAtMostOne) {
  const struct Case {
    const char* name;
    const char* kind;  // "" for a report without a unit
    int power;
    const char* controller;
    std::vector<int> script;
    int draws;                   // how many numbers it drew
    std::vector<int> materials;  // 2811, 2812, 2813 held after it
  } cases[] = {
      {"a field of an hour at the threshold", "field", 3600, "", {180}, 1, {1, 0, 0}},
      {"a field of an hour above it", "field", 3600, "", {181}, 1, {0, 0, 0}},
      {"a resource without energy: 30", "resource", 150, "", {300}, 1, {0, 0, 2}},
      {"a resource without energy above it", "resource", 150, "", {301}, 1, {0, 0, 0}},
      {"an animal's half chance goes to even: 2", "animal", 250, "", {20}, 1, {0, 1, 0}},
      {"an animal's half chance above it", "animal", 250, "", {21}, 1, {0, 0, 0}},
      {"a recipe the building does not list", "building", -1, "", {400}, 1, {1, 0, 0}},
      {"a collect of no weight", "building", 0, "", {401, 400}, 2, {0, 1, 0}},
      {"two materials cut to 65: the second", "building", 4, "", {651, 650}, 2, {0, 1, 0}},
      {"two materials cut to 65: neither", "building", 4, "", {651, 651}, 2, {0, 0, 0}},
      {"two materials cut to 65: the first stops the trial", "building", 4, "", {650, 0}, 1, {1, 0, 0}},
      {"a field far above 65", "field", 20000, "", {650}, 1, {1, 0, 0}},
      {"a field far above 65, above it", "field", 20000, "", {651}, 1, {0, 0, 0}},
      {"a field of 7.5 rounds to 8", "field", 1500, "", {80}, 1, {1, 0, 0}},
      {"a field of 7.5, above 8", "field", 1500, "", {81}, 1, {0, 0, 0}},
      {"chance 0 still drops at 1", "", 0, "Energy", {10}, 1, {1, 0, 0}},
      {"chance 0 above it", "", 0, "Energy", {11}, 1, {0, 0, 0}},
      {"an expedition room uses the mission house's table", "Instance", 0, "", {300}, 1, {0, 1, 0}},
      {"a kind without a table", "clicker-less", 0, "", {}, 0, {0, 0, 0}},
      {"an empty table", "decor", 0, "", {}, 0, {0, 0, 0}},
      {"no unit and no controller", "", 0, "", {}, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the stock so that each case counts from zero, whatever the one before it dropped.
    for (int sid : {2811, 2812, 2813}) stock->Take(sid, Held(sid));
    draws = {c.script.begin(), c.script.end()};
    drawn.clear();
    // Without a unit the controller's name picks the table, so "Energy" finds "energy".
    const Unit* u = *c.kind ? UnitOfType(c.kind) : nullptr;
    events->CheckAction(u, c.power, c.controller);
    // The number of draws shows where the trial stopped: a hit on the first building material
    // leaves the second number unused, and a kind with no table or an empty one draws nothing.
    EXPECT_EQ(static_cast<int>(drawn.size()), c.draws);
    for (const auto& range : drawn) EXPECT_EQ(range, (std::pair<int, int>{0, 1000}));
    EXPECT_EQ(Materials(), c.materials);
  }
}

TEST_F(EventDrops, NothingIsDrawnOnATreasureIslandWhileTheEventIsOffOrInItsCooldown) {
  const struct Case {
    const char* name;
    // Each case sets one condition and undoes it afterwards, so the conditions are tested one at a
    // time.
    std::function<void(EventDrops&)> set, reset;
  } cases[] = {
      {"a treasure island", [](EventDrops& t) { t.uc->isTreasureIsland = 1; }, [](EventDrops& t) { t.uc->isTreasureIsland = 0; }},
      {"the event off", [](EventDrops& t) { t.events->isActiveEvent = false; }, [](EventDrops& t) { t.events->isActiveEvent = true; }},
      {"the cooldown", [](EventDrops& t) { t.events->isComplete = true; }, [](EventDrops& t) { t.events->isComplete = false; }},
  };
  Unit* field = UnitOfType("field");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(*this);
    // A draw of 0 is within any chance, so a drop here could only be prevented by the condition
    // itself.
    draws = {0};
    drawn.clear();
    events->CheckAction(field, 3600, "");
    // An empty record shows that the report stops before drawing, not that it drew and missed.
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(Materials(), (std::vector<int>{0, 0, 0}));
    c.reset(*this);
  }
  // The same report with nothing in its way drops one 2811, which proves that the conditions above
  // were what held it back.
  draws = {0};
  events->CheckAction(field, 3600, "");
  EXPECT_EQ(Materials(), (std::vector<int>{1, 0, 0})) << "and drops again once they are back";
}

}  // namespace
}  // namespace sky::test
