// The widget kit: carousel, page scrolls, scroll view components, outlines, glow, tabs, floating texts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/register.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "engine/ui/wrap_content.h"
#include "support/engine_fixture.h"
#include "ui/carousel.h"
#include "ui/font_text.h"
#include "ui/glow_controller.h"
#include "ui/hud_text.h"
#include "ui/scroll_view_components.h"
#include "ui/sharp_scroll.h"
#include "ui/sprite_renderer.h"
#include "shop/shop_window.h"
#include "ui/tabs.h"

namespace sky {
namespace {

using KitTest = test::EngineTest;

// ---- Carousel -------------------------------------------------------------------------------

class CarouselTest : public test::EngineTest {
 protected:
  // Builds a row of count items, 100 apart, with its arrows. The frame runs only after the fields
  // and items are set, so the first update sees a complete carousel.
  void Make(int count, int toReturn) {
    root = eng::ui::Root::Create();
    auto* go = eng::ui::AddChild(root->gameObject(), "Carousel");
    grid = eng::ui::AddChild(go, "Grid");
    grid->setLocalPosition({90, 0, 0});  // where the first item rests: 100 x (1 - 0) - 10
    left = eng::ui::AddChild(go, "Left")->AddComponent<eng::ui::Sprite>();
    right = eng::ui::AddChild(go, "Right")->AddComponent<eng::ui::Sprite>();
    c = go->AddComponent<CarouselScroll>();
    c->gridTransform = grid;
    c->arrowLeft = left;
    c->arrowRight = right;
    c->itemCount = count;
    c->elementToReturn = toReturn;
    c->elementDistance = 100;
    for (int i = 0; i < count; ++i) {
      auto* item = eng::ui::AddChild(grid, "Item")->AddComponent<CarouselScrollItem>();
      item->itemNumber = i;
      item->grad = i == 0 ? 200.f : -10.f;  // the first above 180 and the last below 0: within the limits
      c->productionItems.push_back(item);
    }
    // front() on an empty vector is undefined, so an empty row leaves pickedItem alone and the
    // test sets it.
    if (count > 0) c->pickedItem = c->productionItems.front();
    RunFrames(1);
  }
  // The scene owns these objects. The root is kept so that a test can destroy the whole tree
  // before it calls Make again, which points the members at a new one.
  eng::ui::Root* root = nullptr;
  eng::GameObject* grid = nullptr;
  eng::ui::Sprite *left = nullptr, *right = nullptr;
  CarouselScroll* c = nullptr;
};

TEST_F(CarouselTest, ArrowsStopAtTheEndsAndDimThere) {
  Make(10, 3);
  // Nothing has moved yet, so the arrows are refreshed by hand to show the left one dimmed at the
  // first item.
  c->UpdateButton();
  EXPECT_LT(left->color().a, 1);
  c->MoveLeft();
  EXPECT_EQ(c->pickedItemNumber, 0);
  struct Step {
    int picked;
    bool rightDim;
  };
  // Nine steps to the right from item 0. The row stops at item 8 although the last item is 9, and
  // the ninth step repeats 8 with the arrow still dimmed.
  const Step steps[] = {{1, false}, {2, false}, {3, false}, {4, false}, {5, false},
                        {6, false}, {7, false}, {8, true},  {8, true}};
  for (const Step& s : steps) {
    c->MoveRight();
    SCOPED_TRACE(s.picked);
    EXPECT_EQ(c->pickedItem->itemNumber, s.picked);
    EXPECT_EQ(right->color().a < 1, s.rightDim);
    EXPECT_FLOAT_EQ(left->color().a, 1);
  }
  RunSeconds(1.6);  // the row follows the picked item: 100 x (1 - 8) - 10
  EXPECT_NEAR(grid->localPosition().x, -710, 0.5);
}

TEST_F(CarouselTest, MomentumSlowsDownThenSnapsToThePickedItem) {
  struct Case {
    float offset;
    int frames;    // frames until the momentum ends
    // Item 0 rests at 100 x (1 - 0) - 10 = 90 and item 1 at 100 x (1 - 1) - 10 = -10. The weak
    // flicks return to 90 in either direction.
    float target;  // where the snap puts the row: the picked item's place
  } cases[] = {{0.45f, 3, 90}, {-0.45f, 3, 90}, {0.3f, 1, 90}, {0.1f, 1, 90},
               {-3, 40, -10}};  // a strong flick runs past the next item, which gets picked
  for (const Case& k : cases) {
    SCOPED_TRACE(k.offset);
    Make(5, 1);
    c->isMomentum = true;
    c->momentumCoef = 1;
    c->gridOffset = {k.offset, 0, 0};
    int frames = 0;
    // The cap of 200 frames turns momentum that never ends into a failed check instead of a
    // hanging test.
    while (c->isMomentum && frames < 200) {
      RunFrames(1);
      ++frames;
    }
    // The 40 in the last case is a marker, not an expected count: below it the frames must match
    // exactly, from it on they need only stay under the cap.
    if (k.frames < 40)
      EXPECT_EQ(frames, k.frames);
    else
      EXPECT_LT(frames, 200);  // a strong flick still comes to rest
    // Momentum has only picked the item by now. The row still needs time to glide to its place.
    RunSeconds(2.1);
    EXPECT_NEAR(grid->localPosition().x, k.target, 0.5);
    eng::DestroyImmediate(root->gameObject());
  }
}

TEST_F(CarouselTest, PastTheFirstItemSnapsBackToTheStart) {
  Make(5, 1);
  grid->setLocalPosition({40, 0, 0});
  c->productionItems.front()->grad = 170;  // below returnGrad.y
  c->isMomentum = true;
  // An offset of 5 would carry on for many frames, so ending after one frame shows that the limit
  // stopped it and not the slowing down.
  c->gridOffset = {5, 0, 0};
  RunFrames(1);
  EXPECT_FALSE(c->isMomentum);
  RunSeconds(2.1);
  // The row goes back to its recorded start and does not stay at the 40 it was moved to.
  EXPECT_NEAR(grid->localPosition().x, c->gridStartX, 0.01);
}

TEST_F(CarouselTest, HeldRowFollowsTheFingerAndAnEmptyRowIsSafe) {
  Make(0, 0);
  c->pickedItem = nullptr;
  c->OnPress(true);
  EXPECT_TRUE(c->holdCarousel);
  // While the row is held it eases towards needTransform, so it needs time to get there instead of
  // jumping.
  c->needTransform = {50, 0, 0};
  RunSeconds(1);
  EXPECT_NEAR(grid->localPosition().x, 50, 0.5);
  c->isMomentum = true;  // no items: no end to measure, momentum just runs out
  c->holdCarousel = false;
  c->gridOffset = {2, 0, 0};
  c->momentumCoef = 1;
  RunSeconds(1);
  EXPECT_FALSE(c->isMomentum);
}

// ---- Page scrolls ---------------------------------------------------------------------------

template <class Base>
class FingerScroll : public Base {
 public:
  float x = 0;
  // Replaces the real pointer, so a test places the finger by assigning x.
  float PointerX() const override { return x; }
};

class SharpScrollTest : public test::EngineTest {
 protected:
  // The grid and its pages must exist before the scroll is set up, because FindPages runs at once
  // and not on a later frame.
  template <class S>
  S* Make(int pages) {
    auto* root = eng::ui::Root::Create();
    auto* view = eng::ui::AddChild(root->gameObject(), "View");
    view->AddComponent<eng::ui::Panel>();
    view->AddComponent<eng::ui::ScrollView>();
    auto* g = eng::ui::AddChild(view, "Grid")->AddComponent<eng::ui::Grid>();
    for (int i = 0; i < pages; ++i) eng::ui::AddChild(g->gameObject(), "Page" + std::to_string(i));
    auto* s = view->AddComponent<S>();
    s->grid = g;
    s->InitializeScroll();
    s->FindPages();
    return s;
  }
  // Plays a whole press without running frames. The start position is set before the press and the
  // end position before the release. The duration is written in between, so the release judges by
  // that value and not by real time.
  template <class S>
  static void Flick(S* s, float fromX, float toX, float seconds) {
    s->x = fromX;
    s->onPressHandler(true);
    s->time = seconds;  // how long the press lasted
    s->x = toX;
    s->onPressHandler(false);
  }
};

// A finger moving left (negative dx) goes to the next page, one moving right to the previous page.
// A press without movement stays, however short it is.
TEST_F(SharpScrollTest, ShortFlicksMoveOnePageLongPressesStay) {
  struct Case {
    int from;
    float dx;
    float seconds;
    int to;
  } cases[] = {
      {0, -40, 0.2f, 1}, {1, 40, 0.2f, 0}, {1, -40, 0.49f, 2},
      {2, -40, 0.2f, 2},  // no page after the last
      {0, 40, 0.2f, 0},   // none before the first
      {1, -40, 0.5f, 1},  // exactly half a second: a re-centre, not a flick
      {1, 0, 0.2f, 1},
  };
  auto* s = Make<FingerScroll<SharpScroll>>(3);
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.from << " " << k.dx << " " << k.seconds);
    // Each case sets its own start page, so it does not depend on where the one before ended.
    s->curr_item = k.from;
    Flick(s, 100, 100 + k.dx, k.seconds);
    EXPECT_EQ(s->curr_item, k.to);
  }
  s->InitializeScroll();  // a window opening again keeps one press subscription
  s->curr_item = 0;
  s->x = 100;
  // Goes through the scroll view's event and not straight to the handler, because the subscription
  // is what is tested: a second one would handle the same flick twice.
  s->scroll->onPressed.Invoke(true);
  s->time = 0.2f;
  s->x = 50;
  s->scroll->onPressed.Invoke(false);
  EXPECT_EQ(s->curr_item, 1);
}

