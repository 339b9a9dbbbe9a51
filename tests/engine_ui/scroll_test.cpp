// Scroll views: drag, momentum, spring back, restriction, reset, bounds, scroll bars, springs and
// centring on a child.
#include <cmath>
#include <map>

#include "engine/ui/grid.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/wrap_content.h"
#include "tests/engine_ui/ui_fixture.h"

namespace sky::test {
namespace {

using eng::Vec2;
using namespace eng::ui;

// A vertical view 200x200 at the centre over content 200x600 whose top meets the view's top.
class ScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    view = AddChild(root->gameObject(), "View");
    panel = view->AddComponent<Panel>();
    panel->clipping = Clipping::SoftClip;
    panel->SetClipRegion(0, 0, 200, 200);
    scroll = view->AddComponent<ScrollView>();
    scroll->movement = Movement::Vertical;
    scroll->smoothDragStart = false;
    // With the pivot set to Top below, this position is the content's top edge, so it hangs from y
    // = 100 down to -500.
    content = AddHit("Content", {0, 100}, {200, 600}, 0, view);
    content->setRawPivot(Pivot::Top);
    // The pointer hits the content and not the view, so the content needs this component for its
    // drags to move the view.
    content->gameObject()->AddComponent<DragScrollView>();
    // Lets the components start before a test touches them.
    RunFrames(1);
  }
  // How far the view has scrolled: 0 with the top of the content in view, 400 (600 of content less
  // 200 of view) with the bottom.
  float y() const { return view->localPosition().y; }
  // The clip must stay put on the screen however the content moves.
  void ExpectClipInPlace() const {
    // Scrolling moves the view's own object, and the clip offset moves the opposite way by the
    // same amount. At y = 200 the offset must be -200, or the visible window would travel with the
    // content.
    EXPECT_NEAR(view->localPosition().x + panel->clipOffset.x, 0, 0.01f);
    EXPECT_NEAR(view->localPosition().y + panel->clipOffset.y, 0, 0.01f);
  }

  GameObject* view = nullptr;
  Panel* panel = nullptr;
  ScrollView* scroll = nullptr;
  Widget* content = nullptr;
};

TEST_F(ScrollTest, BoundsAreTheContentInTheViewsSpace) {
  Rect b = scroll->bounds();
  EXPECT_FLOAT_EQ(b.x, -100);
  // The rectangle starts at its lower edge: 100 - 600 = -500.
  EXPECT_FLOAT_EQ(b.y, -500);
  EXPECT_FLOAT_EQ(b.width, 200);
  EXPECT_FLOAT_EQ(b.height, 600);
}

TEST_F(ScrollTest, DraggingMovesTheContentAlongItsAxisOnly) {
  // The last argument leaves the pointer down, so the drag is still going on for the isDragging
  // check and needs the Up at the end.
  DragPath({0, 0}, {40, 100}, 5, false);
  EXPECT_NEAR(view->localPosition().x, 0, 0.001f);
  EXPECT_GT(y(), 80);  // the first pixels go to the drag threshold
  EXPECT_LE(y(), 100.01f);
  ExpectClipInPlace();
  EXPECT_TRUE(scroll->isDragging());
  Up({40, 100});
}

TEST_F(ScrollTest, MomentumCarriesTheContentOnAfterReleaseAndDiesDown) {
  scroll->dragEffect = DragEffect::Momentum;
  DragPath({0, -50}, {0, 50}, 5);
  float atRelease = y();
  RunFrames(10);
  float later = y();
  EXPECT_GT(later, atRelease + 5);
  RunSeconds(3);
  float end = y();
  RunFrames(10);
  EXPECT_NEAR(y(), end, 0.01f);  // stopped
  EXPECT_LE(end, 400.01f);       // never past the bottom of the content
  ExpectClipInPlace();
}

