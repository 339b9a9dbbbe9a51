// Changeable units and their window: the state a record restores (also from bad values), the
// construction levels, the forms and their flags, the product bonus and its bubble, the window's
// rows and its one-gem finish, and the save after each step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app.h"
#include "engine/physics/colliders.h"
#include "engine/ui/widget.h"
#include "input/replace.h"
#include "kinds_fixture.h"
#include "quests/quest_manager.h"
#include "shop/action_universal_window.h"
#include "shop/construct_confirm.h"
#include "stock/bonus_item.h"
#include "stock/stock.h"
#include "ui/sprite_renderer.h"
#include "ui/window_manager.h"
#include "units/changeable.h"
#include "units/changeable_window.h"

namespace sky::test {
namespace {

// Restores changeable units from records and takes them through construction, forms, product
// cycles and the window, checking picture, flags and save along the way. Fountain builds the unit
// and lets a saved cycle resume before the test looks at it. Levels 0 and 1 are construction; from
// level 2 on the unit shows a form, whose number is the level minus 2. In the flags, a 1 at a
// form's position marks it as opened. upgrade and crafted hold the time at which a construction or
// a product ends, not when it began.
UnitData ChangeableRecord(int id, int level, int upgrade, int crafted, std::vector<std::string> formula) {
  return UnitData("2850", id, 2, 3, 1, level, upgrade, crafted, std::move(formula), 0, "Island1");
}

Unit* AddFountain(eng::GameObject* go, bool bonus) {
  auto* c = go->AddComponent<Changeable>();
  c->productBonus = bonus;
  // The level is the index into this list: level 1 shows build_1, level 2 stone and level 3
  // marble.
  c->stage = {"build_0", "build_1", "stone", "marble", "golden", "plain"};
  return c;
}

class ChangeableTest : public KindsWindowTest {
 protected:
  Changeable* Fountain(const UnitData& r, bool bonus = true) {
    // The two lambdas have different types, and the unary plus turns both into the same plain
    // function pointer so that the conditional can choose between them. Such a pointer cannot
    // carry a capture, hence one lambda for each value of bonus.
    auto* c = static_cast<Changeable*>(RestoreObject(
        r, bonus ? +[](eng::GameObject* go) { return AddFountain(go, true); }
                 : +[](eng::GameObject* go) { return AddFountain(go, false); }));
    RunSeconds(0.2);  // all units loaded: the saved cycle resumes
    return c;
  }
  static std::string Picture(Unit* u) { return u->sprite()->sprite; }
  // Only direct children are looked at, so a bubble must hang on the unit itself to be counted.
  static int Bubbles(Unit* u) {
    int n = 0;
    for (eng::GameObject* child : u->gameObject()->children()) n += child->GetComponent<BonusItem>() != nullptr;
    return n;
  }
  // Reading also empties the list. A test calls it once to drop earlier reports and again to get
  // those of the step it checks.
  std::vector<std::string> Reports() {
    std::vector<std::string> out;
    for (const auto& r : QuestManager::instance()->reported) out.push_back(r.controller + " " + r.event);
    QuestManager::instance()->reported.clear();
    return out;
  }
};

TEST_F(ChangeableTest, ARecordRestoresItsPhaseAndBadValuesFallBack) {
  struct Case {
    const char* name;
    int level, upgrade, crafted;
    std::vector<std::string> formula;
    int level_after;
    std::string flags, picture;
    bool cantClick, needCollect;
  };
  // Bad values are replaced, not refused: level 9 has no picture and falls back to 2, and the
  // flags "1x" become "100000", keeping the valid first place and filling the rest with 0.
  const Case cases[] = {
      {"new", 0, 0, 0, {"0"}, 0, "000000", "build_0", false, false},
      {"empty list", 0, 0, 0, {}, 0, "000000", "build_0", false, false},
      {"level running", 1, kT0 + 30, 0, {"000000"}, 1, "000000", "build_1", true, false},
      {"product running", 3, 0, kT0 + 50, {"110001"}, 3, "110001", "marble", false, false},
      {"product ended while closed", 2, 0, kT0 - 5, {"100001"}, 2, "100001", "stone", false, true},
      {"level past the last form", 9, 0, 0, {"100000"}, 2, "100000", "stone", false, false},
      {"short flags", 2, 0, 0, {"1x"}, 2, "100000", "stone", false, false},
  };
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Changeable* u = Fountain(ChangeableRecord(++id, c.level, c.upgrade, c.crafted, c.formula));
    EXPECT_EQ(u->openProductLevel, 2);
    EXPECT_EQ(u->unitLevel, c.level_after);
    EXPECT_EQ(u->formulaId.at(0), c.flags);
    EXPECT_EQ(Picture(u), c.picture);
    EXPECT_EQ(u->cantClick, c.cantClick);
    EXPECT_EQ(u->needCollect, c.needCollect);
    EXPECT_EQ(SavedRecord(id).formulaId.value_or(std::vector<std::string>{}).at(0), c.flags);
  }
  // The loop leaves its units in the scene, so the index is the row of the table: 3 is "product
  // running", 4 is "product ended while closed".
  Changeable* running = eng::FindObjectsOfType<Changeable>()[3];
  // Level 3 is form 1, whose product takes 200 s. Counted back from its end at kT0 + 50, it began
  // at kT0 - 150.
  EXPECT_EQ(running->startTime, kT0 + 50 - 200);
  EXPECT_EQ(Bubbles(eng::FindObjectsOfType<Changeable>()[4]), 1);
}

TEST_F(ChangeableTest, TheLastConstructionLevelOpensTheFirstFormAndStartsItsProduct) {
  Changeable* u = Fountain(ChangeableRecord(5, 1, kT0 + 30, 0, {"000000"}));
  EXPECT_TRUE(u->cantClick);
  // This level takes 30 s, so a finish at kT0 + 30 means a start at kT0.
  EXPECT_EQ(u->startTime, kT0);
  SetNow(kT0 + 31);
  RunSeconds(31);
  EXPECT_TRUE(u->needCollect);
  ConstructConfirm* bubble = u->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  ASSERT_NE(bubble, nullptr);
  const int exp = Stock::instance()->GetMaterialCount(Stock::EXP);
  // The result is thrown away on purpose: it clears the reports so far, and the later call sees
  // only what the bubble causes.
  Reports();
  bubble->MouseUp();
  EXPECT_EQ(Stock::instance()->GetMaterialCount(Stock::EXP), exp + 2);
  EXPECT_EQ(u->unitLevel, 2);
  EXPECT_EQ(Picture(u), "stone");
  EXPECT_EQ(u->formulaId[0], "100001");
  // Form 0's product takes 100 s and starts with the form, so its end is already in the save.
  EXPECT_EQ(SavedRecord(5).crafted, Unit::Now() + 100);
  const auto reports = Reports();
  EXPECT_EQ(reports, (std::vector<std::string>{"changeable reward", "changeable finish"}));
}

TEST_F(ChangeableTest, TheProductsBubblePaysItsRollAndStartsTheProductAgain) {
  Changeable* u = Fountain(ChangeableRecord(5, 2, 0, kT0 + 1, {"100001"}));
  SetNow(kT0 + 2);
  RunSeconds(1.1);
  ASSERT_TRUE(u->needCollect);
  ASSERT_EQ(Bubbles(u), 1);
  u->Product();  // a product that ends again while its bubble shows adds none
  EXPECT_EQ(Bubbles(u), 1);
  Reports();
  u->Clicked();
  // The new product's end is counted from the tap, so the time is read before another frame runs.
  const int collectedAt = Unit::Now();
  RunFrames(1);
  EXPECT_EQ(Stock::instance()->GetMaterialCount(51), 1);
  EXPECT_FALSE(u->needCollect);
  EXPECT_EQ(Bubbles(u), 0);
  EXPECT_EQ(Reports(), std::vector<std::string>{"changeable finish"});
  EXPECT_EQ(SavedRecord(5).crafted, collectedAt + 100);
}

TEST_F(ChangeableTest, PickingAFormChangesTheLookAndRestartsTheProductOnlyForAnotherForm) {
  Changeable* u = Fountain(ChangeableRecord(5, 2, 0, kT0 + 80, {"110001"}));
  u->ChangeView(0);  // the one shown: nothing restarts
  EXPECT_EQ(u->crafted, kT0 + 80);
  u->ChangeView(1);
  EXPECT_EQ(Picture(u), "marble");
  EXPECT_EQ(SavedRecord(5).level, 3);
  // Another form starts its product from the beginning: form 1 needs 200 s, and the old end at kT0
  // + 80 is not carried over.
  EXPECT_EQ(SavedRecord(5).crafted, kT0 + 200);
  u->ChangeView(7);  // no such form: logged, nothing changes
  EXPECT_EQ(u->unitLevel, 3);
  Changeable* still = Fountain(ChangeableRecord(6, 2, 0, 0, {"110000"}), false);
  still->ChangeView(1);
  EXPECT_EQ(Picture(still), "marble");
  EXPECT_EQ(SavedRecord(6).level, 3);
  // Without the product bonus the form is still changed and saved, but no product starts and
  // crafted stays 0.
  EXPECT_EQ(SavedRecord(6).crafted, 0);
}

TEST_F(ChangeableTest, TheWindowListsReleasedFormsAndALockedOneIsOpenedByPaying) {
  Changeable* u = Fountain(ChangeableRecord(5, 2, 0, 0, {"100000"}), false);
  Pick(u);
  u->OpenWindow();
  auto* w = wm_->GetTyped<ChangeableWindow>("ChangeableWindow");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isShown());
  // Golden belongs to an update not released on Android, Plain to none.
  ASSERT_EQ(w->rows.size(), 2u);
  // Rows follow the form numbers: the flags "100000" open form 0 and leave form 1 locked.
  EXPECT_FALSE(w->rows[0]->isLocked);
  EXPECT_TRUE(w->rows[1]->isLocked);
  // This is the layout with no product running: the grid at y = 95 and the switch objects off.
  // With a product running, the next test expects y = -200.
  EXPECT_EQ(w->grid->localPosition(), (eng::Vec3{1, 95, 1}));
  for (auto& o : w->switchObjects) EXPECT_FALSE(o->activeSelf());
  // The locked row opens the materials window with form 1's needs.
  w->rows[1]->ChangeSprite();
  auto* action = wm_->GetTyped<ActionUniversalWindow>("ActionUniversalWindow");
  ASSERT_TRUE(action->isShown());
  // The string carries the form's number through the materials window; Action takes the same
  // string to open that form.
  EXPECT_EQ(action->paramsString, "1");
  EXPECT_EQ(action->need, (std::map<int, int>{{51, 2}}));
  wm_->CloseAllWindows();
  // Called directly in place of a payment. It sets form 1's flag and also switches the unit to
  // that form, so the picture changes without a separate ChangeView.
  u->Action("1");
  EXPECT_EQ(u->formulaId[0], "110000");
  EXPECT_EQ(Picture(u), "marble");
  EXPECT_EQ(SavedRecord(5).formulaId.value_or(std::vector<std::string>{}).at(0), "110000");
  // Nothing opens over another window.
  wm_->GetWindow("SimpleWindow")->gameObject()->SetActive(true);
  u->OpenWindow();
  EXPECT_FALSE(w->isShown());
}