TEST_F(SharpScrollTest, WrapGoesAroundWithinItsIndexRange) {
  auto* s = Make<FingerScroll<SharpScrollWrap>>(3);
  s->MinIndex = -1;
  s->MaxIndex = 3;
  s->curr_item = 2;
  s->Index = 2;
  // The page and the Index move apart: the page goes round from 2 to 0 while the Index counts on
  // from 2 to 3, which is MaxIndex.
  Flick(s, 100, 60, 0.2f);
  EXPECT_EQ(s->curr_item, 0);
  EXPECT_EQ(s->Index, 3);
  Flick(s, 100, 60, 0.2f);  // at MaxIndex: stays
  EXPECT_EQ(s->curr_item, 0);
  EXPECT_EQ(s->Index, 3);
  // Only the Index is put back, the page is still 0. The flick leads to page 2 and Index -1, which
  // is MinIndex, so the next flick to the right changes nothing.
  s->Index = 0;
  Flick(s, 60, 100, 0.2f);  // right from the first page: the last
  EXPECT_EQ(s->curr_item, 2);
  EXPECT_EQ(s->Index, -1);
  Flick(s, 60, 100, 0.2f);
  EXPECT_EQ(s->Index, -1);
}

// ---- Scroll view components -----------------------------------------------------------------

