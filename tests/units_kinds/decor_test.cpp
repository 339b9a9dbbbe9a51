// Decor tiles keep their drawing order across saves; a knocked-away fake stays gone.
#include <gtest/gtest.h>

#include "events/event_island_manager.h"
#include "input/replace.h"
#include "engine/ui/label.h"
#include "ui/simple_window.h"
#include "ui/window_manager.h"
#include "kinds_fixture.h"
#include "ui/sprite_renderer.h"
#include "units/decor.h"
#include "world/island.h"

namespace sky::test {
namespace {

// Decor::curLayerTile is static and would carry over from test to test, so SetUp puts it back to
// -32768 once the island is loaded. Tile restores decor as ground tiles on that island.
class DecorTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    LoadIsland();
    Decor::curLayerTile = -32768;
  }
  // The column 1 + id % 5 stays between 1 and 5, inside the 10 x 10 grid: id 61 gives 2, id 70
  // gives 1.
  Decor* Tile(int id, int order) {
    UnitData rec("500", id, 1 + id % 5, 2, 1, 0, 0, 0, {"0"}, order, "Island1");
    return static_cast<Decor*>(RestoreObject(rec, [](eng::GameObject* go) -> Unit* {
      // Replace goes on first with isTile set, so RestoreObject finds it, adds no plain one, and
      // the flag is in place before the unit is put on the island.
      go->AddComponent<Replace>()->isTile = true;
      return go->AddComponent<Decor>();
    }));
  }
};

// 5, 12, 0 and 0, 12, 5 both end at 12, which shows that the counter keeps the maximum and not the
// last order restored. Negative orders count too (-40, -7 gives -7), and with no tiles the start
// value stays.
TEST_F(DecorTest, RestoredTilesRaiseTheCounterToTheHighestSavedOrder) {
  struct Case {
    std::vector<int> orders;
    int counter;
  };
  for (const Case& c : {Case{{5, 12, 0}, 12}, Case{{0, 12, 5}, 12}, Case{{-40, -7}, -7}, Case{{}, -32768}}) {
    // Without this reset the 12 of the earlier cases would hide the -7 of the third.
    Decor::curLayerTile = -32768;
    // The id keeps growing over the cases (61 to 68), because earlier tiles are still on the
    // island and RestoreObject keeps a record already stored under an id.
    static int id = 60;
    std::vector<Decor*> tiles;
    for (int o : c.orders) tiles.push_back(Tile(++id, o));
    EXPECT_EQ(Decor::curLayerTile, c.counter);
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(tiles[i]->sprite()->order, c.orders[i]);
  }
}

// IsEmptySpace is true at (5, 5) while the cell is a wall with nothing in obj, and false once an
// object is listed there. At (6, 6), which is not made a wall, it is false.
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
  // The handle turns false when the object is destroyed, so it can be tested after the kick, when
  // f may no longer be used.
  eng::Handle<Fake> h(f);
  f->Clicked();
  EXPECT_TRUE(h);
  f->Kickaway();
  // The removal is recorded at once, while the object itself may take up to a second to go.
  EXPECT_TRUE(RemovalRecorded(80));
  RunSeconds(1);
  EXPECT_FALSE(h);
}

using MessageDecorTest = KindsWindowTest;

TEST_F(MessageDecorTest, TellsWhetherTheEventIslandIsOpen) {
  struct Case {
    const char* name;
    // Both are seconds relative to now, and a negative value flips the side: startAgo -10 starts
    // the event 10 s ahead, endIn -10 ended it 10 s ago.
    int startAgo, endIn;
    const char* title;
    const char* message;
  };
  const Case cases[] = {
      {"open", 10, 10, "flash:1382952380330", "flash:1449506647296"},
      {"not yet", -10, 20, "flash:1382952379893", "flash:1512656532217"},
      {"over", 20, -10, "flash:1382952379893", "flash:1512656532217"},
  };
  eng::GameObject::Create("EventIslandManager")->AddComponent<EventIslandManager>();
  RunFrames(1);  // its first frame reads the built-in dates; each case sets its own
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventIslandManager* events = EventIslandManager::instance();
    ASSERT_TRUE(events);
    const std::int64_t now = UnixTime::instance()->GetNowTime();
    events->data.startEventTime = now - c.startAgo;
    events->data.endEventTime = now + c.endIn;
    UnitData rec(Decor::kMessageDecor, 70, 1, 2, 1, 0, 0, 0, {"0"}, 0, "Island1");
    auto* decor = static_cast<Decor*>(RestoreObject(rec, [](eng::GameObject* go) -> Unit* {
      go->AddComponent<Replace>();
      return go->AddComponent<Decor>();
    }));
    decor->Clicked();
    SimpleWindow* w = wm_->simpleWindow();
    ASSERT_TRUE(w && w->isShown());
    EXPECT_EQ(w->titleLabel->text(), c.title);
    EXPECT_EQ(w->messageLabel->text(), c.message);
    // Each pass reuses id 70 and the same window, so both are cleared and a frame is run before
    // the next case.
    w->CloseWindow();
    eng::Destroy(decor->gameObject());
    RunFrames(1);
  }
}

// No EventIslandManager is created here, so the click has no dates to read and must still open the
// window with the title of a closed event.
TEST_F(MessageDecorTest, SaysTheEventIsOverInAnIslandWithoutTheEventIslandsManager) {
  UnitData rec(Decor::kMessageDecor, 71, 1, 2, 1, 0, 0, 0, {"0"}, 0, "Island1");
  auto* decor = static_cast<Decor*>(RestoreObject(rec, [](eng::GameObject* go) -> Unit* {
    go->AddComponent<Replace>();
    return go->AddComponent<Decor>();
  }));
  decor->Clicked();
  SimpleWindow* w = wm_->simpleWindow();
  ASSERT_TRUE(w && w->isShown());
  EXPECT_EQ(w->titleLabel->text(), "flash:1382952379893");
}

}  // namespace
}  // namespace sky::test
