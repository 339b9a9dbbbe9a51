// Decor tiles keep their drawing order across saves; a knocked-away fake stays gone.
#include <gtest/gtest.h>

#include "input/replace.h"
#include "kinds_fixture.h"
#include "ui/sprite_renderer.h"
#include "units/decor.h"
#include "world/island.h"

namespace sky::test {
namespace {

class DecorTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    LoadIsland();
    Decor::curLayerTile = -32768;
  }
  Decor* Tile(int id, int order) {
    UnitData rec("500", id, 1 + id % 5, 2, 1, 0, 0, 0, {"0"}, order, "Island1");
    return static_cast<Decor*>(RestoreObject(rec, [](eng::GameObject* go) -> Unit* {
      go->AddComponent<Replace>()->isTile = true;
      return go->AddComponent<Decor>();
    }));
  }
};

TEST_F(DecorTest, RestoredTilesRaiseTheCounterToTheHighestSavedOrder) {
  struct Case {
    std::vector<int> orders;
    int counter;
  };
  for (const Case& c : {Case{{5, 12, 0}, 12}, Case{{0, 12, 5}, 12}, Case{{-40, -7}, -7}, Case{{}, -32768}}) {
    Decor::curLayerTile = -32768;
    static int id = 60;
    std::vector<Decor*> tiles;
    for (int o : c.orders) tiles.push_back(Tile(++id, o));
    EXPECT_EQ(Decor::curLayerTile, c.counter);
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(tiles[i]->sprite()->order, c.orders[i]);
  }
}

TEST_F(DecorTest, OnlyABareWallCellRefusesDecor) {
  Decor* d = Tile(70, 0);
  Island* isl = island();
  isl->Node(5, 5)->isWall = true;
  EXPECT_TRUE(d->IsEmptySpace(5, 5));
  isl->Node(5, 5)->obj.emplace_back(d->gameObject());
  EXPECT_FALSE(d->IsEmptySpace(5, 5));
  EXPECT_FALSE(d->IsEmptySpace(6, 6));
}

TEST_F(DecorTest, AKnockedAwayFakeIsRecordedGone) {
  UnitData rec("500", 80, 3, 3, 1, 0, 0, 0, {"0"}, 0, "Island1");
  Fake* f = Restore<Fake>(rec);
  eng::Handle<Fake> h(f);
  f->Clicked();
  EXPECT_TRUE(h);
  f->Kickaway();
  EXPECT_TRUE(RemovalRecorded(80));
  RunSeconds(1);
  EXPECT_FALSE(h);
}

}  // namespace
}  // namespace sky::test