class ScrollTuningTest : public test::EngineTest {
 protected:
  // Builds a view with a clip 200 wide around one item of the given width, so 100 fits and 600
  // overflows.
  ScrollTuning* Make(float contentWidth) {
    auto* root = eng::ui::Root::Create();
    auto* view = eng::ui::AddChild(root->gameObject(), "View");
    auto* panel = view->AddComponent<eng::ui::Panel>();
    panel->clipping = eng::ui::Clipping::SoftClip;
    panel->clipSize = {200, 100};
    auto* sv = view->AddComponent<eng::ui::ScrollView>();
    auto* bar = eng::ui::AddChild(root->gameObject(), "Bar")->AddComponent<eng::ui::ProgressBar>();
    sv->horizontalScrollBar = bar;
    auto* g = eng::ui::AddChild(view, "Grid")->AddComponent<eng::ui::Grid>();
    auto* item = eng::ui::AddChild(g->gameObject(), "Item")->AddComponent<eng::ui::Sprite>();
    item->setWidth(contentWidth);
    inc = eng::ui::AddChild(root->gameObject(), "Inc");
    desc = eng::ui::AddChild(root->gameObject(), "Desc");
    // The view is inactive while ScrollTuning is added, so the component comes to life only when
    // its setting and arrows are in place.
    view->SetActive(false);
    auto* t = view->AddComponent<ScrollTuning>();
    t->setting = ScrollTuning::ScrollSettings::End;
    t->incArrow = inc;
    t->descArrow = desc;
    view->SetActive(true);
    RunSeconds(0.3);
    return t;
  }
  // Each Make points these at its own new arrows, so checks after a second call concern the second
  // view.
  eng::GameObject *inc = nullptr, *desc = nullptr;
};