TEST_F(ScrollTest, WithoutDragEffectTheContentStopsAtRelease) {
  scroll->dragEffect = DragEffect::None;
  DragPath({0, -50}, {0, 50}, 5);
  float atRelease = y();
  RunFrames(30);
  // Compared exactly: without an effect the view must not drift even slightly in 30 frames.
  EXPECT_FLOAT_EQ(y(), atRelease);
}

TEST_F(ScrollTest, SpringPullsContentDraggedPastTheEdgeBack) {
  scroll->dragEffect = DragEffect::MomentumAndSpring;
  int stopped = 0;
  scroll->onStoppedMoving += [&] { ++stopped; };
  DragPath({0, 0}, {0, -120}, 6);  // pulls the top of the content down into the view
  // The bound is loose because the drag threshold takes the first part of the 120.
  EXPECT_LT(y(), -50);
  RunSeconds(2);
  EXPECT_NEAR(y(), 0, 0.5f);
  // The drag and the spring back count as one movement, with a single notice at its end.
  EXPECT_EQ(stopped, 1);
  ExpectClipInPlace();
}

TEST_F(ScrollTest, RestrictionWithoutSpringKeepsContentInsideWhileDragging) {
  scroll->dragEffect = DragEffect::Momentum;
  // The pointer stays down, so the check shows that the limit holds during the drag and is not a
  // correction made on release.
  DragPath({0, 0}, {0, -120}, 6, false);
  EXPECT_NEAR(y(), 0, 0.01f);
  Up({0, -120});
}

TEST_F(ScrollTest, ResetPositionAndDragAmount) {
  scroll->SetDragAmount(0, 1, false);  // the bottom of the content in view
  EXPECT_NEAR(y(), 400, 0.01f);
  ExpectClipInPlace();
  // The amount is a share of the 400 that can be scrolled, from the top at 0 to the bottom at 1,
  // so 0.5 gives 200.
  scroll->SetDragAmount(0, 0.5f, false);
  EXPECT_NEAR(y(), 200, 0.01f);
  scroll->ResetPosition();
  EXPECT_NEAR(y(), 0, 0.01f);
  ExpectClipInPlace();
}

TEST_F(ScrollTest, ScrollBarFollowsTheContentAndMovesIt) {
  auto* barBg = Add("BarBg", {120, 0}, {10, 200});
  // The starting size does not matter, since the bar sets the thumb's height: a third of 200.
  auto* thumb = Add("Thumb", {0, 0}, {10, 10}, 1, barBg->gameObject());
  auto* bar = barBg->gameObject()->AddComponent<ScrollBar>();
  bar->backgroundWidget = barBg;
  bar->foregroundWidget = thumb;
  bar->fillDirection = FillDirectionBar::TopToBottom;
  scroll->verticalScrollBar = bar;
  // The bar was attached after the first frame and no frame runs here, so this call gives it its
  // values.
  scroll->UpdateScrollbars();
  EXPECT_NEAR(bar->value(), 0, 1e-4f);
  // The size is the visible share of the content, 200 of 600.
  EXPECT_NEAR(bar->barSize(), 200.0f / 600.0f, 1e-4f);
  EXPECT_NEAR(thumb->height(), 200.0f / 3, 0.01f);

  scroll->SetDragAmount(0, 1, true);
  EXPECT_NEAR(bar->value(), 1, 1e-4f);

  // The link works both ways: setting the bar moves the view at once, to half of 400.
  bar->setValue(0.5f);
  EXPECT_NEAR(y(), 200, 0.01f);
  ExpectClipInPlace();
}

TEST_F(ScrollTest, SpringPanelReachesItsTargetOnceAndKeepsTheClip) {
  int finished = 0;
  SpringPanel* sp = SpringPanel::Begin(view, {0, 150, 0}, 10);
  // Added after Begin but before any frame runs, so the finish cannot be missed.
  sp->onFinished += [&] { ++finished; };
  RunSeconds(2);
  // An exact match: the spring ends on its target and not just near it. It then switches itself
  // off and so reports the finish once.
  EXPECT_FLOAT_EQ(y(), 150);
  EXPECT_FALSE(sp->enabled());
  EXPECT_EQ(finished, 1);
  ExpectClipInPlace();
}

