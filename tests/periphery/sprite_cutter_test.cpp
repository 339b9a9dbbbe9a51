// The sprite sheet cutter: its animation data (keys without quotes, ".5" fractions dropped) and the
// frames it cuts from a small fixture sheet, against stored pictures (SKY_UPDATE_GOLDEN=1 renews
// them), with the marker pixel of each frame where its offset puts it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/gfx/image.h"
#include "engine/gfx/image_compare.h"
#include "periphery/cuter_engine.h"
#include "support/engine_fixture.h"

namespace sky::test {
namespace {

using Frame = CuterEngine::Frame;
constexpr eng::gfx::Rgba8 kRed{220, 40, 40, 255}, kBlue{40, 60, 220, 255}, kMark{30, 200, 60, 255};
// The white makes no difference to the checks below: around a cut frame they look only at the
// alpha, which must be 0.
constexpr eng::gfx::Rgba8 kClear{255, 255, 255, 0};

// 6 x 4: a red block of 2 x 3 at the top left, a blue one of 3 x 2 at (3, 1); each block's top-left
// pixel is the green marker.
eng::gfx::Image FixtureSheet() {
  eng::gfx::Image sheet(6, 4);
  sheet.fill(kClear);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) sheet.setStraight(x, y, kRed);
  for (int y = 1; y < 3; ++y)
    for (int x = 3; x < 6; ++x) sheet.setStraight(x, y, kBlue);
  sheet.setStraight(0, 0, kMark);
  sheet.setStraight(3, 1, kMark);
  return sheet;
}

// The second record's offsets carry halves, and both lose them toward zero: -3.5 is read as -3,
// not -4, and 1.5 as 1.
constexpr const char* kFixtureData = "[{x:0,y:0,w:2,h:3,ox:0,oy:0},\n {x:3,y:1,w:3,h:2,ox:-3.5,oy:1.5}]\n";

TEST(SpriteCutterData, KeysWithoutQuotesAndHalvesAreRead) {
  const struct {
    const char* name;
    const char* text;
    // An empty list and nullopt are different answers: "[]" is valid data with no frames, while
    // nullopt means that the text could not be read as a list of records.
    std::optional<std::vector<Frame>> frames;
  } cases[] = {
      {"the fixture's data", kFixtureData, std::vector<Frame>{{0, 0, 2, 3, 0, 0}, {3, 1, 3, 2, -3, 1}}},
      {"lines joined", "[{x:1,\ny:2,\r\nw:3,h:4,ox:5,oy:6}]", std::vector<Frame>{{1, 2, 3, 4, 5, 6}}},
      {"no frames", "[]", std::vector<Frame>{}},
      {"not a list", "{x:1}", std::nullopt},
      {"a record that is no record", "[5]", std::nullopt},
      {"broken text", "[{x:1,", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CuterEngine::ParseAnimationData(c.text), c.frames);
  }
}

class SpriteCutterTest : public EngineTest {};

TEST_F(SpriteCutterTest, EachFrameIsCutIntoItsPictureAtItsOffset) {
  const auto dir = TempDir();
  ASSERT_TRUE(eng::gfx::savePng(FixtureSheet(), dir / "sheet.png"));
  std::ofstream(dir / "sheet.txt") << kFixtureData;
  ASSERT_TRUE(CuterEngine::CutSheet(dir / "sheet.png", dir / "sheet.txt", "sheet", 8, 8, dir / "cuts"));
  const struct {
    // Offsets count from the middle of the 8 x 8 picture, so a marker lands at (4 + ox, 4 + oy):
    // (4, 4) for the first frame, and (4 - 3, 4 + 1) = (1, 5) for the second. The block pixel is
    // the corner opposite the marker, so a block cut too small or shifted shows as well.
    int markX, markY;
    eng::gfx::Rgba8 block;
    int blockX, blockY;  // a pixel of the block beside its marker
  } expected[] = {{4, 4, kRed, 5, 6}, {1, 5, kBlue, 3, 6}};
  const bool update = std::getenv("SKY_UPDATE_GOLDEN") != nullptr;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const auto cut = dir / "cuts" / ("sheet" + std::to_string(i) + ".png");
    const auto picture = eng::gfx::loadImage(cut);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width(), 8);
    ASSERT_EQ(picture->height(), 8);
    EXPECT_EQ(picture->straightAt(expected[i].markX, expected[i].markY), kMark);
    EXPECT_EQ(picture->straightAt(expected[i].blockX, expected[i].blockY), expected[i].block);
    EXPECT_EQ(picture->straightAt(0, 0).a, 0) << "around the frame the picture is clear";
    const auto stored = std::filesystem::path(SKY_SOURCE_DIR) / "tests/golden" / ("sprite_cut_" + std::to_string(i) + ".png");
    // The copy comes before the comparison, so a renewing run compares the cut with itself. The
    // EXPECT checks above do not stop the test, so a picture with a misplaced marker is still
    // stored; look at the results before keeping them.
    if (update) std::filesystem::copy_file(cut, stored, std::filesystem::copy_options::overwrite_existing);
    const auto same = eng::gfx::comparePngs(cut, stored, {.channelTolerance = 0, .maxDifferingFraction = 0});
    EXPECT_TRUE(same.match) << same.summary();
  }
}

TEST_F(SpriteCutterTest, AFramePastThePictureIsCutToWhatFitsAndAMissingSheetFails) {
  const std::vector<eng::gfx::Image> cut =
      CuterEngine::CutFrames(FixtureSheet(), {{0, 0, 2, 3, 3, 0}, {4, 2, 4, 4, 0, 0}}, 8, 8);
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(cut[0].straightAt(7, 4), kMark) << "the marker still stands where its offset puts it";
  EXPECT_TRUE(Logged("frame 0 reaches past"));
  EXPECT_TRUE(Logged("frame 1 reaches past")) << "a block past the sheet's edge";
  const auto dir = TempDir();
  EXPECT_FALSE(CuterEngine::CutSheet(dir / "none.png", dir / "none.txt", "none", 8, 8, dir));
  // The first call had neither file. With the data in place the absent sheet alone must make the
  // cut fail, and no picture may be written.
  std::ofstream(dir / "none.txt") << kFixtureData;
  EXPECT_FALSE(CuterEngine::CutSheet(dir / "none.png", dir / "none.txt", "none", 8, 8, dir)) << "no sheet";
  EXPECT_FALSE(std::filesystem::exists(dir / "none0.png"));
}

}  // namespace
}  // namespace sky::test
