/*
 * Renders the shared scene and compares it with a PNG kept in the source tree, then tests the
 * comparison itself on small images with known differences. The scene test writes its actual
 * picture and the diff to a scratch directory, so a failure can be looked at. With the update
 * variable set, it replaces the stored picture and stops before comparing.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/gfx/image_compare.h"
#include "engine/gfx/software_renderer.h"
#include "gfx_test_util.h"
#include "scene_fixture.h"

using namespace eng;
using namespace eng::gfx;

// The stored picture is rewritten with SKY_UPDATE_GOLDEN=1 (look at it before committing it).
TEST(Screenshot, SceneMatchesTheStoredPicture) {
  Fonts fonts;
  // The stored picture contains text, so it can only match when the same font is there.
  if (!fonts.available()) GTEST_SKIP() << "DejaVu Sans is not installed";
  auto dir = gfxtest::scratchDir("screenshot");
  Textures textures;
  gfxtest::installAtlas(textures, dir);
  DrawList list;
  gfxtest::buildScene(list, textures);
  // The size must equal that of the stored picture, because a size mismatch is an error and not a
  // difference.
  SoftwareRenderer renderer(textures, fonts, 360, 480);
  renderer.render(list);
  // The one placeholder comes from "bakery_icon", which the test atlas does not hold.
  EXPECT_EQ(renderer.stats().placeholders, 1u);

  const auto golden = std::filesystem::path(SKY_SOURCE_DIR) / "tests" / "golden" / "gfx_scene.png";
  const char* update = std::getenv("SKY_UPDATE_GOLDEN");
  // getenv returns null for an unset variable, so that is tested before a string is made from it.
  // A value such as "0" does not rewrite the picture.
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(renderer.savePng(golden));
    // Skipping keeps a run that wrote the picture from being reported as a passed comparison.
    GTEST_SKIP() << "wrote " << golden;
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << "no stored picture; run once with SKY_UPDATE_GOLDEN=1";
  auto actual = dir / "gfx_scene.actual.png";
  ASSERT_TRUE(renderer.savePng(actual));
  CompareOptions opt;
  opt.channelTolerance = 16;
  // Allows 864 of the 172800 pixels to be beyond the channel tolerance.
  opt.maxDifferingFraction = 0.005;
  auto diff = dir / "gfx_scene.diff.png";
  auto result = comparePngs(actual, golden, opt, diff);
  EXPECT_TRUE(result.match) << result.summary() << "; see " << actual << " and " << diff;
}

TEST(ImageCompare, CountsPixelsBeyondTheToleranceAndWritesADiff) {
  auto dir = gfxtest::scratchDir("compare");
  Image a(10, 10, {100, 100, 100, 255});
  Image b = a;
  b.setStraight(1, 1, {110, 100, 100, 255});  // within 16
  b.setStraight(2, 2, {140, 100, 100, 255});  // beyond
  b.setStraight(3, 3, {100, 100, 100, 200});  // alpha differs
  CompareOptions opt;
  opt.channelTolerance = 16;
  opt.maxDifferingFraction = 0.015;
  auto r = compareImages(a, b, opt);
  // Of 100 pixels, the one that is 10 off is tolerated, while the ones that are 40 off in red and
  // 55 off in alpha count. That makes 0.02, above the limit of 0.015.
  EXPECT_EQ(r.differingPixels, 2u);
  EXPECT_DOUBLE_EQ(r.differingFraction, 0.02);
  EXPECT_EQ(r.maxChannelDelta, 55);
  EXPECT_FALSE(r.match);
  // A share equal to the limit still matches.
  opt.maxDifferingFraction = 0.02;
  EXPECT_TRUE(compareImages(a, b, opt).match);

  ASSERT_TRUE(savePng(a, dir / "a.png"));
  ASSERT_TRUE(savePng(b, dir / "b.png"));
  // At the limit of 0.02 set above, the files would match.
  opt.maxDifferingFraction = 0;
  auto f = comparePngs(dir / "a.png", dir / "b.png", opt, dir / "diff.png");
  EXPECT_FALSE(f.match);
  auto diff = loadImage(dir / "diff.png");
  ASSERT_TRUE(diff.has_value());
  EXPECT_EQ(diff->straightAt(2, 2), (Rgba8{255, 0, 0, 255}));
  EXPECT_NE(diff->straightAt(1, 1), (Rgba8{255, 0, 0, 255}));
}

TEST(ImageCompare, SizeMismatchAndMissingFilesAreErrors) {
  auto r = compareImages(Image(4, 4), Image(4, 5));
  EXPECT_FALSE(r.match);
  EXPECT_NE(r.error.find("size"), std::string::npos);
  auto m = comparePngs("/nonexistent/a.png", "/nonexistent/b.png");
  EXPECT_FALSE(m.match);
  EXPECT_NE(m.error.find("cannot read"), std::string::npos);
}
