// The floors tower: materials put in from the stock, the fills and their pay, one level a fill,
// the level bubbles, the built-out tower's production and the bubbles a restart makes again.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layers.h"
#include "engine/resources.h"
#include "input/replace.h"
#include "kick_buildings/bfloors.h"
#include "quests/quest_manager.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "stock/treasures.h"
#include "trade_fixture.h"
#include "ui/simple_window.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/unit_pool.h"
#include "world/island.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// Tower 950: levels at 30, 60 and 100 points; materials 10 (hold 3), 11 and 12 adding 5, 10, 15.
// Each level pays "fill<L>" (L coins) on a fill and its bubble holds "bubble<L>" (10 L of item 4).
constexpr std::string_view kTower = R"({"type": "BFloors", "title": "Tower",
  "levels": {"1": {"cCount": "30", "treasure": "fill1", "eTreasure": "bubble1", "skip": {"5": "20"}},
             "2": {"cCount": "60", "treasure": "fill2", "eTreasure": "bubble2", "skip": {"5": "25"}},
             "3": {"cCount": "100", "treasure": "fill3", "eTreasure": "bubble3", "skip": {"5": "30"}}},
  "reqMat": {"res": ["10", "11", "12"], "count": ["3", "1", "1"], "kick": ["5", "10", "15"]},
  "fTreasure": "final", "time": "600",
  "devel": {"obj": {"1": {"3": 10}}, "req": {"1": {"t": 60}}, "rew": {"1": {"4": "5"}}},
  "help": {"1": {"description": "floors:1", "bsview": "p1"}, "2": {"description": "floors:2", "bsview": ""}}})";

// The loot table NAME: COUNT of ITEM for sure.
std::string Table(const std::string& name, int item, int count) {
  // The name stands twice, as the table's key and as the key of the group inside it, which is the
  // nesting the treasures data has here. Probability 100 with one try makes the draw certain, so
  // tests can compare exact counts. The result is a bare key and value without outer braces; the
  // caller joins the pieces with commas.
  return "\"" + name + R"(": {")" + name + R"(": {"item": [")" + std::to_string(item) + R"("], "count": [")" +
         std::to_string(count) + R"("], "probability": ["100"], "try": ["1"]}})";
}

class Floors : public TradeTest {
 protected:
  // The tower goes into the config text before LoadIsland, so the island loads with sid 950 known.
  // The clock is set last, and the tests write their times as offsets from kT0.
  void SetUp() override {
    TradeTest::SetUp();
    RegisterKickBuildingComponents();
    json::value config = *eng::json::parse(kTradeConfig);
    config.as_object()["storage"].as_object()["950"] = *eng::json::parse(kTower);
    eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
    LoadIsland({{"tPhase", -1}, {"levels", 2}});
    std::string t = R"({"treasures": {)";
    // Both tables of a round are followed by a comma, so the "final" table has to come after the
    // loop to keep the JSON valid.
    for (int l = 1; l <= 3; ++l)
      t += Table("fill" + std::to_string(l), 3, l) + ", " + Table("bubble" + std::to_string(l), 4, 10 * l) + ", ";
    t += Table("final", 4, 99) + "}}";
    Treasures::instance()->treasures.UpdateData(*eng::json::parse(t));
    wm = AddWindows();
    SetNow(kT0);
  }
  // The tower restored from a record of LEVEL, POINTS, CRAFTED and MATERIALS put in.
  BFloors* Tower(int level, int points = 0, int crafted = 0, std::vector<std::string> materials = {}) {
    // The object is assembled by hand. The same record goes to PlaceOnIsland and into uc->unitData
    // under "9", the placement number the record itself carries.
    auto* go = eng::GameObject::Create("950(Clone)", eng::FindObject("Island1"));
    go->setLayer(eng::LayerMask::NameToLayer("Unit"));
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = "unit_950";
    sprite->bounds = {-0.5f, 0, 1, 1};
    go->AddComponent<eng::BoxCollider>()->size = {1, 1, 1};
    auto* unit = go->AddComponent<BFloors>();
    unit->sid = "950";
    go->AddComponent<Replace>();
    const UnitData record("950", 9, 2, 2, 1, level, 0, crafted, materials, points, "Island1");
    UnitPool::Instance()->RegistrateLoadUnits(1);
    island()->PlaceOnIsland(go, record);
    go->GetComponent<Replace>()->blockState = IReplace::BlockState::FREE;
    uc->unitData.Set("9", record);
    // If the unit is destroyed while the frames run, the handle gives null instead of a dangling
    // pointer. The tests therefore assert the result before using it.
    eng::Handle<BFloors> alive(unit);
    RunSeconds(0.2);
    return alive.get();
  }
  static BonusItem* Bubble(BFloors* t) { return t->gameObject()->GetComponentInChildren<BonusItem>(true); }
  // Gives 0 both when there is no bubble and when the bubble lacks the item. A test that must tell
  // the two apart checks Bubble() first.
  static int BubbleCount(BFloors* t, int item) {
    BonusItem* b = Bubble(t);
    return b && b->sidAndCount.contains(item) ? b->sidAndCount.at(item) : 0;
  }
  // Empties the item first, so the count is exact whatever earlier steps left in the stock.
  void Hold(int item, int count) {
    stock->Take(item, stock->GetMaterialCount(item));
    if (count) stock->Add(item, count, false);
  }
  // Three pieces meet the largest requirement, item 10's hold of 3. An accepted material takes one
  // piece, so two of each stay behind. A failed ASSERT leaves this helper but not the test that
  // called it.
  void PutAllIn(BFloors* t) {
    for (int item : {10, 11, 12}) {
      Hold(item, 3);
      ASSERT_TRUE(t->AddMaterial(std::to_string(item))) << item;
    }
  }
  WindowManager* wm = nullptr;
};