TEST_F(ScrollTuningTest, ArrowsOnlyWhenTheContentOverflows) {
  ScrollTuning* fits = Make(100);
  EXPECT_FALSE(inc->activeSelf());
  EXPECT_FALSE(desc->activeSelf());
  // The End setting puts the bar at 1 even when there is nothing to scroll.
  EXPECT_FLOAT_EQ(fits->progressBar->value(), 1);
  Make(600);
  EXPECT_FALSE(inc->activeSelf());  // the bar at 1 is at the end already
  EXPECT_TRUE(desc->activeSelf());
}

TEST_F(KitTest, WrapScrollWithNoCopiesStillBindsBlocks) {
  auto* root = eng::ui::Root::Create();
  auto* container = eng::ui::AddChild(root->gameObject(), "Container");
  auto* wrap = container->AddComponent<eng::ui::WrapContent>();
  auto* item = eng::ui::AddChild(root->gameObject(), "Item");
  auto* w = root->gameObject()->AddComponent<WrapScroll>();
  w->scrollWrap = wrap;
  // With zero copies the container stays empty, but the callback must still be set, or blocks
  // would never be reported.
  w->Initialize(container, item, 0);
  EXPECT_EQ(container->childCount(), 0u);
  ASSERT_TRUE(static_cast<bool>(wrap->onInitializeItem));
  int index = -1;
  w->BlockInitialized.Add([&](WrapScroll*, const BlockInitEventArgs& a) { index = a.BlockIndex; });
  // Called directly with different second and third arguments, which shows that the third, 17, is
  // the one passed on as BlockIndex.
  wrap->onInitializeItem(item, 0, 17);
  EXPECT_EQ(index, 17);
  // A second Initialize on the same object takes the new number of copies.
  w->Initialize(container, item, 3);
  EXPECT_EQ(container->childCount(), 3u);
  EXPECT_EQ(w->BlocksCount, 3);
}

TEST_F(KitTest, PressButtonScrollMovesTheBarWhileHeld) {
  auto* root = eng::ui::Root::Create();
  auto* bar = eng::ui::AddChild(root->gameObject(), "Bar")->AddComponent<eng::ui::ProgressBar>();
  bar->setValue(0.1f);
  auto* b = eng::ui::AddChild(root->gameObject(), "Button")->AddComponent<PressButtonScroll>();
  b->progressBar = bar;
  b->OnPress(true);
  RunSeconds(2);
  // The bar moves by 0.3 a second: 0.1 + 2 x 0.3 = 0.7.
  EXPECT_NEAR(bar->value(), 0.7f, 0.02);
  b->gameObject()->SetActive(false);  // a hidden button lets go
  // Showing the button again must not resume the movement. Only a new press does.
  b->gameObject()->SetActive(true);
  RunSeconds(1);
  EXPECT_NEAR(bar->value(), 0.7f, 0.02);
  b->OnPress(true);
  RunSeconds(2);
  // Without the limit the bar would reach 0.7 + 0.6 = 1.3.
  EXPECT_NEAR(bar->value(), 1, 1e-5);  // the bar keeps its value within 0 and 1
}

TEST_F(KitTest, CWScrollViewIgnoresControllersAndRecordsThePlane) {
  auto* root = eng::ui::Root::Create();
  auto* view = eng::ui::AddChild(root->gameObject(), "View");
  view->AddComponent<eng::ui::Panel>();
  auto* sv = view->AddComponent<CWScrollView>();
  eng::ui::AddChild(view, "Item")->AddComponent<eng::ui::Sprite>()->setWidth(800);
  // Both coordinates end in a half on purpose, because the press rounds the position and halves
  // show which way it goes.
  view->setLocalPosition({0.5f, 2.5f, 0});
  int presses = 0;
  sv->onPressed.Add([&](bool) { ++presses; });
  CWScrollView::controllerMode() = true;
  sv->Press(true);
  // The mode is shared by the whole class, so it is switched back straight after the press. Left
  // on, it would swallow the next press too.
  CWScrollView::controllerMode() = false;
  EXPECT_EQ(presses, 0);
  EXPECT_FALSE(sv->isPressed());
  sv->Press(true);
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(sv->isPressed());
  EXPECT_EQ(view->localPosition(), (eng::Vec3{0, 2, 0}));  // halves go to the even neighbour
  EXPECT_EQ(sv->dragPlane().normal, (eng::Vec3{0, 0, -1}));
  EXPECT_EQ(sv->dragPlane().point, sv->lastPos());
  // The press lets the drags move the content.
  sv->Drag({-20, 0});
  sv->Drag({-20, 0});
  EXPECT_LT(view->localPosition().x, 0);
  sv->Press(false);
  EXPECT_FALSE(sv->isPressed());
}

