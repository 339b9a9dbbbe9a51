// The hint arrow over a field (a quest's arrow controller with a count of 2): which plantings move
// it, and where to.
#include <gtest/gtest.h>

#include "farm_fixture.h"
#include "engine/physics/colliders.h"
#include "farming/field_tile.h"
#include "stock/stock.h"
#include "tutorial/arrow_controller.h"
#include "tutorial/tutorial_components.h"
#include "ui/hold_window.h"
#include "ui/lithe_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// Adds what an arrow needs to the farm fixture and a way to ask which unit it marks. The arrow is
// a tip object hung under the marked unit, so a move shows as a change of parent.
class FieldHintArrow : public FarmTest {
 protected:
  // The component types are registered before a test adds an ArrowController or has it create its
  // tip.
  void SetUp() override {
    FarmTest::SetUp();
    eng::RegisterPhysicsComponents();
    RegisterTutorialComponents();
  }
  // Gives null when there is no tip or the tip has no parent, so a lost arrow fails the comparison
  // without a crash.
  static Unit* ArrowedUnit(const ArrowController* ctl) {
    const Tip* tip = ctl->tip.get();
    eng::GameObject* parent = tip ? tip->gameObject()->parent() : nullptr;
    return parent ? parent->GetComponent<Unit>() : nullptr;
  }
};

TEST_F(FieldHintArrow, ACountOfTwoMovesTheArrowOnceWhenTheMarkedFieldIsPlanted) {
  // The values double as indices into the fields vector, 0 and 1.
  enum Who { Marked, Other };
  struct Case {
    const char* what;
    bool othersBusy;               // the other fields grow already
    std::vector<Who> plantings;    // in order
    std::vector<Who> arrowAfter;   // where the arrow stands after each planting
    bool holdDialog;               // the dialog that all such fields are busy
  };
  // In the first row the second planting makes the arrow's new field busy too, yet it stays: the
  // one move is spent. In the second row planting the unmarked field spends it, so planting the
  // marked one later moves nothing.
  const Case cases[] = {
      {"the marked field first: to a free one, then it stays", false, {Marked, Other}, {Other, Other}, false},
      {"another field first uses up the move", false, {Other, Marked}, {Marked, Marked}, false},
      {"every other field busy: to a busy one, with the dialog", true, {Marked}, {Marked}, true},
  };
  LoadIsland();
  // The id runs on over the rows, so no record or position (y is 3 times the id) is used twice.
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetStock(3, 1000);
    SetStock(2, 100);
    std::vector<FieldTile*> fields;
    for (int i = 0; i < 2; ++i) {
      ++id;
      fields.push_back(Restore<FieldTile>(Record("160", id, c.othersBusy && i > 0 ? Now() + 500 : 0,
                                                 c.othersBusy && i > 0 ? std::vector<std::string>{"100"}
                                                                       : std::vector<std::string>{}),
                                          2.f * i, 3.f * id));
    }
    RunSeconds(0.1);
    auto* ctl = fields[Marked]->gameObject()->AddComponent<ArrowController>();
    ctl->Initialize(fields[Marked], "Templates/ArrowUnit", 2);
    ctl->Handle();
    ASSERT_EQ(ArrowedUnit(ctl), fields[Marked]);
    for (std::size_t k = 0; k < c.plantings.size(); ++k) {
      fields[c.plantings[k]]->Action("100");
      RunFrames(1);
      ASSERT_TRUE(fields[c.plantings[k]]->growing());
      Unit* at = ArrowedUnit(ctl);
      // With the other fields busy, just the state of the arrow's unit is checked; arrowAfter is
      // not compared in that row.
      if (c.othersBusy) {
        ASSERT_NE(at, nullptr);
        EXPECT_TRUE(at->IsCantClick()) << "a busy field";
      } else {
        EXPECT_EQ(at, fields[c.arrowAfter[k]]) << "after planting " << k;
      }
      // HasArrow must agree with the tip's parent on both fields, so a move has to clear the old
      // flag as well as set the new one.
      for (FieldTile* f : fields) EXPECT_EQ(f->HasArrow, f == at) << f->gameObject()->name();
    }
    HoldWindow* hold = wm_->holdWindow();
    EXPECT_EQ(hold && hold->gameObject()->activeSelf(), c.holdDialog);
    if (hold && hold->gameObject()->activeSelf()) CloseHold();
    // The controller sits on the marked field's object, so it lets go of the arrow before that
    // object is destroyed. The two frames let the destruction finish, so that these fields are not
    // candidates for the arrow in the next row.
    ctl->UnHandle();
    for (FieldTile* f : fields) eng::Destroy(f->gameObject());
    RunFrames(2);
  }
}

}  // namespace
}  // namespace sky::test
