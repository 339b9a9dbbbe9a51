// Modification units and their window: the construction that ends without a collect, the quest
// mark, putting one piece per stage, the reopened window with the complete button, the treasure
// paid once, and restores from good and bad records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app.h"
#include "engine/ui/sprite.h"
#include "kinds_fixture.h"
#include "quests/quest_manager.h"
#include "shop/construct_confirm.h"
#include "stock/stock.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/modification.h"
#include "units/modification_window.h"

namespace sky::test {
namespace {

// UPGRADE is the absolute time at which the construction ends, 0 when none runs. FORMULA becomes
// formulaId, where a saved "1" marks a completed unit.
UnitData ModificationRecord(int id, int level, int upgrade = 0, std::vector<std::string> formula = {}) {
  return UnitData("2900", id, 2, 3, 1, level, upgrade, 0, std::move(formula), 0, "Island1");
}

class ModificationTest : public KindsWindowTest {
 protected:
  // The pictures are indexed by level, from 0 "plot" to 4 "done", and are set before RestoreObject
  // places the unit, so that the first picture shown is already the right one.
  Modification* Statue(const UnitData& r) {
    return static_cast<Modification*>(RestoreObject(r, [](eng::GameObject* go) {
      auto* m = go->AddComponent<Modification>();
      m->stage = {"plot", "base", "body", "head", "done"};
      return static_cast<Unit*>(m);
    }));
  }
  static int Held(int sid) { return Stock::instance()->GetMaterialCount(sid); }
  // False both for a missing mark and for a hidden one; tests that need the difference check
  // material itself.
  static bool MarkShown(Modification* m) { return m->material && m->material->activeSelf(); }
  // The unit is picked before the click, as after a real tap. The window is returned whether or
  // not it opened, so callers check isShown where it matters.
  ModificationWindow* OpenWindow(Modification* m) {
    Pick(m);
    m->Clicked();
    return wm_->GetTyped<ModificationWindow>("ModificationWindow");
  }
};

TEST_F(ModificationTest, TheConstructionEndsWithoutACollectAndShowsTheFirstStagesMarkWhenTheStockHoldsIt) {
  Modification* m = Statue(ModificationRecord(5, 0, kT0 + 3));
  // One construction level plus the three form stages of unit 2900.
  EXPECT_EQ(m->maxLevel, 4);
  EXPECT_NE(m->gameObject()->GetComponentInChildren<ConstructConfirm>(true), nullptr);
  // The start is worked back from the saved end by the configured 60 s, which gives kT0 - 57.
  EXPECT_EQ(m->startTime, kT0 + 3 - 60);
  EXPECT_EQ(m->material, nullptr);
  RunSeconds(3.1);
  EXPECT_EQ(m->unitLevel, 1);
  EXPECT_EQ(m->upgrade, 0);
  EXPECT_EQ(m->gameObject()->GetComponentInChildren<ConstructConfirm>(true), nullptr);
  EXPECT_EQ(SavedRecord(5).level, 1);
  EXPECT_EQ(m->sprite()->sprite, "base");
  ASSERT_NE(m->material, nullptr);
  EXPECT_FALSE(MarkShown(m));  // no item 50 held
  // The mark follows the stock without a restore, and a single piece is enough to show it.
  Stock::instance()->Add(50, 1);
  EXPECT_TRUE(MarkShown(m));
  EXPECT_EQ(QuestManager::instance()->reported.back().event, "upgrade");
}

// Starts at level 1, where item 50 is the piece due; 51 and 70 follow at levels 2 and 3. Each put
// raises the level by one, up to maxLevel 4.
TEST_F(ModificationTest, PutsTakeOnePieceAStageAndTheLastReopensTheWindowReadyToComplete) {
  Modification* m = Statue(ModificationRecord(5, 1));
  Stock::instance()->Add(50, 2);
  Stock::instance()->Add(51, 1);
  ModificationWindow* w = OpenWindow(m);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isShown());
  ASSERT_EQ(w->rows.size(), 3u);
  // The put button shows only while the stock holds the stage's count.
  EXPECT_TRUE(w->rows[0]->replaceButton->activeSelf());
  EXPECT_TRUE(w->rows[1]->replaceButton->activeSelf());
  EXPECT_FALSE(w->rows[2]->replaceButton->activeSelf());
  EXPECT_FALSE(w->enoughToComplete);
  // A material that is not the current stage's is refused and nothing is taken.
  w->rows[1]->RepleceMaterial();
  // Row 1 has its button because 51 is in stock, but at level 1 the unit still waits for 50, so
  // the put changes neither stock nor level.
  EXPECT_EQ(Held(51), 1);
  EXPECT_EQ(m->unitLevel, 1);
  w->rows[0]->RepleceMaterial();
  // Two were held and one is left: a put takes one piece.
  EXPECT_EQ(Held(50), 1);
  EXPECT_EQ(m->unitLevel, 2);
  EXPECT_EQ(SavedRecord(5).level, 2);
  EXPECT_TRUE(w->rows[0]->completeSpriteGo->activeSelf());
  w->rows[1]->RepleceMaterial();
  EXPECT_EQ(m->unitLevel, 3);
  Stock::instance()->Add(70, 1);
  EXPECT_TRUE(MarkShown(m));
  // The last piece goes in through the unit and not through a row, so the test takes the item from
  // the stock itself.
  EXPECT_TRUE(m->AddMaterial("70"));
  Stock::instance()->Take(70, 1);
  EXPECT_EQ(m->unitLevel, m->maxLevel);
  EXPECT_TRUE(m->IsBuilded());
  // The window first closes within a frame and comes back a little later, so both states are
  // checked, on the same window object.
  RunFrames(1);
  EXPECT_TRUE(wm_->openWindows.empty());
  RunSeconds(0.6);
  ASSERT_TRUE(w->isShown());
  EXPECT_TRUE(w->enoughToComplete);
  EXPECT_EQ(w->buttonBackSprite->spriteName(), "GreenBTTNCon");
  EXPECT_TRUE(w->completeButton->activeSelf());
}

// Level 4 with an empty formula means that all pieces are in but the treasure is unpaid, so the
// complete button is ready at once. The "chest" treasure holds 10 coins.
TEST_F(ModificationTest, CompletingPaysTheTreasureOnceAndARestoredCompleteUnitShowsNoMarkOrButton) {
  Modification* m = Statue(ModificationRecord(5, 4));
  const int coins = Held(Stock::COINS);
  ModificationWindow* w = OpenWindow(m);
  ASSERT_TRUE(w->enoughToComplete);
  w->Click();
  EXPECT_EQ(Held(Stock::COINS), coins + 10);
  EXPECT_TRUE(m->isComplete);
  EXPECT_TRUE(wm_->openWindows.empty());
  EXPECT_EQ(SavedRecord(5).formulaId.value_or(std::vector<std::string>{}), std::vector<std::string>{"1"});
  m->Complete();  // a second completion pays nothing
  EXPECT_EQ(Held(Stock::COINS), coins + 10);

  // Copied before the unit is destroyed, and the frame below removes the old object before the
  // same id is placed again.
  const UnitData saved = SavedRecord(5);
  eng::Destroy(m->gameObject());
  RunFrames(1);
  Modification* back = Statue(saved);
  EXPECT_TRUE(back->isComplete);
  // Leaves time for a mark that would come late, so the null check means that none is made.
  RunSeconds(1.1);
  EXPECT_EQ(back->material, nullptr);
  w = OpenWindow(back);
  EXPECT_FALSE(w->completeButton->activeSelf());
}

// At level 2 only the first piece is in and the stock holds neither 51 nor 70, so rows 1 and 2 are
// the missing ones that glow.
TEST_F(ModificationTest, TheInactiveCompleteButtonMakesTheMissingRowsPunchAndCompletesNothing) {
  Modification* m = Statue(ModificationRecord(5, 2));
  ModificationWindow* w = OpenWindow(m);
  w->Click();
  EXPECT_FALSE(m->isComplete);
  EXPECT_TRUE(w->isShown());
  EXPECT_FALSE(w->rows[0]->glow->activeSelf());  // already put
  EXPECT_TRUE(w->rows[1]->glow->activeSelf());
  EXPECT_TRUE(w->rows[2]->glow->activeSelf());
}

TEST_F(ModificationTest, APurchasesRecordIsNoCompletionMark) {
  // A bought unit's record holds ["0"] until its first save.
  Modification* m = Statue(ModificationRecord(5, 1, 0, {"0"}));
  EXPECT_FALSE(m->isComplete);
  // The "0" is dropped on restore, so only "1" counts as completion.
  EXPECT_TRUE(m->formulaId.empty());
  ASSERT_NE(m->material, nullptr);
  ModificationWindow* w = OpenWindow(m);
  EXPECT_TRUE(w->completeButton->activeSelf());
  // The fallback {"x"} is not empty, so the check fails if the saved record has no formula at all.
  EXPECT_TRUE(SavedRecord(5).formulaId.value_or(std::vector<std::string>{"x"}).empty());
}

TEST_F(ModificationTest, BadSavedLevelsAndAMirroredUnit) {
  struct Case {
    int saved, restored;
    std::string picture;
  };
  // Levels are clamped to 0 to maxLevel: 12 becomes 4, -3 becomes 0, and 2 stays. The picture
  // follows the clamped level.
  const Case cases[] = {{12, 4, "done"}, {-3, 0, "plot"}, {2, 2, "body"}};
  // Each case gets a fresh id (11 to 13), so none meets the record saved by another.
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    Modification* m = Statue(ModificationRecord(++id, c.saved));
    EXPECT_EQ(m->unitLevel, c.restored);
    EXPECT_EQ(m->sprite()->sprite, c.picture);
  }
  // A mirrored unit carries a mirrored mark.
  Modification* mirrored = static_cast<Modification*>(RestoreObject(ModificationRecord(20, 1), [](eng::GameObject* go) {
    // The scale is set before the unit is placed, so the mark made during the restore can take its
    // direction from it.
    go->setLocalScale({-1, 1, 1});
    auto* m = go->AddComponent<Modification>();
    m->stage = {"plot", "base"};
    return static_cast<Unit*>(m);
  }));
  ASSERT_NE(mirrored->material, nullptr);
  EXPECT_LT(mirrored->material->localScale().x, 0);
  // A picture index past the pictures shows the first.
  mirrored->ShowStage(7);
  // This unit has only two pictures, so index 7 falls back to index 0.
  EXPECT_EQ(mirrored->sprite()->sprite, "plot");
}

}  // namespace
}  // namespace sky::test