TEST_F(Floors, AMaterialGoesInOncePerFillWhenTheStockHoldsItsCount) {
  BFloors* t = Tower(1);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->state, BFloors::State::needField);
  EXPECT_TRUE(t->formulaId.empty()) << "a fresh tower holds no material";
  struct Case { int held; bool accepted; int left; };
  // Clearing formulaId lets the same material be tried twice. With 2 held the need for 3 is not
  // met and both pieces stay; with 3 held it goes in and 2 are left.
  for (const Case c : {Case{2, false, 2}, Case{3, true, 2}}) {
    t->formulaId.clear();
    Hold(10, c.held);
    EXPECT_EQ(t->AddMaterial("10"), c.accepted) << c.held;
    EXPECT_EQ(stock->GetMaterialCount(10), c.left) << "one piece leaves, whatever count is held";
  }
  // The stock is filled up again so that the refusal below can come only from the material being
  // in already, not from a shortage.
  Hold(10, 3);
  EXPECT_FALSE(t->AddMaterial("10")) << "already in";
  EXPECT_FALSE(t->AddMaterial("99")) << "not of the set";
  EXPECT_FALSE(t->IsCanFill());
  Hold(11, 1);
  Hold(12, 1);
  EXPECT_TRUE(t->AddMaterial("11"));
  EXPECT_TRUE(t->AddMaterial("12"));
  EXPECT_TRUE(t->IsCanFill());
  // The return value tells whether the tower is now built out, so it is false here although 30
  // points reach level 1's threshold of 30.
  EXPECT_FALSE(t->AddFillPoints());
  EXPECT_EQ(t->capacity, 30) << "5 + 10 + 15";
  EXPECT_TRUE(t->formulaId.empty());
  // No new Hold is needed: the refused tries took nothing, so the 3 pieces the material asks for
  // are still there.
  EXPECT_TRUE(t->AddMaterial("10")) << "after the fill it goes in again";
}

TEST_F(Floors, AFillCompletesAtMostOneLevelAndPaysTheNextLevelsTreasure) {
  BFloors* t = Tower(1, 25);
  ASSERT_NE(t, nullptr);
  const int coins = stock->GetMaterialCount(3);
  // A fill of 40 from 25 passes both 30 and 60; one level only, the surplus kept.
  t->capacity = 35;  // 35 + 30 = 65
  PutAllIn(t);
  QuestManager::instance()->reported.clear();
  EXPECT_FALSE(t->AddFillPoints());
  EXPECT_EQ(t->unitLevel, 2);
  EXPECT_EQ(t->capacity, 65);
  EXPECT_EQ(t->needFillCount, 60);
  EXPECT_EQ(t->skipCost, 25);
  EXPECT_EQ(stock->GetMaterialCount(3), coins + 2) << "the fill pays level 2's treasure";
  EXPECT_EQ(BubbleCount(t, 4), 20) << "the bubble holds level 2's bonus";
  // While the tower is being filled, crafted is a mark and not a time: 1 means a level bubble is
  // waiting. A restart makes the bubble again from this value.
  EXPECT_EQ(t->crafted, 1);
  EXPECT_EQ(t->GetPreviousLevelFillCount(), 30);
  // The next fill (bought: no material in) completes level 2 at once.
  t->Collect(false);
  // The old bubble is removed and a frame is run, so the next fill starts from a tower without
  // one.
  eng::Destroy(Bubble(t)->gameObject());
  RunFrames(1);
  Hold(10, 3);
  ASSERT_TRUE(t->AddMaterial("10"));
  // One material of three is in, yet the fill adds the whole set's 30 points: 65 + 30 = 95. That
  // is past 60, so level 2 completes.
  EXPECT_FALSE(t->AddFillPoints());
  EXPECT_EQ(t->unitLevel, 3);
  EXPECT_EQ(t->capacity, 95);
  EXPECT_TRUE(t->formulaId.empty()) << "a bought fill uses up what was in";
  EXPECT_EQ(stock->GetMaterialCount(10), 2) << "and gives nothing back";
}

