// The planting window: its seeds by group and level, the tip, a double tap that plants and a drag
// that turns into the seed hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/json.h"
#include "engine/ui/label.h"
#include "farm_fixture.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "farming/field_tile.h"
#include "farming/nectar_pond.h"
#include "ui/sprite_renderer.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "input/hand.h"
#include "quests/unit_window_help.h"
#include "ui/window_manager.h"
#include "units/unit_window_look.h"
#include "engine/ui/widget.h"
#include "engine/device.h"
#include "support/window_layout.h"

namespace sky::test {
namespace {

// These tests open the planting window on a restored unit and act on its seed items as a player
// would, by pressing, double tapping or dragging them. The window works on App's pickedUnit, so
// that has to be set before the unit opens it, and the result is read from the unit, the stock,
// the hand or the window itself. Most use a field with three seeds: "100" and "101" are open and
// "102" is locked until level 5. The last test runs on the same fixture once per screen density.
class PlantingWindowTest : public FarmTest {
 protected:
  // Picks the field first, opens the window and gives it one frame. The result is null if the
  // window manager has no window of this type under that name.
  ProductFieldWindow* Open(FieldTile* field) {
    App::instance()->pickedUnit = field->gameObject();
    field->OpenWindow();
    RunFrames(1);
    return dynamic_cast<ProductFieldWindow*>(wm_->GetWindow("ProductFieldWindow"));
  }
  // The window keeps ownership of the item. Closing it empties prodItems, so look the seed up
  // again after each opening instead of keeping the pointer. An unknown seed gives null, which the
  // callers don't check.
  PlantItem* ItemOf(ProductFieldWindow* w, const std::string& seed) {
    for (auto& h : w->prodItems)
      if (h && h->fId == seed) return h.get();
    return nullptr;
  }
};

TEST_F(PlantingWindowTest, ListsTheVisibleSeedsOfEveryGroupLockedBelowTheirLevel) {
  LoadIsland();
  FieldTile* field = Restore<FieldTile>(Record("160", 1));
  ProductFieldWindow* w = Open(field);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->gameObject()->activeSelf());
  EXPECT_EQ(w->buildingTitle->text(), "Field");
  ASSERT_EQ(w->prodItems.size(), 3u);
  // The order counts as well as the lock: the items are compared by position.
  const std::pair<const char*, bool> expected[] = {{"100", false}, {"101", false}, {"102", true}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(w->prodItems[i]->fId, expected[i].first);
    EXPECT_EQ(w->prodItems[i]->isLock, expected[i].second);
  }
  EXPECT_EQ(ItemOf(w, "102")->unlockLevel, 5);
  EXPECT_EQ(wm_->openWindows.size(), 1u);
  w->CloseWindow();
  EXPECT_TRUE(wm_->openWindows.empty());
  EXPECT_TRUE(w->prodItems.empty()) << "the seeds go with the window";
}

TEST_F(PlantingWindowTest, TheTipShowsTheTimeAndEachPriceItemRedWhenShort) {
  LoadIsland();
  FieldTile* field = Restore<FieldTile>(Record("160", 1));
  ProductFieldWindow* w = Open(field);
  // Wheat costs 10 of item 3 and 1 of item 2. With 20 and 0 in stock the first price is covered
  // and keeps the brown colour, while the second is short and turns red.
  SetStock(3, 20);
  SetStock(2, 0);
  auto lines = [w] {
    std::vector<std::string> texts;
    // Children without a label are passed over, so the list holds just the texts, each with its
    // colour code in front.
    for (eng::GameObject* el : w->recipeTipGrid->children())
      if (auto* l = el->GetComponentInChildren<eng::ui::Label>()) texts.push_back(l->text());
    return texts;
  };
  w->ShowTip("100", ItemOf(w, "100"), 0);
  RunFrames(1);
  EXPECT_EQ(w->recipeTipTitle->text(), "Wheat");
  EXPECT_EQ(lines(), (std::vector<std::string>{"[5F3704FF]10", "[BB1300FF]1"}));  // in the price's order
  EXPECT_FLOAT_EQ(w->recipeTipBack->height(), 120);  // one line of two
  w->ShowTip("102", ItemOf(w, "102"), 5);
  RunFrames(1);
  EXPECT_TRUE(lines().empty()) << "a locked seed lists no price";
  EXPECT_NE(w->recipeTipNotification->text(), "");
  // Without a price line the tip is 100 high; the single line above made it 120.
  EXPECT_FLOAT_EQ(w->recipeTipBack->height(), 100);
}

TEST_F(PlantingWindowTest, ADoubleTapPlantsThePickedFieldAndClosesTheWindow) {
  LoadIsland();
  FieldTile* field = Restore<FieldTile>(Record("160", 1));
  ProductFieldWindow* w = Open(field);
  // Exactly the price of one wheat, so a planting leaves item 3 at zero.
  SetStock(3, 10);
  SetStock(2, 1);
  // The locked seed has to be tried first: a successful planting closes the window and the items
  // go with it.
  ItemOf(w, "102")->OnDoubleClick();
  EXPECT_TRUE(field->empty()) << "a locked seed is never planted";
  ItemOf(w, "100")->OnDoubleClick();
  EXPECT_TRUE(field->growing());
  EXPECT_EQ(Held(3), 0);
  EXPECT_FALSE(w->gameObject()->activeSelf());
}

TEST_F(PlantingWindowTest, DraggingASeedClosesTheWindowAndPutsTheSeedHandOnTheField) {
  LoadIsland();
  FieldTile* field = Restore<FieldTile>(Record("160", 1));
  ProductFieldWindow* w = Open(field);
  // Enough for three sowings at 10 and 1 each, so a field that stays empty is not explained by a
  // lack of stock.
  SetStock(3, 30);
  SetStock(2, 3);
  ItemOf(w, "100")->StartDragging();
  EXPECT_FALSE(w->gameObject()->activeSelf());
  Hand* hand = Hand::instance();
  EXPECT_EQ(hand->calledUnit.get(), field->gameObject());
  EXPECT_EQ(hand->fId, "100");
  EXPECT_TRUE(hand->isMoving) << "the seed hand follows the finger at once";
  EXPECT_TRUE(field->empty()) << "the field is sown when the hand passes it";
}

TEST_F(PlantingWindowTest, APressedSeedPointsTheArrowAtTheUnitAndSizesItsTipByThePrice) {
  LoadIsland();
  FieldTile* field = Restore<FieldTile>(Record("160", 1));
  ProductFieldWindow* w = Open(field);
  ASSERT_NE(w->recipeTipBack, nullptr);
  ASSERT_TRUE(w->arrow);
  struct Case {
    const char* seed;
    int level;
    float height, y;
  };
  // Two price items make one line of the tip; a locked seed shows no price.
  const Case cases[] = {{"100", 0, 120, -25}, {"102", 5, 100, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    w->ShowTip(c.seed, ItemOf(w, c.seed), c.level);
    EXPECT_EQ(w->recipeTipBack->width(), 180);
    EXPECT_EQ(w->recipeTipBack->height(), c.height);
    EXPECT_EQ(w->recipeTipBack->gameObject()->localPosition().y, c.y);
    EXPECT_TRUE(w->arrow->activeSelf());
    RunFrames(2);
    w->HideTip();
    EXPECT_FALSE(w->arrow->activeSelf());
  }
  // Two items share a line and the count is rounded up, so 3 items need 2 lines.
  EXPECT_EQ(ProductFieldWindow::TipLines(3), 2) << "three items take two lines";
}

TEST_F(PlantingWindowTest, AShortRowIsCentredAndCannotBeScrolled) {
  LoadIsland();
  FieldTile* field = Restore<FieldTile>(Record("160", 1));
  // The window is fetched before it is opened, because the scroll view and its bar must be in
  // place when Open fills the row.
  auto* w = dynamic_cast<ProductFieldWindow*>(wm_->GetWindow("ProductFieldWindow"));
  auto* list = eng::GameObject::Create("List", w->gameObject());
  auto* barGo = eng::GameObject::Create("Bar", w->gameObject());
  auto* bar = barGo->AddComponent<eng::ui::ScrollBar>();
  auto* sv = list->AddComponent<eng::ui::ScrollView>();
  sv->horizontalScrollBar = bar;
  w->scrollView = sv;
  Open(field);
  ASSERT_EQ(w->itemsCount, 3);
  // Scrolling is still on right after opening. The row is centred and locked in the frames that
  // follow, so checking for the locked state here would be too early.
  EXPECT_TRUE(sv->enabled());
  RunSeconds(0.2);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  EXPECT_FALSE(sv->enabled()) << "three seeds fit: the row does not scroll";
}

TEST_F(PlantingWindowTest, TheTipTurnsToTheOtherSideOfTheSeedAtAScreenEdge) {
  struct Case {
    eng::Rect rect;
    int sides;
  };
  // The result adds one bit per crossed edge: 1 for y below 0, 2 for x below 0, 4 past the height
  // and 8 past the width. So x 650 plus 100 is 750, beyond 720, and gives 8; a corner at -5, -5
  // gives 1 + 2 = 3.
  const Case cases[] = {{{10, 10, 100, 100}, 0}, {{-5, 10, 100, 100}, 2}, {{650, 10, 100, 100}, 8},
                        {{10, -1, 100, 100}, 1}, {{10, 1200, 100, 100}, 4}, {{-5, -5, 100, 100}, 3}};
  for (const Case& c : cases) EXPECT_EQ(ProductFieldWindow::RectangleOut(c.rect, 720, 1280), c.sides);
  // Angles are in degrees from the positive x axis, growing towards positive y.
  EXPECT_NEAR(ProductFieldWindow::GetAngle({0, 0, 0}, {1, 0, 0}), 0, 1e-4);
  EXPECT_NEAR(ProductFieldWindow::GetAngle({0, 0, 0}, {0, 1, 0}), 90, 1e-4);
}

TEST_F(PlantingWindowTest, ANonFieldUnitIsOutlinedWhileASeedIsNearAndAFieldIsNot) {
  LoadIsland();
  UnitData record = Record("170", 2);
  // The pond has to be built, or it would not offer its seeds.
  record.level = 1;
  NectarPond* pond = Restore<NectarPond>(record, 2, 0);
  SpriteRenderer* look = pond->sprite();
  // A marker value that shows whether the unit's own material is put back, not merely that the
  // outline is gone.
  look->material = "own";
  App::instance()->pickedUnit = pond->gameObject();
  pond->OpenWindow();
  RunFrames(1);
  auto* w = dynamic_cast<ProductFieldWindow*>(wm_->GetWindow("ProductFieldWindow"));
  ASSERT_TRUE(w->gameObject()->activeSelf());
  w->outlineMat = "outline";
  w->StartJumpAndShine();
  EXPECT_EQ(look->material, "outline");
  w->StopJumpAndShine();
  EXPECT_EQ(look->material, "own");
  w->CloseWindow();

  FieldTile* field = Restore<FieldTile>(Record("160", 1));
  field->sprite()->material = "own";
  Open(field)->StartJumpAndShine();
  EXPECT_EQ(field->sprite()->material, "own");
}

TEST_F(PlantingWindowTest, TheSeedsComeInOneAfterAnother) {
  LoadIsland();
  ProductFieldWindow* w = Open(Restore<FieldTile>(Record("160", 1)));
  auto alpha = [w](std::size_t i) { return w->prodItems[i]->gameObject()->GetComponent<eng::ui::Widget>()->alpha(); };
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(alpha(i), 0) << i;
  // A quarter of a second falls inside the staggered entry: the first seed has begun to fade in
  // and the third has not.
  RunSeconds(0.25);
  EXPECT_GT(alpha(0), 0);
  EXPECT_FLOAT_EQ(alpha(2), 0);
  RunSeconds(1);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(alpha(i), 1) << i;
}

TEST_F(PlantingWindowTest, ADragAcrossTheBackgroundClosesTheWindowButNotDuringTheTutorial) {
  struct Case {
    const char* name;
    int tutorialPhase;
    float dragPixels;  // downward, on a screen of 1280
    bool closes;
  };
  // The closing distance lies somewhere between 60 and 200 pixels on this screen. A running
  // tutorial blocks the close even at 400, and phase -1 means that none runs.
  const Case cases[] = {
      {"a long drag", -1, 200, true},
      {"a short drag", -1, 60, false},
      {"the tutorial runs", 3, 400, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    uc_->tutorialPhase = c.tutorialPhase;
    ProductFieldWindow* w = Open(Restore<FieldTile>(Record("160", 1)));
    ASSERT_TRUE(w->isShown());
    auto* drag = w->background->GetComponent<DragToClose>();
    ASSERT_NE(drag, nullptr);
    drag->OnDragStart();
    // The drag arrives in four parts, so the window must add them up: the long drag comes as 50
    // pixels a time, and one such step is shorter than the 60 that leave the window open.
    for (int i = 0; i < 4; ++i) drag->OnDrag({0, c.dragPixels / 4});  // the toolkit's drags come in pixels
    EXPECT_EQ(!w->isShown(), c.closes);
    // The phase is put back before closing, so the tutorial case leaves nothing behind.
    uc_->tutorialPhase = -1;
    w->CloseWindow();
  }
}

// Both layouts of the planting window (the enlarged one is the default device's) lie on its panel.
// A planting mission's help lights the seed that yields its target (by the target's first output);
// seeds whose output is "2" are told apart by their own id.
TEST_F(PlantingWindowTest, AQuestsHelpLightsTheSeedThatYieldsTheTarget) {
  const struct Case {
    const char* name;
    const char* target;
    bool outputTwo;  // wheat and carrot both yield item 2
    const char* lit;
  } cases[] = {
      {"the seed itself", "100", false, "100"},
      {"a seed's first output: the first seed that yields it", "101", false, "100"},
      {"a crop", "12", false, "102"},
      {"output 2: the seed by its own id", "102", true, "102"},
      {"nothing yields it", "90", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadIsland();
    // The storage is changed before the help and the window are set up. With both seeds yielding
    // "2", a match by output could not tell them apart, and "100" comes first in the list; only
    // the seed's own id leads to "102".
    if (c.outputTwo) {
      boost::json::object& storage = App::GetJsonData("storage")->as_object();
      for (const char* seed : {"100", "102"}) storage[seed].as_object()["outs"] = boost::json::object{{"2", "1"}};
    }
    UnitWindowHelp::Instance()->loadWindows();
    // The help gets its target before the window opens, and the seeds are checked right after
    // opening. The target goes in as a JSON number, for example {"target": [12]}, although seed
    // ids are strings.
    UnitWindowHelp::WindowHelpSub(*eng::json::parse(std::string(R"({"target": [)") + c.target + "]}"),
                                  UnitWindowHelp::WindowType::ProductionFieldWindow);
    ProductFieldWindow* w = Open(Restore<FieldTile>(Record("160", 1)));
    ASSERT_NE(w, nullptr);
    // The ids of all lit seeds are joined, so a second lit seed would make "100102" and fail the
    // comparison.
    std::string lit;
    for (const auto& item : w->prodItems)
      if (item && item->shine && item->shine->activeSelf()) lit += item->fId;
    EXPECT_EQ(lit, c.lit);
    w->CloseWindow();
  }
}

class PlantingWindowLayout : public PlantingWindowTest, public ::testing::WithParamInterface<float> {};

TEST_P(PlantingWindowLayout, EverySeedAndLabelLiesOnThePanel) {
  // The density is set before the island loads, so that everything built afterwards uses the
  // layout under test.
  eng::Device::SetDpi(GetParam());
  LoadIsland();
  ASSERT_EQ(App::isNeedScaleElements(), GetParam() > 200);
  FieldTile* field = Restore<FieldTile>(Record("160", 1));
  ProductFieldWindow* w = Open(field);
  ASSERT_NE(w, nullptr);
  // Gives the seeds time to come in before their places are measured.
  RunSeconds(1);
  ASSERT_EQ(w->prodItems.size(), 3u);
  // The named widgets are exempt, since they may reach beyond the panel.
  EXPECT_THAT(WidgetsOutside(w->gameObject(), w->gameObject()->Find("Background"), {"Blocker", "Arrow", "Tip"}),
              ::testing::IsEmpty());
}

// One density on each side of the limit of 200: 160 keeps the normal layout and 320 switches to
// the enlarged one.
INSTANTIATE_TEST_SUITE_P(NormalAndEnlarged, PlantingWindowLayout, ::testing::Values(160.f, 320.f));

}  // namespace
}  // namespace sky::test