TEST_F(ChangeableTest, TheFinishButtonCostsOneGemAndIsInertWithoutGems) {
  Changeable* u = Fountain(ChangeableRecord(5, 2, 0, kT0 + 5000, {"100001"}));
  Stock::instance()->SetStockValue(Stock::GEMS, 0);
  Pick(u);
  u->OpenWindow();
  auto* w = wm_->GetTyped<ChangeableWindow>("ChangeableWindow");
  ASSERT_TRUE(w->isShown());
  EXPECT_EQ(w->grid->localPosition(), (eng::Vec3{1, -200, 1}));
  EXPECT_FALSE(w->clickButton->GetComponent<eng::ui::WidgetCollider>()->enabled());
  // The button's collider is off, so Click is called directly to show that it refuses by itself
  // when there are no gems.
  w->Click();
  EXPECT_FALSE(u->needCollect);
  wm_->CloseAllWindows();
  Stock::instance()->Add(Stock::GEMS, 3);
  // The gems came while the window was closed; opening it again enables the button.
  u->OpenWindow();
  const int now = Unit::Now();
  EXPECT_TRUE(w->clickButton->GetComponent<eng::ui::WidgetCollider>()->enabled());
  w->Click();
  EXPECT_EQ(Stock::instance()->GetMaterialCount(Stock::GEMS), 2);
  EXPECT_FALSE(w->isShown());
  // Paying moves the saved end from kT0 + 5000 to the present. The product itself ends in the
  // following frames, so needCollect is read only after two of them.
  EXPECT_EQ(SavedRecord(5).crafted, now);
  RunFrames(2);
  EXPECT_TRUE(u->needCollect);
}

TEST_F(ChangeableTest, TheWindowsTimerShowsAtLeastASecondAfterAResyncAndClosesAtZero) {
  Changeable* u = Fountain(ChangeableRecord(5, 2, 0, kT0 + 3, {"100001"}));
  Pick(u);
  u->OpenWindow();
  auto* w = wm_->GetTyped<ChangeableWindow>("ChangeableWindow");
  SetNow(kT0 + 10);
  w->RefreshTime();
  // The clock is 7 s past the end at kT0 + 3, which would give -7. The window shows 1 instead, so
  // the countdown can still reach zero and close it.
  EXPECT_EQ(w->leftTime, 1);
  RunSeconds(1.5);
  EXPECT_FALSE(w->isShown());
}

}  // namespace
}  // namespace sky::test
