/*
 * Lays out short texts and checks the resulting lines, sizes, glyphs and flags instead of drawn
 * pixels. Expected sizes are mostly taken from other layouts made with the same fonts, so few
 * numbers depend on the font itself. The fixture loads the fonts once for its suite and skips its
 * tests if DejaVu Sans is missing. Most tests go past the layout cache, which has a test of its
 * own, and the last two make their own Fonts to check loading failures.
 */
#include <gtest/gtest.h>

#include "engine/gfx/fonts.h"
#include "gfx_test_util.h"

using namespace eng;
using namespace eng::gfx;

namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fonts_ = new Fonts(); }
  static void TearDownTestSuite() {
    delete fonts_;
    fonts_ = nullptr;
  }
  void SetUp() override {
    if (!fonts_->available()) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  // A box side of 0 sets no limit in that direction, so the default style neither wraps nor cuts.
  static TextStyle style(int size = 20, Vec2 box = {0, 0}, Overflow o = Overflow::ClampContent) {
    TextStyle s;
    s.size = size;
    s.box = box;
    s.overflow = o;
    return s;
  }
  // Measures the text on one line: ResizeFreely does not wrap, whatever the box.
  static float width(std::string_view text, int size = 20) {
    return fonts_->layoutUncached(text, style(size, {0, 0}, Overflow::ResizeFreely)).printedSize.x;
  }
  static Fonts* fonts_;
};
Fonts* TextLayoutTest::fonts_ = nullptr;

TEST_F(TextLayoutTest, WrapsAtTheLastSpaceThatFits) {
  float w = width("one two");
  // Two pixels more than "one two" needs, so there is no room for the third word. The space at the
  // break belongs to neither line.
  auto l = fonts_->layoutUncached("one two three", style(20, {w + 2, 0}));
  EXPECT_EQ(l.lines, (std::vector<std::string>{"one two", "three"}));
  EXPECT_LE(l.printedSize.x, w + 2);
  EXPECT_FALSE(l.clamped);
}

TEST_F(TextLayoutTest, WordWiderThanTheBoxIsCutInside) {
  auto l = fonts_->layoutUncached("abcdefghijklmnop", style(20, {40, 0}));
  ASSERT_GT(l.lines.size(), 2u);
  std::string joined;
  for (const auto& line : l.lines) {
    // Each line is measured again by itself, and half a pixel is allowed for rounding.
    EXPECT_LE(width(line), 40.5f) << line;
    joined += line;
  }
  // Nothing may be lost, repeated or added, such as a hyphen, where the word is cut.
  EXPECT_EQ(joined, "abcdefghijklmnop");
}

TEST_F(TextLayoutTest, LineBreaksAndSpacing) {
  auto one = fonts_->layoutUncached("ab", style());
  auto two = fonts_->layoutUncached("ab\nab", style());
  EXPECT_EQ(two.lines, (std::vector<std::string>{"ab", "ab"}));
  EXPECT_FLOAT_EQ(two.printedSize.y, 2 * one.lineHeight);

  TextStyle spaced = style();
  spaced.spacingX = 3;
  spaced.spacingY = 5;
  auto s = fonts_->layoutUncached("abcd\nabcd", spaced);
  auto plain = fonts_->layoutUncached("abcd\nabcd", style());
  // Four letters have three gaps, which gives 9 pixels. Spacing after the last letter as well
  // would give 12 and fail.
  EXPECT_NEAR(s.printedSize.x - plain.printedSize.x, 3 * 3, 1.0);  // between four letters
  EXPECT_FLOAT_EQ(s.printedSize.y - plain.printedSize.y, 5);
}

TEST_F(TextLayoutTest, ShrinkLowersTheSizeUntilTheTextFits) {
  Vec2 box{120, 50};
  auto l = fonts_->layoutUncached("Collect all the coins on the island", style(30, box, Overflow::ShrinkContent));
  EXPECT_LT(l.fontSize, 30);
  EXPECT_LE(l.printedSize.y, box.y);
  EXPECT_LE(l.printedSize.x, box.x);
  EXPECT_FALSE(l.clamped);
  EXPECT_EQ(l.boxSize, box);
  // One size bigger would not have fitted.
  auto bigger = fonts_->layoutUncached("Collect all the coins on the island", style(l.fontSize + 1, box));
  EXPECT_TRUE(bigger.clamped || bigger.printedSize.y > box.y);

  auto fits = fonts_->layoutUncached("OK", style(30, box, Overflow::ShrinkContent));
  // Text that fits already keeps its full size.
  EXPECT_EQ(fits.fontSize, 30);
}

