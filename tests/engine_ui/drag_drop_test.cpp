// Drag-and-drop items: surfaces found by tag, return when dropped on nothing, clones, the
// press-and-hold start and the axis restriction inside a scroll view.
#include "engine/ui/drag_drop.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "tests/engine_ui/ui_fixture.h"

namespace sky::test {
namespace {

using eng::Vec2;
using namespace eng::ui;

class DragDropTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    shelf = AddHit("Shelf", {-200, 0}, {200, 200}, 0)->gameObject();
    shelf->setTag("DropSurface");
    bin = AddHit("Bin", {200, 0}, {200, 200}, 0)->gameObject();
    bin->setTag("DropSurface");
    AddHit("BinLid", {0, 0}, {150, 150}, 1, bin);  // untagged: its parent is the surface
    itemGo = AddHit("Item", {0, 0}, {50, 50}, 5, shelf)->gameObject();
    item = itemGo->AddComponent<DragDropItem>();
    item->onDropped += [this](DragDropItem* i, GameObject* s) {
      droppedItem = i;
      surface = s;
      ++drops;
    };
    RunFrames(1);
  }
  GameObject* shelf = nullptr;
  GameObject* bin = nullptr;
  GameObject* itemGo = nullptr;
  DragDropItem* item = nullptr;
  DragDropItem* droppedItem = nullptr;
  GameObject* surface = nullptr;
  int drops = 0;
};

TEST_F(DragDropTest, ADropOnATaggedSurfaceOrItsChildMovesTheItemThere) {
  DragPath({-200, 0}, {200, 0}, 8, false);
  EXPECT_TRUE(item->isDragging());
  EXPECT_NEAR(Px(itemGo).x, 200, 1);
  Up({200, 0});
  EXPECT_FALSE(item->isDragging());
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(surface, bin);
  EXPECT_EQ(itemGo->parent(), bin);
  EXPECT_NEAR(Px(itemGo).x, 200, 1);
  EXPECT_TRUE(itemGo->GetComponent<WidgetCollider>()->enabled());  // hit again after the drop
}

TEST_F(DragDropTest, ADropOnNothingReturnsTheItem) {
  DragPath({-200, 0}, {0, 500}, 8);
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(surface, nullptr);
  EXPECT_EQ(itemGo->parent(), shelf);
  EXPECT_EQ(itemGo->localPosition(), (eng::Vec3{0, 0, 0}));
}

TEST_F(DragDropTest, CloneOnDragLeavesTheOriginalAndDropsTheClone) {
  item->cloneOnDrag = true;
  DragPath({-200, 0}, {200, 0}, 8, false);
  DragDropItem* clone = item->activeClone();
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->isClone());
  EXPECT_TRUE(clone->isDragging());
  EXPECT_NEAR(Px(clone->gameObject()).x, 200, 1);
  EXPECT_EQ(itemGo->localPosition(), (eng::Vec3{0, 0, 0}));
  Up({200, 0});
  EXPECT_EQ(droppedItem, clone);
  EXPECT_EQ(surface, bin);
  RunFrames(1);
  EXPECT_EQ(item->activeClone(), nullptr);  // the clone is gone
  EXPECT_EQ(itemGo->parent(), shelf);
}

TEST_F(DragDropTest, PressAndHoldStartsOnlyAfterTheDelay) {
  item->restriction = DragDropItem::Restriction::PressAndHold;
  item->pressAndHoldDelay = 0.5f;
  DragPath({-200, 0}, {-150, 0}, 3, false);  // moving at once is no hold
  EXPECT_FALSE(item->isDragging());
  Up({-150, 0});

  Down({-200, 0});
  RunSeconds(0.3);
  EXPECT_FALSE(item->isDragging());
  RunSeconds(0.3);
  EXPECT_TRUE(item->isDragging());
  MoveTo({-196, 0});  // after the hold even a small move drags
  EXPECT_NEAR(Px(itemGo).x, -196, 0.5f);
  Up({200, 0});
  EXPECT_EQ(surface, bin);
}

// An item in a vertical scroll view that may only be dragged sideways.
TEST_F(UiTest, AnAxisRestrictionLeavesTheOtherAxisToTheScrollView) {
  auto* view = AddChild(root->gameObject(), "View");
  auto* p = view->AddComponent<Panel>();
  p->clipping = Clipping::SoftClip;
  p->SetClipRegion(0, 0, 400, 400);
  auto* sv = view->AddComponent<ScrollView>();
  sv->movement = Movement::Vertical;
  sv->smoothDragStart = false;
  sv->dragEffect = DragEffect::None;
  auto* content = Add("Content", {0, 200}, {400, 1000}, 0, view);
  content->setRawPivot(Pivot::Top);
  auto* itemGo = AddHit("Item", {0, -200}, {100, 100}, 1, content->gameObject())->gameObject();
  itemGo->AddComponent<DragScrollView>();
  auto* item = itemGo->AddComponent<DragDropItem>();
  item->restriction = DragDropItem::Restriction::Horizontal;
  RunFrames(1);

  DragPath({0, 0}, {0, 100}, 5);
  EXPECT_FALSE(item->isDragging());
  EXPECT_NEAR(view->localPosition().y, 100, 0.5f);
  EXPECT_EQ(itemGo->localPosition().x, 0);

  DragPath({0, 100}, {100, 100}, 5, false);  // the item is at y 100 now
  EXPECT_TRUE(item->isDragging());
  EXPECT_NEAR(Px(itemGo).x, 100, 0.5f);
  EXPECT_NEAR(view->localPosition().y, 100, 0.5f);  // the view stays put
  Up({100, 100});
}

}  // namespace
}  // namespace sky::test