TEST_F(ScrollTest, PressNotificationIsRaised) {
  std::vector<bool> presses;
  scroll->onPressed += [&](bool p) { presses.push_back(p); };
  Tap({0, 0});
  EXPECT_EQ(presses, (std::vector<bool>{true, false}));
}

// A horizontal view of 300 with five items 100 apart in a grid; the centring component on the grid.
class CenterTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    view = AddChild(root->gameObject(), "View");
    auto* p = view->AddComponent<Panel>();
    p->clipping = Clipping::SoftClip;
    // 300 wide, so three of the five items fit at a time.
    p->SetClipRegion(0, 0, 300, 100);
    scroll = view->AddComponent<ScrollView>();
    scroll->movement = Movement::Horizontal;
    scroll->smoothDragStart = false;
    auto* gridGo = AddChild(view, "Grid");
    auto* grid = gridGo->AddComponent<Grid>();
    grid->cellWidth = 100;
    grid->pivot = Pivot::Left;
    for (int i = 0; i < 5; ++i) {
      auto* item = AddHit("Item" + std::to_string(i), {0, 0}, {90, 90}, 1, gridGo);
      item->gameObject()->AddComponent<DragScrollView>();
    }
    center = gridGo->AddComponent<CenterOnChild>();
    // The handler can be given null, which is recorded as "-".
    center->onCenter += [this](GameObject* g) { centred.push_back(g ? g->name() : "-"); };
    center->onFinished += [this] { ++finished; };
    // The handlers are already in place, so the centring done at start is recorded too.
    RunFrames(1);
  }
  // The view is centred on the origin, so a centred item reads 0 here.
  float ItemScreenX(const std::string& name) const { return Find(name)->position().x; }

  GameObject* view = nullptr;
  ScrollView* scroll = nullptr;
  CenterOnChild* center = nullptr;
  std::vector<std::string> centred;
  int finished = 0;
};

TEST_F(CenterTest, StartsCentredOnTheNearestChild) {
  // Stops the test here if nothing was recorded, as front() on an empty vector is undefined.
  ASSERT_FALSE(centred.empty());
  EXPECT_EQ(centred.front(), "Item0");
  RunSeconds(2);
  EXPECT_NEAR(ItemScreenX("Item0"), 0, 0.5f);
}

TEST_F(CenterTest, ADragEndsCentredOnTheChildNearestTheMiddleWithNotifications) {
  // Lets the centring from the start finish before the records are cleared, so that what follows
  // belongs to the drag alone.
  RunSeconds(2);
  centred.clear();
  finished = 0;
  // Brings the middle of the view to about x = 230 in the content: 30 from Item2 at 200, but 70
  // from Item3 at 300.
  DragPath({0, 0}, {-230, 0}, 10);  // about two items to the left
  ASSERT_FALSE(centred.empty());
  EXPECT_EQ(centred.back(), "Item2");
  EXPECT_EQ(center->centeredObject(), Find("Item2"));
  RunSeconds(2);
  EXPECT_NEAR(ItemScreenX("Item2"), 0, 0.5f);
  EXPECT_EQ(finished, 1);
}

TEST_F(CenterTest, CenterOnAGivenChild) {
  std::vector<float> targets;
  center->onCenterTarget += [&](Vec3 t) { targets.push_back(t.x); };
  center->CenterOn(Find("Item4"));
  // The notice comes from within CenterOn; no frame has run since the call.
  EXPECT_EQ(centred.back(), "Item4");
  // The start says where the view's panel is going: where it stands once centred.
  ASSERT_EQ(targets.size(), 1u);
  RunSeconds(2);
  EXPECT_NEAR(ItemScreenX("Item4"), 0, 0.5f);
  // Item4 lies 400 to the right of Item0, so the view has to end near x = -400.
  EXPECT_NEAR(view->localPosition().x, targets.front(), 0.5f);
}

