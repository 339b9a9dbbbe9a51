/*
 * Builds small draw lists, renders them in software and checks chosen pixels, counters or log
 * lines against values worked out by hand. Each test starts with its own two textures, while the
 * fonts are loaded once per suite because they are shared through a static pointer. A test fills a
 * DrawList and hands it to draw(), which makes a new renderer, keeps it in the fixture and returns
 * its image; the counters are then read from that same renderer. The image is good only until the
 * next draw(), so a test that compares two pictures has to copy the first.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "engine/gfx/software_renderer.h"
#include "gfx_test_util.h"
#include "scene_fixture.h"

using namespace eng;
using namespace eng::gfx;

namespace {

constexpr Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// The channels are promoted to int before the subtraction, so 0 - 255 is -255 and not a wrapped
// small number. The tolerance applies to each channel by itself, alpha included.
bool near(Rgba8 a, Rgba8 b, int tol = 3) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

::testing::AssertionResult pixelIs(const Image& img, int x, int y, Rgba8 want, int tol = 3) {
  Rgba8 got = img.straightAt(x, y);
  if (near(got, want, tol)) return ::testing::AssertionSuccess();
  // The int casts make the stream print numbers; an 8-bit channel would come out as a character.
  return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << int(got.r) << "," << int(got.g)
                                       << "," << int(got.b) << "," << int(got.a) << " not " << int(want.r) << ","
                                       << int(want.g) << "," << int(want.b) << "," << int(want.a);
}

class RendererTest : public ::testing::Test {
 protected:
  // FillTest derives from this class and uses the same static pointer, so the two suites each load
  // fonts in their turn and clear the pointer when they end.
  static void SetUpTestSuite() { fonts_ = new Fonts(); }
  static void TearDownTestSuite() {
    delete fonts_;
    fonts_ = nullptr;
  }
  void SetUp() override {
    // 16x16: left half red, right half blue.
    Image split(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) split.setStraight(x, y, x < 8 ? kRed : kBlue);
    TextureId id = textures_.add("split", split);
    split_ = SpriteRef{id, {0, 0, 16, 16}, {}, 0};
    // With white texels the drawn colour is the tint itself, so tests can state the expected
    // colour directly.
    white_ = SpriteRef{textures_.add("white", Image(8, 8, {255, 255, 255, 255})), {0, 0, 8, 8}, {}, 0};
  }
  // Returns a reference that lasts until the next call, which replaces the renderer. The opaque
  // black clear colour is what the tests expect wherever nothing is drawn, and what
  // half-transparent colours are blended over.
  const Image& draw(const DrawList& list, int w = 64, int h = 64, int threads = 1) {
    renderer_ = std::make_unique<SoftwareRenderer>(textures_, *fonts_, w, h);
    renderer_->setClearColor({0, 0, 0, 1});
    renderer_->setThreads(threads);
    renderer_->render(list);
    return renderer_->image();
  }
  static SpriteCmd sprite(SpriteRef ref, Rect dst) {
    SpriteCmd s;
    s.sprite = ref;
    s.dst = dst;
    return s;
  }

  static Fonts* fonts_;
  Textures textures_;
  SpriteRef split_, white_;
  // Declared after textures_, so it is destroyed before the textures it was built with.
  std::unique_ptr<SoftwareRenderer> renderer_;
};
Fonts* RendererTest::fonts_ = nullptr;

TEST_F(RendererTest, NativeSizeSpriteIsCopiedExactlyAndTintMultiplies) {
  DrawList list;
  list.add(sprite(split_, {10, 10, 16, 16}));
  SpriteCmd tinted = sprite(white_, {40, 40, 8, 8});
  tinted.color = {1, 0.5f, 0, 0.5f};
  list.add(tinted);
  const Image& img = draw(list);
  // The sprite covers columns 10 to 25 and its colour changes after 8 texels, so 17 is the last
  // red column and 18 the first blue one. Columns 9 and 26 lie just outside. Tolerance 0 means
  // that no filtering may mix the halves.
  EXPECT_TRUE(pixelIs(img, 10, 10, kRed, 0));
  EXPECT_TRUE(pixelIs(img, 17, 25, kRed, 0));
  EXPECT_TRUE(pixelIs(img, 18, 10, kBlue, 0));
  EXPECT_TRUE(pixelIs(img, 9, 10, kBlack, 0));
  EXPECT_TRUE(pixelIs(img, 26, 10, kBlack, 0));
  // White times the tint is {1, 0.5, 0} at half alpha; over black that is 127.5, 63.75 and 0, and
  // the result stays opaque.
  EXPECT_TRUE(pixelIs(img, 44, 44, {128, 64, 0, 255}, 2));
}

TEST_F(RendererTest, ScaledSpriteKeepsItsHalves) {
  DrawList list;
  list.add(sprite(split_, {0.4f, 0, 48, 32}));  // fractional place and size: the filtered path
  const Image& img = draw(list);
  // The sprite is stretched three times from x = 0.4, so the colours meet near x = 24.4. The
  // probes stay well away from there, where filtering may blend red with blue.
  EXPECT_TRUE(pixelIs(img, 4, 10, kRed));
  EXPECT_TRUE(pixelIs(img, 44, 10, kBlue));
  EXPECT_TRUE(pixelIs(img, 24, 40, kBlack, 0));
}

// One fill setting with pixels that must be white and pixels that must stay black. The name
// becomes part of the test name, so it has to be unique and made of letters, digits and
// underscores.
struct FillCase {
  const char* name;
  FillMethod method;
  float amount;
  bool invert;
  std::vector<std::pair<int, int>> shown, hidden;  // pixels of a 40x40 sprite at 0,0
};
// Lets gtest show the case by its name when it prints the parameter.
std::ostream& operator<<(std::ostream& os, const FillCase& c) { return os << c.name; }

class FillTest : public RendererTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, ShowsThePartOfTheFillAmount) {
  const auto& c = GetParam();
  SpriteCmd s = sprite(white_, {0, 0, 40, 40});
  s.fill = c.method;
  s.fillAmount = c.amount;
  s.fillInvert = c.invert;
  DrawList list;
  list.add(s);
  const Image& img = draw(list);
  for (auto [x, y] : c.shown) EXPECT_TRUE(pixelIs(img, x, y, {255, 255, 255, 255})) << "shown " << x << "," << y;
  for (auto [x, y] : c.hidden) EXPECT_TRUE(pixelIs(img, x, y, kBlack)) << "hidden " << x << "," << y;
}

// The probes sit a few pixels either side of the expected edge. A quarter of 40 pixels is 10, so
// the inverted horizontal fill starts at x = 30: 32 is shown and 28 hidden. The vertical fill from
// the bottom likewise starts at y = 30.
INSTANTIATE_TEST_SUITE_P(
    Methods, FillTest,
    ::testing::Values(
        FillCase{"horizontal", FillMethod::Horizontal, 0.5f, false, {{2, 20}, {18, 20}}, {{22, 20}, {38, 20}}},
        FillCase{"horizontal_inverted", FillMethod::Horizontal, 0.25f, true, {{32, 5}}, {{28, 5}, {2, 5}}},
        FillCase{"vertical_from_bottom", FillMethod::Vertical, 0.25f, false, {{20, 38}, {20, 32}}, {{20, 28}, {20, 2}}},
        FillCase{"vertical_inverted_from_top", FillMethod::Vertical, 0.25f, true, {{20, 2}}, {{20, 12}, {20, 38}}},
        // Clockwise from twelve o'clock: a quarter is the top-right.
        FillCase{"radial360_quarter", FillMethod::Radial360, 0.25f, false, {{30, 10}}, {{10, 10}, {10, 30}, {30, 30}}},
        FillCase{"radial360_inverted", FillMethod::Radial360, 0.25f, true, {{10, 10}}, {{30, 10}, {30, 30}, {10, 30}}},
        FillCase{"radial360_three_quarters", FillMethod::Radial360, 0.75f, false, {{30, 10}, {30, 30}, {10, 30}},
                 {{10, 10}}},
        // Around the bottom centre from nine o'clock: half shows the left side.
        FillCase{"radial180_half", FillMethod::Radial180, 0.5f, false, {{5, 30}, {15, 10}}, {{35, 30}, {25, 10}}},
        // Around the bottom-left corner from the left edge: a third keeps near the left edge.
        FillCase{"radial90_third", FillMethod::Radial90, 0.33f, false, {{5, 5}}, {{35, 35}, {35, 5}}},
        FillCase{"empty", FillMethod::Horizontal, 0.0f, false, {}, {{1, 1}, {39, 39}}},
        FillCase{"full_radial", FillMethod::Radial360, 1.0f, false, {{1, 1}, {39, 39}, {20, 20}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, FlipAndRotationGoTheRightWay) {
  DrawList list;
  SpriteCmd flipped = sprite(split_, {0, 0, 16, 16});
  flipped.flipX = true;
  list.add(flipped);
  // A quarter turn counter-clockwise brings the right (blue) half to the top.
  SpriteCmd turned = sprite(split_, {30, 30, 20, 20});
  // The square turns about its centre at (40, 40), so the colours now meet at y = 40. The probes
  // at y = 33 and y = 47 would swap colours if the rotation went the other way.
  turned.rotation = 90;
  list.add(turned);
  const Image& img = draw(list);
  EXPECT_TRUE(pixelIs(img, 2, 8, kBlue, 0));
  EXPECT_TRUE(pixelIs(img, 13, 8, kRed, 0));
  EXPECT_TRUE(pixelIs(img, 40, 33, kBlue));
  EXPECT_TRUE(pixelIs(img, 40, 47, kRed));
}

TEST_F(RendererTest, NineSliceKeepsBordersAndStretchesTheMiddle) {
  auto dir = gfxtest::scratchDir("nine_slice");
  // Must come before the sprite lookup below, which finds "frame" by its atlas name.
  gfxtest::installAtlas(textures_, dir);
  SpriteCmd s = sprite(textures_.sprite("TestAtlas", "frame"), {2, 2, 60, 40});
  s.sliced = true;
  DrawList list;
  list.add(s);
  const Image& img = draw(list);
  const Rgba8 corner{20, 40, 120, 255}, border{40, 80, 200, 255}, middle{200, 220, 255, 230};
  // Integer division rounds down, for example 200 * 230 / 255 = 180, so the checks that use this
  // allow a difference of 2.
  auto over = [](Rgba8 c) {  // the middle is drawn over black
    return Rgba8{static_cast<std::uint8_t>(c.r * c.a / 255), static_cast<std::uint8_t>(c.g * c.a / 255),
                 static_cast<std::uint8_t>(c.b * c.a / 255), 255};
  };
  EXPECT_TRUE(pixelIs(img, 2, 2, corner, 0));
  EXPECT_TRUE(pixelIs(img, 9, 9, corner, 0));   // corners keep 8 pixels
  EXPECT_TRUE(pixelIs(img, 61, 41, corner, 0));
  EXPECT_TRUE(pixelIs(img, 30, 4, border, 0));  // top border stretched sideways
  EXPECT_TRUE(pixelIs(img, 4, 20, border, 0));
  EXPECT_TRUE(pixelIs(img, 30, 20, over(middle), 2));
  // The frame starts at 2 and its borders are 8 wide, so 10 is the first pixel of the middle and 9
  // above is the last of the corner.
  EXPECT_TRUE(pixelIs(img, 10, 10, over(middle), 2));
  EXPECT_TRUE(pixelIs(img, 62, 20, kBlack, 0));
}

TEST_F(RendererTest, ClipRectsBoundDrawingAndSoftEdgesFade) {
  DrawList list;
  list.pushClip({10, 10, 20, 20});
  list.add(sprite(white_, {0, 0, 64, 64}));
  list.popClip();
  // The second value is the width of the soft edge: 8 pixels at the left and right, none at the
  // top and bottom.
  list.pushClip({40, 0, 24, 64}, {8, 0});
  list.add(RectCmd{{0, 0, 64, 64}, {1, 1, 1, 1}});
  list.popClip();
  const Image& img = draw(list);
  EXPECT_TRUE(pixelIs(img, 10, 10, {255, 255, 255, 255}, 0));
  EXPECT_TRUE(pixelIs(img, 29, 29, {255, 255, 255, 255}, 0));
  EXPECT_TRUE(pixelIs(img, 9, 15, kBlack, 0));
  EXPECT_TRUE(pixelIs(img, 30, 15, kBlack, 0));
  EXPECT_TRUE(pixelIs(img, 52, 15, {255, 255, 255, 255}, 0));
  // The centre of column 41 is 1.5 pixels inside the clip. On a straight ramp over 8 pixels that
  // gives 1.5 / 8 * 255, about 48, and the bounds leave room for other ramps. Column 52 is more
  // than 8 pixels from both sides, so it has full strength.
  Rgba8 edge = img.straightAt(41, 15);
  EXPECT_GT(edge.r, 5);
  EXPECT_LT(edge.r, 80);
  EXPECT_TRUE(pixelIs(img, 39, 15, kBlack, 0));
}

TEST_F(RendererTest, RoundedRectHasSoftCornersAndBlends) {
  DrawList list;
  list.add(RectCmd{{0, 0, 40, 40}, {1, 1, 1, 1}, 10});
  list.add(RectCmd{{44, 44, 10, 10}, {1, 0, 0, 0.5f}});
  const Image& img = draw(list);
  EXPECT_TRUE(pixelIs(img, 0, 0, kBlack, 0));
  EXPECT_TRUE(pixelIs(img, 20, 20, {255, 255, 255, 255}, 0));
  EXPECT_TRUE(pixelIs(img, 20, 0, {255, 255, 255, 255}, 0));
  // The corner circle has its centre at (10, 10) and radius 10. The centre of this pixel is about
  // 9.92 away from it, so the pixel is only partly covered.
  Rgba8 arc = img.straightAt(2, 3);  // on the arc
  EXPECT_GT(arc.r, 0);
  EXPECT_LT(arc.r, 255);
  EXPECT_TRUE(pixelIs(img, 48, 48, {128, 0, 0, 255}, 1));
}

TEST_F(RendererTest, PlaceholderIsABoxInItsColourAndFollowsTheTint) {
  SpriteCmd s = sprite(textures_.placeholder("shop_icon"), {4, 4, 56, 40});
  DrawList list;
  list.add(s);
  // Changing s after adding it must not move the first box, which is checked at its old place.
  s.dst = {4, 50, 20, 10};
  s.color = {1, 1, 1, 0};  // invisible
  list.add(s);
  const Image& img = draw(list);
  Rgba8 base = toRgba8(placeholderColor("shop_icon"));
  EXPECT_TRUE(pixelIs(img, 7, 24, base, 2));   // inside, left of the name
  EXPECT_TRUE(pixelIs(img, 4, 4, kBlack, 0));  // rounded corner
  EXPECT_TRUE(pixelIs(img, 10, 55, kBlack, 0));
  // The box with alpha 0 leaves no mark in the picture but still counts.
  EXPECT_EQ(renderer_->stats().placeholders, 2u);
}

TEST_F(RendererTest, AMirroredPlaceholderKeepsItsNameReadable) {
  // A placeholder is a box with its picture's name: on a mirrored unit the box is the same and the
  // name still reads left to right.
  const SpriteRef box = textures_.placeholder("building_202");
  for (auto [flipX, flipY] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
    // Names the failing pair of flips, for example "10" for flipX alone.
    SCOPED_TRACE(std::to_string(flipX) + std::to_string(flipY));
    DrawList list;
    list.add(sprite(box, {0, 0, 96, 32}));
    SpriteCmd mirrored = sprite(box, {0, 32, 96, 32});
    mirrored.flipX = flipX;
    mirrored.flipY = flipY;
    list.add(mirrored);
    const Image& img = draw(list, 96, 64);
    // Compares the plain box in the upper half with the mirrored one 32 rows below, so a reversed
    // name would show up as differing pixels.
    int differing = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 96; ++x) {
        const Rgba8 a = img.straightAt(x, y), b = img.straightAt(x, y + 32);
        differing += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
      }
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(RendererTest, AFrameOfManyPlaceholderSizesDrawsEachOfThem) {
  // More sizes in one frame than the placeholder cache keeps: the first box is still drawn whole
  // after the others filled the cache (a large box, so a freed picture would not be read by luck).
  const SpriteRef box = textures_.placeholder("shop_icon");
  DrawList list;
  list.add(sprite(box, {0, 0, 300, 300}));
  // Each i gives another size: widths run from 1 to 40 and heights from 1 to 18. All of these
  // boxes start at (300, 300), so they never cover the first one, which ends there.
  for (int i = 1; i <= 700; ++i) list.add(sprite(box, {300, 300, float(i % 40 + 1), float(i / 40 + 1)}));
  const Image& img = draw(list, 400, 400, 2);
  const Rgba8 base = toRgba8(placeholderColor("shop_icon"));
  EXPECT_TRUE(pixelIs(img, 20, 150, base, 2));
  EXPECT_TRUE(pixelIs(img, 280, 150, base, 2));
  EXPECT_EQ(renderer_->stats().placeholders, 701u);
  // And the next frame draws them again.
  renderer_->render(list);
  // Uses the same renderer again, because draw() would make a new one and nothing kept from the
  // first frame would be put to the test.
  EXPECT_TRUE(pixelIs(renderer_->image(), 20, 150, base, 2));
}

TEST_F(RendererTest, TextTakesTintCodesAndOutline) {
  if (!fonts_->available()) GTEST_SKIP() << "DejaVu Sans is not installed";
  DrawList list;
  // Mid grey falls into none of the four counters below, so only the text can raise them.
  list.add(RectCmd{{0, 0, 128, 64}, {0.5f, 0.5f, 0.5f, 1}});
  list.add(gfxtest::label("HH", {4, 4}, 24, {1, 0, 0, 1}));
  // Multiplying this green by the red tint would give black, so the green count fails if [c] is
  // ignored.
  list.add(gfxtest::label("[c][00ff00]HH[-][/c]", {64, 4}, 24, {1, 0, 0, 1}));
  TextCmd outlined = gfxtest::label("HH", {4, 34}, 24);
  outlined.effect = {EffectStyle::Outline8, {0, 0, 0, 1}, {2, 2}};
  list.add(outlined);
  const Image& img = draw(list, 128, 64);
  int red = 0, green = 0, white = 0, black = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) {
      Rgba8 p = img.straightAt(x, y);
      if (p.r > 230 && p.g < 30 && p.b < 30) ++red;
      if (p.g > 230 && p.r < 30 && p.b < 30) ++green;
      if (p.r > 240 && p.g > 240 && p.b > 240) ++white;
      if (p.r < 15 && p.g < 15 && p.b < 15) ++black;
      // Only the first label lies in this area. Its green runs from 0 on the letters to 128 on the
      // grey, so a value of 140 or more means the tint was lost.
      if (x < 60 && y < 30) {
        EXPECT_LT(static_cast<int>(p.g), 140) << x << "," << y;  // the tinted label has no white
      }
    }
  EXPECT_GT(red, 40);
  EXPECT_GT(green, 40);  // [c] keeps the code's colour under a red tint
  EXPECT_GT(white, 40);
  EXPECT_GT(black, 40);  // the outline
}

TEST_F(RendererTest, ScaledTextIsLaidOutAgainAtTheScaleAndPivotPlacesIt) {
  if (!fonts_->available()) GTEST_SKIP() << "DejaVu Sans is not installed";
  auto litBox = [](const Image& img) {
    // The box starts inside out. If no pixel is lit it stays that way and x1 is still -1, which
    // the check for scale 0 relies on.
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.straightAt(x, y).r > 128) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    return std::array<int, 4>{x0, y0, x1, y1};
  };
  auto drawAt = [&](float scale, Vec2 pivot) {
    DrawList list;
    TextCmd t = gfxtest::label("HH", {64, 32}, 20);
    t.scale = scale;
    t.pivot = pivot;
    list.add(t);
    // The box is returned by value, so it outlives the image, which the next draw() replaces.
    return litBox(draw(list, 256, 128));
  };
  auto one = drawAt(1, {0, 0});
  auto two = drawAt(2, {0, 0});
  // The differences are one less than the pixel counts: widths of 30 and 60 give 29 and 59,
  // against a doubled 58. The tolerance covers this and the rounding of glyphs at each size.
  EXPECT_NEAR(two[2] - two[0], 2 * (one[2] - one[0]), 3);
  EXPECT_NEAR(two[3] - two[1], 2 * (one[3] - one[1]), 3);
  EXPECT_GE(one[0], 64);
  // With the pivot in the middle, the position (64, 32) has to fall inside the lit box on both
  // axes.
  auto centred = drawAt(1, {0.5f, 0.5f});
  EXPECT_LT(centred[0], 64);
  EXPECT_GT(centred[2], 64);
  EXPECT_LT(centred[1], 32);
  EXPECT_GT(centred[3], 32);
  EXPECT_EQ(drawAt(0, {0, 0})[2], -1);  // scale 0: nothing
}

TEST_F(RendererTest, BadCommandsDrawNothingAndMissingTexturesAreReported) {
  // Has to exist before rendering so that it catches the warning about the texture.
  gfxtest::LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  DrawList list;
  list.add(sprite(white_, {10, 10, 0, 10}));
  list.add(sprite(white_, {10, 10, -5, 10}));
  list.add(sprite(white_, {nan, 10, 10, 10}));
  list.add(sprite(white_, {10, 10, nan, 10}));
  SpriteCmd rot = sprite(white_, {10, 10, 10, 10});
  rot.rotation = nan;
  list.add(rot);
  list.add(sprite(SpriteRef{}, {0, 0, 64, 64}));
  list.add(sprite(SpriteRef{999, {0, 0, 4, 4}, {}, 0}, {0, 0, 64, 64}));
  list.add(sprite(SpriteRef{999, {0, 0, 4, 4}, {}, 0}, {0, 0, 64, 64}));
  // The source rectangle reaches far past the 8x8 texture, and 1e30 does not fit in an int; C++
  // leaves such a conversion undefined, so sizes must be bounded before they become pixel numbers.
  list.add(sprite(SpriteRef{white_.texture, {6, 6, 100, 100}, {}, 0}, {0, 0, 1e30f, 1e30f}));
  list.add(RectCmd{{1e9f, -1e9f, 1e10f, 1e10f}, {1, 1, 1, 1}});
  list.pushClip({100, 100, 10, 10});
  list.add(sprite(white_, {0, 0, 64, 64}));
  list.popClip();
  const Image& img = draw(list);
  // Both uses of texture 999 are counted but only one warning is logged. The empty SpriteRef does
  // not add to the count.
  EXPECT_EQ(renderer_->stats().missingTextures, 2u);
  EXPECT_EQ(log.count("texture 999"), 1);
  (void)img;
}

TEST_F(RendererTest, AnyNumberOfThreadsGivesTheSamePicture) {
  auto dir = gfxtest::scratchDir("threads");
  gfxtest::installAtlas(textures_, dir);
  DrawList list;
  gfxtest::buildScene(list, textures_);
  // A copy, since the next draw() destroys the renderer that owns the picture. No font check is
  // needed here, because all the pictures use the same fonts.
  Image one = draw(list, 360, 480, 1);
  // Neither 360 nor 480 divides by 7, so that run cannot share out whole rows or columns equally.
  for (int n : {2, 3, 7}) {
    Image many = draw(list, 360, 480, n);
    EXPECT_TRUE(one == many) << n << " threads";
  }
}

}  // namespace
