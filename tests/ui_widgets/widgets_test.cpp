// Tooltips, pools, centring, paginator arrows, progress bar and the font converter.
#include <gtest/gtest.h>

#include <yaml-cpp/yaml.h>

#include <algorithm>

#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "support/engine_fixture.h"
#include "ui/font_text.h"
#include "ui/paginator_scroll.h"
#include "ui/progress_bar.h"
#include "ui/tool_tip_manager.h"
#include "ui/ui_objects_pool.h"

namespace sky {
namespace {

using WidgetsTest = test::EngineTest;

// The text is 31 characters long, eight words and seven spaces. At 10 two words fit, since "aaa
// bbb" is 7 long and a third word would make 11. At 18 four words take 15 and a fifth would make
// 19, so two lines come out. At 5 even two words are too long, and each word gets its own line. A
// limit of 0 turns wrapping off.
TEST(ToolTipWrap, EightThreeLetterWords) {
  const std::string text = "aaa bbb ccc ddd eee fff ggg hhh";
  struct Case {
    int n;
    std::size_t lines;
  } cases[] = {{10, 4}, {18, 2}, {5, 8}, {0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    const std::string out = WrapToolTipText(text, c.n);
    EXPECT_EQ(static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')) + 1, c.lines) << out;
    // An equal length means a line break takes the place of a space and is not added beside it, so
    // no line keeps a trailing space.
    EXPECT_EQ(out.size(), text.size());
  }
  EXPECT_EQ(WrapToolTipText(text, 10), "aaa bbb\nccc ddd\neee fff\nggg hhh");
  EXPECT_EQ(WrapToolTipText("", 10), "");
}

// The label's offset sets the margin. With the label at (-10, 8) the background is the printed
// size plus 10 across and plus 8 down, each rounded to a whole number.
TEST_F(WidgetsTest, ToolTipBackgroundFollowsPrintedText) {
  auto* root = eng::ui::Root::Create();
  auto* go = ToolTipWindow::CreateDefault(root->gameObject());
  auto* tip = go->GetComponent<ToolTipWindow>();
  tip->labelText->gameObject()->setLocalPosition({-10, 8, 0});
  // No wrapping, so a longer text widens the background and does not add lines; the last check
  // relies on that.
  tip->maxCharInLine = 0;
  tip->SetText("Wood for the mill");
  // Kept from the first text, because the last check compares the background of the longer text
  // with this older size.
  const eng::Vec2 printed = tip->labelText->printedSize();
  ASSERT_GT(printed.x, 0);
  EXPECT_FLOAT_EQ(tip->background->width(), std::nearbyint(printed.x + 10));
  EXPECT_FLOAT_EQ(tip->background->height(), std::nearbyint(printed.y + 8));
  tip->SetText("Wood for the mill and the bakery");
  EXPECT_GT(tip->background->width(), std::nearbyint(printed.x + 10));
}

// A show time set on the manager serves one tooltip. The first window takes the 60 seconds and the
// manager falls back to 20 at once, which is what the second window gets. Asking again for the
// item already shown keeps its window, while another item gets a new one.
TEST_F(WidgetsTest, ToolTipKeepsSameItemReplacesOtherAndResetsShowTime) {
  auto* root = eng::ui::Root::Create();
  auto* m = eng::GameObject::Create("ToolTips")->AddComponent<ToolTipManager>();
  auto* itemA = eng::ui::AddChild(root->gameObject(), "A");
  auto* itemB = eng::ui::AddChild(root->gameObject(), "B");
  m->setShowTime(60);
  m->ShowToolTip(itemA, "first", {1, 1}, {0, 50}, false, false, -1);
  ToolTipWindow* first = m->TipRef();
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->lifeTime, 60);
  EXPECT_FLOAT_EQ(m->showTime(), 20);
  m->ShowToolTip(itemA, "again", {1, 1}, {0, 50}, false, false, -1);
  EXPECT_EQ(m->TipRef(), first);
  m->ShowToolTip(itemB, "second", {1, 1}, {0, 50}, false, false, -1);
  ToolTipWindow* second = m->TipRef();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_FLOAT_EQ(second->lifeTime, 20);
  // The first window is still being destroyed when the second is stored as the current tip. Its
  // late teardown must not clear the reference, which by now belongs to the second.
  RunFrames(2);  // the first one finishes its destruction after the second is up
  EXPECT_EQ(m->TipRef(), second);
  // One second more than the 20 the second window was given.
  RunSeconds(21);
  EXPECT_EQ(m->TipRef(), nullptr);  // no tweens on the default tooltip: gone at once
}

// The pool works as a ring. Taking an item from one end hands it out and makes it the new other
// end, so a scrolling list can reuse the row that left the view.
TEST_F(WidgetsTest, PoolRingMovesItemsBetweenEnds) {
  auto* parent = eng::GameObject::Create("List");
  auto* pool = parent->AddComponent<UIObjectsPool>();
  pool->pooledObject = eng::GameObject::Create("Item");
  pool->CreatePool(parent);
  ASSERT_EQ(pool->pooledObjects.size(), 10u);
  EXPECT_EQ(pool->pooledObjects[3]->name(), "PoolObject 3");
  auto item = [&](int i) { return pool->pooledObjects[i].get(); };

  // First and Last start at items 0 and 9. Taking with true returns item 0 and moves it behind
  // item 9, which leaves item 1 first and item 0 last.
  pool->SetExtremeObjects();
  EXPECT_EQ(pool->GetPooledObjects(true), item(0));
  EXPECT_EQ(pool->First(), item(1));
  EXPECT_EQ(pool->Last(), item(0));
  // The sorted list follows the ring from First to Last, while pooledObjects keeps its creation
  // order, so item(i) still means the same object.
  auto sorted = pool->GetSortedList();
  EXPECT_EQ(sorted.front(), item(1));
  EXPECT_EQ(sorted.back(), item(0));

  // Puts the ends back to items 0 and 9. Without it the last item would still be item 0, and
  // taking with false would return that one and not item 9.
  pool->SetExtremeObjects();
  EXPECT_EQ(pool->GetPooledObjects(false), item(9));
  EXPECT_EQ(pool->First(), item(9));
  EXPECT_EQ(pool->Last(), item(8));

  // A pool on which CreatePool was not called has no items and returns null, so a caller has to
  // check the result.
  UIObjectsPool empty;
  EXPECT_EQ(empty.GetPooledObjects(true), nullptr);
}

// Below five items the target is 50 for each missing item plus 25: three items give 50 * 2 + 25 =
// 125, and one gives 50 * 4 + 25 = 225. The 50 is half the item width of 100. At five the target
// is 0, not 25.
TEST_F(WidgetsTest, CenterItemsTargets) {
  struct Case {
    int items;
    float target;
  } cases[] = {{3, 125}, {4, 75}, {5, 0}, {1, 50 * 4 + 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    auto* go = eng::GameObject::Create("Row");
    auto* grid = eng::GameObject::Create("Grid", go);
    for (int i = 0; i < c.items; ++i)
      eng::GameObject::Create("Item", grid)->AddComponent<eng::ui::Widget>()->SetDimensions(100, 80);
    auto* center = go->AddComponent<CenterItems>();
    center->grid = grid;
    auto* spring = go->AddComponent<eng::ui::SpringPanel>();
    // A start value that no case expects. It shows that the 0 for five items was really written,
    // and for the empty grid below that nothing was.
    spring->target = {7, 7, 0};
    center->springPanel = spring;
    center->Center();
    EXPECT_FLOAT_EQ(spring->target.x, c.target);
    eng::DestroyImmediate(go);
  }
  auto* go = eng::GameObject::Create("EmptyRow");
  auto* center = go->AddComponent<CenterItems>();
  center->grid = eng::GameObject::Create("Grid", go);
  auto* spring = go->AddComponent<eng::ui::SpringPanel>();
  spring->target = {7, 7, 0};
  center->springPanel = spring;
  center->Center();
  EXPECT_FLOAT_EQ(spring->target.x, 7);
}

// Builds a paginator over a row of numbered buttons. The view is 400 wide and a cell 80, so five
// buttons fit at a time.
class PaginatorTest : public test::EngineTest {
 protected:
  PaginatorScroll* Build(int count) {
    auto* root = eng::ui::Root::Create();
    auto* view = eng::ui::AddChild(root->gameObject(), "Scroll");
    auto* panel = view->AddComponent<eng::ui::Panel>();
    panel->clipping = eng::ui::Clipping::SoftClip;
    panel->SetClipRegion(0, 0, 400, 100);
    scroll_ = view->AddComponent<eng::ui::ScrollView>();
    auto* gridGo = eng::ui::AddChild(view, "Grid");
    auto* grid = gridGo->AddComponent<eng::ui::Grid>();
    grid->cellWidth = 80;
    std::vector<eng::GameObject*> buttons;
    for (int i = 0; i < count; ++i) {
      auto* b = eng::ui::AddChild(gridGo, "Button" + std::to_string(i + 1));
      b->AddComponent<eng::ui::Widget>()->SetDimensions(70, 70);
      buttons.push_back(b);
    }
    auto* center = gridGo->AddComponent<eng::ui::CenterOnChild>();
    // The buttons get their places before the paginator is added, and a frame runs before
    // Initialization receives them.
    grid->Reposition();
    auto* p = view->AddComponent<PaginatorScroll>();
    p->scroll = scroll_;
    p->centerOnCh = center;
    left_ = eng::ui::AddChild(root->gameObject(), "Left");
    right_ = eng::ui::AddChild(root->gameObject(), "Right");
    p->leftArrow = left_;
    p->rightArrow = right_;
    RunFrames(1);
    p->Initialization(buttons);
    return p;
  }
  // Raw pointers to the objects of the latest Build. Once a test destroys that root they must not
  // be used until Build has run again.
  eng::ui::ScrollView* scroll_ = nullptr;
  eng::GameObject* left_ = nullptr;
  eng::GameObject* right_ = nullptr;
};

// With ten buttons there are two resting places. Buttons up to 5 centre button 5 and show the
// right arrow; from 6 on button 6 is centred and the left arrow shows.
TEST_F(PaginatorTest, ArrowsAndCentringFollowTheSelectedButton) {
  struct Case {
    int selected;
    bool left, right;
    int centred;
  } cases[] = {{1, false, true, 5}, {6, true, false, 6}, {10, true, false, 6}, {5, false, true, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected);
    PaginatorScroll* p = Build(10);
    p->UpdateButtonScroll(c.selected);
    EXPECT_EQ(left_->activeSelf(), c.left);
    EXPECT_EQ(right_->activeSelf(), c.right);
    // The table counts buttons from 1, the list from 0.
    EXPECT_EQ(p->centerOnCh->centeredObject(), p->allButtonsObjects[c.centred - 1].get());
    eng::DestroyImmediate(p->gameObject()->root());
  }
}

// Nine is the largest count tested without arrows; the ten buttons above already bring one up.
TEST_F(PaginatorTest, NineButtonsShowNoArrowAndCannotScroll) {
  PaginatorScroll* p = Build(9);
  p->UpdateButtonScroll(3);
  EXPECT_FALSE(left_->activeSelf());
  EXPECT_FALSE(right_->activeSelf());
  EXPECT_FALSE(scroll_->enabled());
}

TEST_F(WidgetsTest, ProgressBarClampsAndResetsAtFirstFrame) {
  auto* bar = eng::GameObject::Create("Bar");
  auto* fill = eng::GameObject::Create("Fill", bar);
  fill->setLocalScale({1, 0.5f, 2});
  auto* pb = bar->AddComponent<ProgressBar>();
  pb->FillBar = fill;
  // Set before the first frame, this value is lost: the bar resets itself to 0 when it starts.
  // Callers have to set progress after that frame.
  pb->SetProgress(0.7f);
  RunFrames(1);
  EXPECT_FLOAT_EQ(pb->Progress, 0);
  const std::pair<float, float> cases[] = {{1.5f, 1}, {-0.2f, 0}, {0.25f, 0.25f}};
  for (auto [in, want] : cases) {
    pb->SetProgress(in);
    EXPECT_FLOAT_EQ(pb->Progress, want);
    // Progress goes into the x scale alone; y and z keep the 0.5 and 2 given above.
    EXPECT_EQ(fill->localScale(), (eng::Vec3{want, 0.5f, 2}));
  }
}

constexpr const char* kSmallFont =
    "info face=\"Test\" size=16\n"
    "common lineHeight=16 base=13 scaleW=256 scaleH=128 pages=1\n"
    "chars count=2\n"
    "char id=65 x=16 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=8 letter=\"A\"\n"
    "char id=66 x=32 y=64 width=16 height=32 xoffset=0 yoffset=0 xadvance=8 letter=\"B\"\n";

// Pixel values are divided by the 256 x 128 texture, and y is turned to count from the bottom. For
// A, x is 16 / 256 = 0.0625 and Y is 1 - (0 + 16) / 128 = 0.875. For B, Y is 1 - (64 + 32) / 128 =
// 0.25.
TEST(ConvertFntTest, ComputesTextureRectanglesFromBottomLeft) {
  auto font = ConvertFnt::GetFontChars(kSmallFont);
  ASSERT_TRUE(font);
  ASSERT_EQ(font->Chars.size(), 2u);  // the "chars count" line is not a character
  const CharData& a = font->Chars[0];
  EXPECT_EQ(a.ID, 65);
  EXPECT_FLOAT_EQ(a.X, 0.0625f);
  EXPECT_FLOAT_EQ(a.uvWidth, 0.03125f);
  EXPECT_FLOAT_EQ(a.uvHeight, 0.125f);
  EXPECT_FLOAT_EQ(a.Y, 0.875f);
  EXPECT_EQ(a.Letter, "A");
  EXPECT_FLOAT_EQ(font->Chars[1].Y, 0.25f);

  const YAML::Node doc = YAML::Load(ConvertFnt::Convert(kSmallFont));
  const YAML::Node f = doc["Font"];
  EXPECT_EQ(f["name"].as<std::string>(), "testFont");
  ASSERT_EQ(f["characterRects"].size(), 2u);
  EXPECT_EQ(f["characterRects"][0]["index"].as<int>(), 65);
  EXPECT_FLOAT_EQ(f["characterRects"][0]["uv"]["y"].as<float>(), 0.875f);
  // The vert height is -1 here although B is 32 pixels high.
  EXPECT_EQ(f["characterRects"][1]["vert"]["height"].as<int>(), -1);
}

// The texture sizes are divisors, so a zero or absent size cannot give usable rectangles. Convert
// then returns an empty string, which callers have to test for.
TEST_F(WidgetsTest, ConvertFntRejectsDescriptionsWithoutSizes) {
  const char* bad[] = {"", "common scaleW=0 scaleH=128\nchars count=1\n", "common scaleW=256 scaleH=128\n",
                       "scaleW=\"-5\" scaleH=128 chars count=2"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ConvertFnt::Convert(text), "");
  }
  EXPECT_TRUE(Logged("ConvertFnt.Convert: can't convert font file! Maybe incorrect format!"));
}

// One damaged character line costs only that character: it is logged and left out, and A and B
// still load.
TEST_F(WidgetsTest, ConvertFntSkipsUnreadableCharacterLines) {
  const std::string text = std::string(kSmallFont) + "char id=67 x=oops\n";
  auto font = ConvertFnt::GetFontChars(text);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Chars.size(), 2u);
  EXPECT_TRUE(Logged("ConvertFnt.getCharData: "));
}

}  // namespace
}  // namespace sky