TEST_F(Floors, TheLastLevelsFillBuildsTheTowerOut) {
  BFloors* t = Tower(3, 90);
  ASSERT_NE(t, nullptr);
  const int coins = stock->GetMaterialCount(3);
  EXPECT_TRUE(t->AddFillPoints());
  EXPECT_EQ(t->state, BFloors::State::profit);
  // The tower has three levels, and 4 is the level of a built-out one. The fill took it from 90 to
  // 120 points, past the last threshold of 100.
  EXPECT_EQ(t->unitLevel, 4);
  EXPECT_EQ(stock->GetMaterialCount(3), coins) << "no treasure for the last fill";
  EXPECT_EQ(Bubble(t), nullptr) << "no level bubble";
  // From here on crafted is the moment the production ends: now plus the configured "time" of 600
  // seconds.
  EXPECT_EQ(t->crafted, kT0 + 600);
  EXPECT_EQ(t->GetTreasureID(false), "final");
  EXPECT_TRUE(wm->simpleWindow()->gameObject()->activeSelf()) << "the completion message";
  // The production ends: the bubble of the final table, whose collect starts the next timer.
  SetNow(kT0 + 600);
  RunSeconds(601);
  ASSERT_NE(Bubble(t), nullptr);
  EXPECT_EQ(BubbleCount(t, 4), 99);
  SetNow(kT0 + 700);
  t->Collect(false);
  // The next period counts from the collect at 700, giving 700 + 600 = 1300. Counting from the end
  // of the last one would give 1200.
  EXPECT_EQ(t->crafted, kT0 + 1300);
  EXPECT_FALSE(t->needCollect);
}

TEST_F(Floors, ALevelCompletionClosesEveryWindow) {
  BFloors* t = Tower(1, 20);
  ASSERT_NE(t, nullptr);
  SimpleWindow* w = wm->simpleWindow();
  w->gameObject()->SetActive(true);
  w->Initialization("a", "b", "", false, "");
  RunFrames(1);
  // Without this check the test would also pass if the window had not opened in the first place.
  ASSERT_TRUE(wm->IsOpen(w->gameObject()));
  t->AddFillPoints();
  RunSeconds(1);
  EXPECT_FALSE(wm->IsOpen(w->gameObject()));
  EXPECT_EQ(t->unitLevel, 2);
}

TEST_F(Floors, ARestartMakesAWaitingBubbleAgain) {
  struct Case { int level; int crafted; int item4; };
  // At level 2 the mark 1 brings back the level bubble with 20 pieces. At level 4 crafted is a
  // time five seconds past, so the production has ended and the final table's 99 wait.
  for (const Case c : {Case{2, 1, 20}, Case{4, kT0 - 5, 99}}) {
    BFloors* t = Tower(c.level, 70, c.crafted);
    ASSERT_NE(t, nullptr);
    RunSeconds(1.2);
    EXPECT_EQ(BubbleCount(t, 4), c.item4) << c.level;
    EXPECT_TRUE(t->needCollect);
    // Both cases use the same cell and placement number, so the first tower must be gone before
    // the second is made.
    eng::Destroy(t->gameObject());
    RunFrames(1);
  }
}

TEST_F(Floors, GettersByState) {
  BFloors* t = Tower(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->state, BFloors::State::needConstruct);
  EXPECT_EQ(t->GetTreasureID(false), "");
  EXPECT_EQ(t->GetHelpLocaleByIndex(1), "floors:1");
  EXPECT_EQ(t->GetHelpSpriteByIndex(1), "p1");
  EXPECT_EQ(t->GetHelpSpriteByIndex(2), "");
  // One more than the three configured levels, because the built-out stage counts as a level too.
  EXPECT_EQ(t->maxLevel, 4);
}

TEST_F(Floors, OnAFriendsIslandTheClockLeavesTheCountdownAlone) {
  BFloors* t = Tower(4, 100, kT0 + 300);
  ASSERT_NE(t, nullptr);
  App::instance()->isFriendWorld = true;
  // Read from the tower rather than written as a number, since Tower() has already run some
  // frames.
  const int left = t->productTime;
  SetNow(kT0 + 100);
  t->RefreshTime();
  EXPECT_EQ(t->productTime, left);
  // Back on the player's own island the same call counts again: the end at 300 less the clock's
  // 100 leaves 200.
  App::instance()->isFriendWorld = false;
  t->RefreshTime();
  EXPECT_EQ(t->productTime, 200);
}

}  // namespace
}  // namespace sky::test
