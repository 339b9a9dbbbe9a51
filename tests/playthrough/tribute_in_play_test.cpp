// The fortress on the home island, through the pointer stream: a tap on the castle while a wall
// stands no higher than it leads to that wall's construction window; the wall's level is paid, its
// time passes with a worker at it and its bubble's tap raises it; with every house at its last
// level one cycle passes, and a tap on one ready house takes every ready house's payout, the stock
// and the save agreeing.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/store.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "ui/window_manager.h"
#include "workers/tribute.h"
#include "workers/tribute_manager.h"

namespace sky::test {
namespace {
namespace json = boost::json;

constexpr int kCastle = 901, kHighWall = 902, kLowWall = 903;

class TributeInPlay : public PlaythroughTest {
 protected:
  TributeInPlay() { keepShots_ = true; }
  // The new player's island with a castle at level 1, a wall above it and a wall level with it.
  static void SeedFortress() {
    std::ifstream user(AssetsRoot() / "DefaultSaveData/Save.json");
    eng::Prefs::SetString("User", std::string(std::istreambuf_iterator<char>(user), {}));
    std::ifstream in(AssetsRoot() / "DefaultSaveData/WorldSave.json");
    json::value world = *eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    json::object& units = world.at("81").at("units").as_object();
    const auto add = [&](int id, const char* sid, int x, int z, int level) {
      units[std::to_string(id)] = json::object{
          {"sid", sid}, {"id", id}, {"x", x}, {"z", z}, {"rotation", 1}, {"level", level}, {"upgrade", 0},
          {"crafted", 0}, {"formulaId", json::array{"1"}}, {"capacity", 0}, {"islandName", "StartIsland"}};
    };
    add(kCastle, "3300", 8, 4, 1);
    add(kHighWall, "3301", 14, 2, 2);
    add(kLowWall, "3301", 17, 2, 1);
    eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(world));
  }
  static Tribute* House(int id) {
    for (Tribute* t : All<Tribute>())
      if (t->replace() && t->replace()->id == id) return t;
    return nullptr;
  }
  static ConstructConfirm* Site(const Unit* u) { return u->gameObject()->GetComponentInChildren<ConstructConfirm>(true); }
  static BonusItem* Payout(const Unit* u) { return u->gameObject()->GetComponentInChildren<BonusItem>(true); }
  // The saved record of the house ID in the stored island.
  static const json::object* Record(const json::value& world, int id) {
    const json::value* u = eng::json::path(world, {"81", "units", std::to_string(id)});
    return u ? u->if_object() : nullptr;
  }
};

TEST_F(TributeInPlay, TheCastleLeadsToTheLowWallWhichRisesAndOneTapTakesEveryPayout) {
  ASSERT_TRUE(StartGame(SeedFortress));
  Tribute* castle = House(kCastle);
  Tribute* high = House(kHighWall);
  Tribute* low = House(kLowWall);
  ASSERT_TRUE(castle && high && low) << "the seeded fortress";
  ASSERT_TRUE(TributeManager::instance()) << "the home island keeps the fortress's order";
  EXPECT_EQ(castle->groupType, GroupType::CASTLE);
  EXPECT_EQ(low->groupType, GroupType::WALL);
  Stock::instance()->Add(51, 10, false);  // the wall's stone

  // The castle may not rise while the low wall stands level with it: the tap leads there.
  ASSERT_TRUE(BringIntoView(castle));
  Tap(VisiblePointOf(castle));
  RunSeconds(1.5);
  auto* window = WindowManager::instance()->GetTyped<ConstructWindow>("ConstructWindow");
  ASSERT_TRUE(window && window->isShown()) << "a construction window opens";
  EXPECT_EQ(Unit::Picked(), low) << "for the low wall";
  Shot("tribute_low_wall_window");
  const int coins = Held(Stock::COINS);
  Tap(ScreenOfWidget(window->upgradeButton.get()));
  RunSeconds(1);
  EXPECT_EQ(Held(Stock::COINS), coins - 40) << "level 2's coins";
  EXPECT_EQ(Held(51), 6) << "and its stone";
  EXPECT_TRUE(low->cantClick);
  EXPECT_EQ(low->attachedFurry.size(), 1u) << "a worker builds it";
  ASSERT_TRUE(RunUntil([&] { return low->needCollect; }, 150)) << "its two minutes pass";
  ASSERT_TRUE(Site(low) && Site(low)->ready);
  ASSERT_TRUE(BringIntoView(low));
  Tap(ScreenOfPicture(Site(low)->gameObject()));
  RunSeconds(1);
  TakeReward();
  TakeLevelUp();
  EXPECT_EQ(low->unitLevel, 2) << "the bubble's tap raised it";

  // Every house at its last level: one cycle passes and one tap takes every payout.
  for (Tribute* t : {castle, high, low}) {
    t->unitLevel = t->maxLevel;
    t->Collect(true);
  }
  // The hour of the cycle passes while the game is away; the clock's answer brings it back.
  UnixTime::instance()->serverTime += 3600;
  UnixTime::OnServerTimeSync().Invoke();
  ASSERT_TRUE(RunUntil([&] { return castle->needCollect && high->needCollect && low->needCollect; }, 5))
      << "one cycle";
  ASSERT_TRUE(BringIntoView(high));
  Shot("tribute_payouts_waiting");
  std::map<int, int> expected;
  for (Tribute* t : {castle, high, low})
    if (BonusItem* b = Payout(t))
      for (const auto& [item, n] : b->sidAndCount) expected[item] += n;
  std::map<int, int> before;
  for (const auto& [item, n] : expected) before[item] = Held(item);
  Tap(VisiblePointOf(high));  // the wall itself, not its bubble
  RunSeconds(2);
  TakeReward();
  TakeLevelUp();
  for (const auto& [item, n] : expected) EXPECT_GE(Held(item), before[item] + n) << "item " << item;
  for (Tribute* t : {castle, high, low}) {
    EXPECT_FALSE(t->needCollect);
    EXPECT_FALSE(Payout(t));
  }
  RunSeconds(2);
  const json::value world = SavedWorld();
  for (Tribute* t : {castle, high, low}) {
    const json::object* r = Record(world, t->replace()->id);
    ASSERT_TRUE(r);
    EXPECT_EQ(eng::json::getInt(*r, "level"), 3);
    EXPECT_EQ(eng::json::getInt(*r, "crafted"), t->crafted) << "the next cycle is saved";
  }
  EXPECT_EQ(StoredCount(SavedUser(), Stock::COINS), Held(Stock::COINS)) << "the stock as saved";
}

}  // namespace
}  // namespace sky::test