TEST_F(TextLayoutTest, ShrinkStopsAtTheMinimumAndCuts) {
  // The box is too small for this text even at size 8, so shrinking ends at minSize and the rest
  // is cut.
  TextStyle s = style(30, {30, 12}, Overflow::ShrinkContent);
  s.minSize = 8;
  auto l = fonts_->layoutUncached("a long long long long text", s);
  EXPECT_EQ(l.fontSize, 8);
  EXPECT_TRUE(l.clamped);
  EXPECT_EQ(l.lines.size(), 1u);
}

TEST_F(TextLayoutTest, ClampCutsLinesBelowTheBox) {
  float lh = fonts_->lineHeight("", 20);
  // Two lines fit with 3 pixels left over, which is too little for a third.
  auto l = fonts_->layoutUncached("a\nb\nc\nd\ne", style(20, {200, 2 * lh + 3}));
  EXPECT_EQ(l.lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(l.clamped);
  // A box lower than one line still shows the first line.
  auto tiny = fonts_->layoutUncached("a\nb", style(20, {200, 4}));
  EXPECT_EQ(tiny.lines.size(), 1u);
}

TEST_F(TextLayoutTest, ResizeModesSetTheBox) {
  auto freely = fonts_->layoutUncached("one two three", style(20, {10, 10}, Overflow::ResizeFreely));
  EXPECT_EQ(freely.lines.size(), 1u);  // no wrapping
  EXPECT_EQ(freely.boxSize, freely.printedSize);

  float w = width("one two");
  // The width still wraps the text here, but the height of 5 is replaced by that of the two lines.
  auto height = fonts_->layoutUncached("one two three", style(20, {w + 2, 5}, Overflow::ResizeHeight));
  EXPECT_EQ(height.lines.size(), 2u);
  EXPECT_FLOAT_EQ(height.boxSize.x, w + 2);
  EXPECT_FLOAT_EQ(height.boxSize.y, height.printedSize.y);
}

TEST_F(TextLayoutTest, MaxLinesCuts) {
  TextStyle s = style(20, {0, 0}, Overflow::ResizeFreely);
  // The line limit holds even in a mode that lets the box grow, and it also sets the clamped flag.
  s.maxLines = 2;
  auto l = fonts_->layoutUncached("1\n2\n3", s);
  EXPECT_EQ(l.lines.size(), 2u);
  EXPECT_TRUE(l.clamped);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
  const Vec2 box{200, 100};
  auto at = [&](HAlign h, VAlign v) {
    TextStyle s = style(20, box);
    s.align = h;
    s.valign = v;
    return fonts_->layoutUncached("Hi", s);
  };
  auto left = at(HAlign::Left, VAlign::Top);
  auto center = at(HAlign::Center, VAlign::Middle);
  auto right = at(HAlign::Right, VAlign::Bottom);
  float w = left.printedSize.x;
  EXPECT_NEAR(center.textOffset.x, (box.x - w) / 2, 1.0);
  EXPECT_NEAR(right.textOffset.x, box.x - w, 1.0);
  EXPECT_FLOAT_EQ(left.textOffset.y, 0);
  EXPECT_NEAR(center.textOffset.y, (box.y - left.printedSize.y) / 2, 1.0);
  EXPECT_NEAR(right.textOffset.y, box.y - left.printedSize.y, 0.01);
  ASSERT_FALSE(right.glyphs.empty());
  // Glyph positions already include the alignment, so the first glyph moves by the whole free
  // width.
  EXPECT_NEAR(right.glyphs[0].x - left.glyphs[0].x, box.x - w, 1.0);
}

TEST_F(TextLayoutTest, ColourCodesColourGlyphsAndCanBeSwitchedOff) {
  auto coded = fonts_->layoutUncached("[ff0000]ab[-]c", style());
  // The codes leave no glyphs, only a, b and c. After [-] the colour is white again, so the green
  // of c is 1.
  ASSERT_EQ(coded.glyphs.size(), 3u);
  EXPECT_FLOAT_EQ(coded.glyphs[0].color.g, 0);
  EXPECT_FLOAT_EQ(coded.glyphs[2].color.g, 1);
  EXPECT_EQ(coded.lines[0], "abc");

  TextStyle raw = style();
  raw.markup = false;
  auto typed = fonts_->layoutUncached("[ff0000]ab", raw);
  EXPECT_EQ(typed.lines[0], "[ff0000]ab");
  // Eight characters of the code and two letters, each with its own glyph.
  EXPECT_EQ(typed.glyphs.size(), 10u);
}

TEST_F(TextLayoutTest, BoldIsWiderAndUnderlineMakesARule) {
  EXPECT_GT(fonts_->layoutUncached("[b]Market[/b]", style()).printedSize.x,
            fonts_->layoutUncached("Market", style()).printedSize.x);
  auto u = fonts_->layoutUncached("a [u]bc[/u] d", style());
  // One rule spans both underlined letters; there is not one for each.
  ASSERT_EQ(u.rules.size(), 1u);
  EXPECT_GT(u.rules[0].rect.width, 5);
}

TEST_F(TextLayoutTest, CacheReturnsTheSameLayoutForTheSameTextAndStyle) {
  // The suite shares fonts_, so layouts cached by an earlier test would upset the count at the
  // end.
  fonts_->clearLayoutCache();
  auto a = fonts_->layout("Shop", style());
  auto b = fonts_->layout("Shop", style());
  auto c = fonts_->layout("Shop", style(21));
  // Comparing pointers tells a shared layout from an equal copy.
  EXPECT_EQ(a.get(), b.get());
  EXPECT_NE(a.get(), c.get());
  EXPECT_EQ(fonts_->layoutCacheSize(), 2u);
}

TEST_F(TextLayoutTest, UnknownFamilyUsesTheDefaultWithOneWarning) {
  gfxtest::LogCapture log;
  // No other test here uses this family name; an earlier use on the shared fonts could have used
  // up the single warning.
  TextStyle s = style();
  s.font = "NoSuchFont";
  auto a = fonts_->layoutUncached("abc", s);
  fonts_->layoutUncached("abc", s);
  EXPECT_EQ(a.printedSize, fonts_->layoutUncached("abc", style()).printedSize);
  EXPECT_EQ(log.count("NoSuchFont"), 1);
}

// Does not use the fixture, which would skip it on a machine without DejaVu Sans. The log is
// captured before Fonts is made, so that a message from its construction is caught.
TEST(Fonts, WithoutFontFilesTextDrawsAsBoxesAndSaysSo) {
  gfxtest::LogCapture log;
  Fonts fonts({std::filesystem::path(SKY_BINARY_DIR) / "no-fonts-here"}, false);
  EXPECT_FALSE(fonts.available());
  EXPECT_EQ(log.count("No DejaVuSans.ttf found"), 1);
  TextStyle s;
  s.size = 20;
  auto l = fonts.layoutUncached("ab c", s);
  ASSERT_EQ(l.glyphs.size(), 3u);  // a box per letter, none for the space
  EXPECT_GT(l.glyphs[0].bitmap->width, 0);
  EXPECT_GT(l.printedSize.x, 0);
  EXPECT_GT(l.printedSize.y, 0);
}

TEST(Fonts, UnreadableFontFileIsRefused) {
  gfxtest::LogCapture log;
  Fonts fonts;
  std::string bad = (std::filesystem::path(SKY_BINARY_DIR) / "no-such-font.ttf").string();
  EXPECT_FALSE(fonts.addFamily("Broken", bad));
  EXPECT_EQ(log.count("no-such-font.ttf"), 1);
  // A family whose file cannot be read must not stay registered under its name.
  EXPECT_FALSE(fonts.hasFamily("Broken"));
}

}  // namespace