TEST_F(CenterTest, ALongDragPagesOnByOneWithAThreshold) {
  RunSeconds(2);
  center->nextPageThreshold = 40;
  // Item0 and Item1 are equally near at 50, so a drag of 45 alone would return to Item0; passing
  // the threshold of 40 turns the page.
  DragPath({0, 0}, {-45, 0}, 3);  // still nearer Item0 than Item1, but past the threshold
  EXPECT_EQ(center->centeredObject(), Find("Item1"));
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// Five copies for a list in a horizontal view 300 wide; items 100 apart.
class WrapTest : public UiTest {
 protected:
  // Called by each test instead of a SetUp, because the index range differs and has to be set
  // before the first frame binds the items.
  void Build(int minIndex, int maxIndex) {
    view = AddChild(root->gameObject(), "View");
    auto* p = view->AddComponent<eng::ui::Panel>();
    p->clipping = eng::ui::Clipping::SoftClip;
    p->SetClipRegion(0, 0, 300, 100);
    auto* sv = view->AddComponent<eng::ui::ScrollView>();
    sv->movement = eng::ui::Movement::Horizontal;
    sv->smoothDragStart = false;
    // Without momentum or spring the view stays where each drag leaves it.
    sv->dragEffect = eng::ui::DragEffect::None;
    auto* wrapGo = AddChild(view, "Wrap");
    for (int i = 0; i < 5; ++i)
      AddHit(std::to_string(i), {100.0f * i, 0}, {100, 90}, 1, wrapGo)->gameObject()->AddComponent<eng::ui::DragScrollView>();
    wrap = wrapGo->AddComponent<eng::ui::WrapContent>();
    wrap->cullContent = false;
    wrap->minIndex = minIndex;
    wrap->maxIndex = maxIndex;
    // Must be set before the first frame, when the copies get their first entries. The last
    // argument is the index in the list, while the item's name stays that of the copy.
    wrap->onInitializeItem = [this](GameObject* item, int, int real) {
      // A rebound copy overwrites its entry, so the map holds what each copy shows now, and
      // highest keeps the largest index ever asked for.
      shows[item->name()] = real;
      highest = std::max(highest, real);
    };
    RunFrames(1);
  }
  GameObject* view = nullptr;
  eng::ui::WrapContent* wrap = nullptr;
  std::map<std::string, int> shows;
  int highest = -1000;
};

TEST_F(WrapTest, ABoundedListRebindsItemsThatScrollOutAndStopsAtItsEnd) {
  Build(0, 9);
  EXPECT_EQ(shows, (std::map<std::string, int>{{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}}));
  DragPath({0, 0}, {-260, 0}, 10);
  // Five copies 100 apart span 500, so copy 0 jumps from 0 to 500 and shows entry 5 in place of
  // entry 0.
  EXPECT_EQ(shows["0"], 5);  // the first copy went round to the end
  EXPECT_FLOAT_EQ(view->Find("Wrap/0")->localPosition().x, 500);
  // Six more drags of 290 come to far more than the list has left, so the view runs into its end.
  for (int i = 0; i < 6; ++i) DragPath({0, 0}, {-290, 0}, 10);
  EXPECT_EQ(highest, 9);
  // The last item (index 9, at 900) ends at the right edge of the view.
  EXPECT_NEAR(view->localPosition().x, -(900 + 50 - 150), 0.5f);
}

TEST_F(WrapTest, AnEndlessListKeepsGoing) {
  // Equal bounds mean no bounds: the list goes on in both directions.
  Build(0, 0);
  for (int i = 0; i < 6; ++i) DragPath({0, 0}, {-290, 0}, 10);
  // Six drags of 290 cover up to 1740, over 17 items, and the copies reach beyond the middle of
  // the view, so entry 18 must have been bound.
  EXPECT_GE(highest, 18);
  // Nothing in Build changes this setting; the wrapping turns it off for an endless list, where a
  // limit at the content's edge would stop the scrolling.
  EXPECT_FALSE(view->GetComponent<eng::ui::ScrollView>()->restrictWithinPanel);
}

}  // namespace
}  // namespace sky::test