// ---- Outline --------------------------------------------------------------------------------

TEST(FontOutlineTest, OffsetDoublesOnLargeScreensOnlyWhenAsked) {
  // One long side is enough: 768x1100 doubles the offset although its width is small, while
  // 1024x768 does not.
  struct Case {
    int w, h;
    bool dependant;
    float pixels;
  } cases[] = {{1920, 1080, true, 2}, {1920, 1080, false, 1}, {1024, 768, true, 1}, {768, 1100, true, 2}};
  FontOutline o;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.dependant);
    o.resolutionDependant = c.dependant;
    EXPECT_FLOAT_EQ(o.OffsetPixels(c.w, c.h), c.pixels);
  }
  // Eight directions clockwise from straight up. The ninth entry equals the first, since index 8
  // wraps round to 0.
  const eng::Vec2 dirs[] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(FontOutline::Direction(i), dirs[i]) << i;
}

// ---- Glow -----------------------------------------------------------------------------------

TEST_F(KitTest, GlowOnAgainRestartsItsThreeSeconds) {
  auto* root = eng::ui::Root::Create();
  auto* item = eng::ui::AddChild(root->gameObject(), "Item");
  auto* glow = eng::ui::AddChild(item, "Glow");
  glow->SetActive(false);
  auto* g = item->AddComponent<GlowController>();
  g->Glow = glow;
  g->GlowOn();
  RunSeconds(2);
  // The second call comes at 2 seconds and moves the end from 3 to 5, so the glow is still on at
  // 4.5 and off at 5.1.
  g->GlowOn();
  RunSeconds(2.5);
  EXPECT_TRUE(glow->activeSelf());
  RunSeconds(0.6);
  EXPECT_FALSE(glow->activeSelf());
}

TEST_F(KitTest, HighlightOffKeepsTheGreenBackground) {
  auto* root = eng::ui::Root::Create();
  auto* item = eng::ui::AddChild(root->gameObject(), "Item");
  auto* back = item->AddComponent<eng::ui::Sprite>();
  auto* g = item->AddComponent<GlowController>();
  g->Glow = eng::ui::AddChild(item, "Glow");
  g->itemBack = back;
  g->setIsVisible(true);
  EXPECT_TRUE(g->Glow->activeSelf());
  g->setIsVisible(false);
  EXPECT_FALSE(g->Glow->activeSelf());
  // Switching off hides the Glow object only. The background keeps the colour it got when the glow
  // was switched on.
  EXPECT_EQ(back->color(), GlowController::kItemBackGlow);
}

// ---- Tabs -----------------------------------------------------------------------------------

TEST_F(KitTest, ActiveTabIgnoresClicksExceptTheDecorTab) {
  auto* root = eng::ui::Root::Create();
  auto* shop = eng::ui::AddChild(root->gameObject(), "ShopWindow")->AddComponent<ShopWindow>();
  auto make = [&](const char* group) {
    // The group name is text, and a click hands it to the shop as a number: "14" becomes
    // sidMarketGroup 14.
    auto* t = eng::ui::AddChild(shop->gameObject(), group)->AddComponent<ChangeButtonSprite>();
    t->groupName = group;
    return t;
  };
  ChangeButtonSprite* buildings = make("14");
  ChangeButtonSprite* decorTab = make("3");
  decorTab->containCategories = true;  // as the shop's own decor tab
  // Each tab lists the other, so that activating one can deactivate the other.
  buildings->buttons = {decorTab};
  decorTab->buttons = {buildings};
  RunFrames(1);
  buildings->OnClick();
  EXPECT_EQ(shop->sidMarketGroup, 14);
  EXPECT_TRUE(buildings->isActive);
  // A value that no tab here would set, so a click that still gets through would show as 14.
  shop->sidMarketGroup = -1;
  buildings->OnClick();  // already active
  EXPECT_EQ(shop->sidMarketGroup, -1);
  decorTab->OnClick();
  EXPECT_TRUE(shop->decorCategory->activeSelf());
  shop->SwitchGrids(true);  // a sub-category chose its list
  EXPECT_FALSE(shop->decorCategory->activeSelf());
  // The decor tab is already active, yet this click counts because containCategories is set.
  // Otherwise there would be no way back from a sub-category list.
  decorTab->OnClick();  // the decor tab returns to its categories
  EXPECT_TRUE(shop->decorCategory->activeSelf());
  EXPECT_FALSE(shop->mainGrid->activeSelf());
  EXPECT_FALSE(buildings->isActive);
}

// ---- Floating texts -------------------------------------------------------------------------

TEST_F(KitTest, WorldTextsReadLeftToRightOnMirroredUnits) {
  auto* unit = eng::GameObject::Create("Unit");
  unit->setLocalScale({-1, 1, 1});
  eng::GameObject* t = HUDText::CreateText("-3", 10, unit);
  // The parent's x scale is -1, so the text takes -1 as well and the product is +1, which keeps
  // the letters readable.
  EXPECT_FLOAT_EQ(t->localScale().x, -1);
  EXPECT_FLOAT_EQ(t->lossyScale().x, 1);
  // The text is drawn 5 above the order it is given: 10 + 5 = 15.
  EXPECT_EQ(t->GetComponent<TextMesh>()->sortingOrder, 15);
  EXPECT_EQ(t->GetComponent<TextMesh>()->sortingLayerName, "UnderAll");
  eng::GameObject* loose = HUDText::CreateTextUnparent("+2", 0, {0, 0, 0}, unit, true);
  EXPECT_EQ(loose->parent(), nullptr);
  // Without a parent there is no mirroring to cancel, so its own x scale must be positive although
  // the unit is mirrored.
  EXPECT_GT(loose->localScale().x, 0);
  RunSeconds(1.3);
  EXPECT_EQ(Find("Text"), t);  // the unparented one is gone after 1.2 s
}

TEST_F(KitTest, ScreenTextRisesTwoUnitsAndIsGoneAfterTwoSeconds) {
  auto* cam = eng::GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  cam->setLocalPosition({0, 0, -10});
  cam->AddComponent<eng::Camera>();
  // The text destroys itself. The handle turns false when that happens, where a plain pointer
  // would be left dangling.
  eng::Handle<eng::GameObject> t(HUDText::PutTextOnScreenFly("No room", {0.5f, 0.5f, 10}, 0));
  ASSERT_TRUE(t);
  const float y0 = t->localPosition().y;
  RunSeconds(1.9);
  ASSERT_TRUE(t);
  // The text rises one unit a second, so two units by its end. The check comes just before that,
  // while it can still be read.
  EXPECT_NEAR(t->localPosition().y - y0, 1.9f, 0.05);
  // The fade is paced for 3 seconds but the text lives for 2, so it vanishes at about a third of
  // its opacity: 1 - 1.9 / 3 is roughly 0.37 here.
  EXPECT_NEAR(t->GetComponent<TextMesh>()->color.a, 1 - 1.9f / 3, 0.02);
  RunSeconds(0.2);
  EXPECT_FALSE(t);
}

TEST_F(KitTest, GemLossTextComesFromItsTemplateAndSinks) {
  // The text is built from a template, whose components must be registered before they can be
  // created from it.
  eng::ui::RegisterComponents();
  auto* counter = eng::ui::AddChild(eng::ui::Root::Create()->gameObject(), "GemsCounter");
  eng::Handle<eng::GameObject> t(HUDText::PutTextOnGUIFly("-5", counter, counter->position()));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->name(), "RubiesLoss(Clone)");
  auto* label = t->GetComponent<eng::ui::Label>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "-5");
  EXPECT_EQ(label->fontSize(), 32);
  const float y0 = t->localPosition().y;
  RunSeconds(2.1);
  ASSERT_TRUE(t);
  // The whole drop of 70 is done by 2.1 seconds while the text still exists. It is gone by 2.6
  // seconds.
  EXPECT_NEAR(t->localPosition().y - y0, -70, 0.5);
  RunSeconds(0.5);
  EXPECT_FALSE(t);
}

}  // namespace
}  // namespace sky
