/*
 * Runs Textures over real files in a scratch folder and checks what it returns, what it logs and
 * how often it goes looking. Sprites come from an atlas, a JSON file naming a picture and its
 * rectangles, or from a whole picture that a resolver finds by name. The tests swap in resolvers
 * of their own, often counting calls, because both hits and misses are remembered. Much of the
 * order matters: a log capture has to exist before the lookup whose lines it counts, and a miss
 * stays a miss until it is forgotten.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/gfx/textures.h"
#include "gfx_test_util.h"

using namespace eng;
using namespace eng::gfx;

namespace {

// Gives each test its own Textures with the test atlas installed, in a folder named after the
// running test, so that files one test writes are not found by another.
class AtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = gfxtest::scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    gfxtest::installAtlas(textures_, dir_);
  }
  std::filesystem::path dir_;
  Textures textures_;
};

TEST_F(AtlasTest, LoadsOnFirstUseFromTheJsonBesideThePicture) {
  SpriteRef frame = textures_.sprite("TestAtlas", "frame");
  ASSERT_TRUE(textures_.hasAtlas("TestAtlas"));
  EXPECT_FALSE(frame.isPlaceholder());
  EXPECT_EQ(frame.src, (IRect{32, 0, 24, 24}));
  EXPECT_EQ(frame.border, (Insets{8, 8, 8, 8}));
  const Image* img = textures_.image(frame.texture);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->width(), 64);
  // The picture went through PNG and back unchanged.
  EXPECT_EQ(img->straightAt(5, 16), (Rgba8{240, 140, 20, 255}));
  // An equal texture id shows that sprites of one atlas share a single picture.
  EXPECT_EQ(textures_.sprite("TestAtlas", "disc").texture, frame.texture);
  EXPECT_EQ(textures_.spriteNames("TestAtlas"), (std::vector<std::string>{"bar", "disc", "frame"}));
}

TEST_F(AtlasTest, MissingSpriteOrAtlasBecomesANamedPlaceholderReportedOnce) {
  gfxtest::LogCapture log;
  SpriteRef a = textures_.sprite("TestAtlas", "icon_gold");
  SpriteRef b = textures_.sprite("TestAtlas", "icon_gold");
  ASSERT_TRUE(a.isPlaceholder());
  EXPECT_EQ(a, b);
  EXPECT_EQ(textures_.placeholderName(a.placeholder), "icon_gold");
  // Two lookups of the same missing sprite, one line: the second is answered from what the first
  // left behind.
  EXPECT_EQ(log.count("icon_gold"), 1);

  int asked = 0;
  textures_.setResolver([&](std::string_view) -> std::optional<std::filesystem::path> {
    ++asked;
    return std::nullopt;
  });
  SpriteRef c = textures_.sprite("NoAtlas", "tree");
  // A different sprite name on purpose: the miss belongs to the atlas, so this lookup neither asks
  // the resolver again nor logs the atlas again.
  textures_.sprite("NoAtlas", "tree2");
  EXPECT_TRUE(c.isPlaceholder());
  EXPECT_EQ(textures_.placeholderName(c.placeholder), "tree");
  EXPECT_EQ(asked, 1);  // a missing atlas is looked for once
  EXPECT_EQ(log.count("NoAtlas"), 1);

  // A sprite of no atlas is a whole picture; a missing one is named once.
  SpriteRef d = textures_.sprite("", "storage_10");
  // Asks for the same missing picture by the other route; the single log line below shows that
  // both routes share the memory of misses.
  textures_.pictureSprite("storage_10");
  EXPECT_TRUE(d.isPlaceholder());
  EXPECT_EQ(log.count("storage_10"), 1);
  const TextureId picture = textures_.add("unit_500", Image(8, 6));
  EXPECT_EQ(textures_.sprite("", "unit_500").texture, picture);
  EXPECT_EQ(textures_.sprite("", "unit_500").src, (IRect{0, 0, 8, 6}));
}

// One atlas file that must not load. The name also becomes part of the test's name, and the last
// field is text that the log must contain.
struct BadAtlasCase {
  const char* name;
  std::string json;
  const char* logged;
};

class BadAtlas : public AtlasTest, public ::testing::WithParamInterface<BadAtlasCase> {};

TEST_P(BadAtlas, IsRefusedWithALogLineAndDrawsPlaceholders) {
  gfxtest::LogCapture log;
  gfxtest::writeText(dir_ / "bad.json", GetParam().json);
  EXPECT_FALSE(textures_.loadAtlasFile("Bad", dir_ / "bad.json"));
  EXPECT_GE(log.count(GetParam().logged), 1) << GetParam().name;
  EXPECT_TRUE(textures_.sprite("Bad", "disc").isPlaceholder());
}

// The expected texts tell the causes apart: a path leading out of the folder is "refused" for its
// form, while a plain name with no file behind it "cannot be read".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAtlas,
    ::testing::Values(BadAtlasCase{"not json", "{ this is not json", "not a JSON object"},
                      BadAtlasCase{"escaping path", R"({"image": "../../etc/secret.png", "sprites": {}})", "refused"},
                      BadAtlasCase{"absolute path", R"({"image": "/tmp/x.png", "sprites": {}})", "refused"},
                      BadAtlasCase{"image not text", R"({"image": 5})", "not a text"},
                      BadAtlasCase{"missing picture", R"({"image": "nothing.png", "sprites": {}})", "cannot be read"}),
    [](const auto& info) {
      std::string n = info.param.name;
      // googletest takes no spaces in a parameter's name, so "not json" becomes "not_json".
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(AtlasTest, BadSpriteEntriesAreLeftOutOrCut) {
  gfxtest::LogCapture log;
  gfxtest::writeText(dir_ / "partial.json", R"({"image": "test_atlas.png", "sprites": {
      "ok": {"x": 0, "y": 0, "w": 8, "h": 8},
      "outside": {"x": 100, "y": 100, "w": 8, "h": 8},
      "overhang": {"x": 60, "y": 28, "w": 8, "h": 8, "border": [20, 20, 20, 20]},
      "text": {"x": "a", "y": 0, "w": 8, "h": 8},
      "notobject": 3}})");
  // Bad entries do not fail the file: loading still succeeds and the sound sprite is kept.
  ASSERT_TRUE(textures_.loadAtlasFile("Partial", dir_ / "partial.json"));
  EXPECT_TRUE(textures_.hasSprite("Partial", "ok"));
  EXPECT_FALSE(textures_.hasSprite("Partial", "outside"));
  EXPECT_FALSE(textures_.hasSprite("Partial", "text"));
  EXPECT_FALSE(textures_.hasSprite("Partial", "notobject"));
  SpriteRef o = textures_.sprite("Partial", "overhang");
  // The picture is 64 by 32, so a sprite of 8 by 8 at (60, 28) is cut to 64 - 60 = 4 wide and 32 -
  // 28 = 4 high. Its borders, 20 + 20 on each axis, then have to shrink to fit within those 4
  // pixels.
  EXPECT_EQ(o.src, (IRect{60, 28, 4, 4}));
  EXPECT_LE(o.border.left + o.border.right, 4);
  EXPECT_LE(o.border.top + o.border.bottom, 4);
}

TEST_F(AtlasTest, PicturesLoadOnceAndReleaseFreesThem) {
  int asked = 0;
  auto dir = dir_;
  textures_.setResolver([&, dir](std::string_view name) -> std::optional<std::filesystem::path> {
    ++asked;
    if (name == "Pictures/atlas") return dir / "test_atlas.png";
    return std::nullopt;
  });
  TextureId id = textures_.picture("Pictures/atlas");
  EXPECT_NE(id, 0u);
  EXPECT_EQ(textures_.picture("Pictures/atlas"), id);
  EXPECT_EQ(textures_.picture("Pictures/none"), 0u);
  EXPECT_EQ(textures_.picture("Pictures/none"), 0u);
  // Four lookups, two questions: one for the picture that exists and one for the one that does
  // not. Id 0 stands for no picture.
  EXPECT_EQ(asked, 2);
  SpriteRef whole = textures_.pictureSprite("Pictures/atlas");
  EXPECT_EQ(whole.src, (IRect{0, 0, 64, 32}));
  EXPECT_TRUE(textures_.pictureSprite("Pictures/none").isPlaceholder());

  // Releasing drops the name along with the pixels, so the next lookup by name loads the file
  // again, while the old id keeps giving null instead of another picture.
  textures_.release(id);
  EXPECT_EQ(textures_.image(id), nullptr);
  TextureId again = textures_.picture("Pictures/atlas");
  EXPECT_NE(again, 0u);
  EXPECT_NE(again, id);  // ids are not handed out twice
}

// A picture's pixels are decoded at their first use; its size comes from the header before that.
// A file whose data breaks after a sound header is found out then, with a log line, and draws nothing.
TEST_F(AtlasTest, PixelsAreDecodedAtTheirFirstUseAndABrokenBodyIsFoundThen) {
  const auto good = dir_ / "good.png", broken = dir_ / "broken.png";
  ASSERT_TRUE(savePng(Image(6, 3, {9, 8, 7, 255}), good));
  ASSERT_TRUE(savePng(Image(5, 2, {1, 2, 3, 255}), broken));
  // A PNG's signature (8 bytes) and header chunk (25) end at byte 33, so 40 bytes keep the size
  // readable but leave only 7 bytes of what follows.
  std::filesystem::resize_file(broken, 40);  // the header and the start of the data
  textures_.setResolver([&](std::string_view name) -> std::optional<std::filesystem::path> {
    return dir_ / (std::string(name) + ".png");
  });
  gfxtest::LogCapture log;
  EXPECT_EQ(textures_.pictureSprite("good").src, (IRect{0, 0, 6, 3}));
  EXPECT_EQ(textures_.pictureSprite("broken").src, (IRect{0, 0, 5, 2}));
  EXPECT_TRUE(textures_.hasPicture("broken"));
  // This has to come before the calls to image() below, since those decode the pixels and log the
  // broken file.
  EXPECT_TRUE(log.lines().empty());  // nothing decoded yet
  const Image* img = textures_.image(textures_.picture("good"));
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->straightAt(5, 2), (Rgba8{9, 8, 7, 255}));
  EXPECT_EQ(textures_.image(textures_.picture("broken")), nullptr);
  EXPECT_EQ(log.count("broken.png"), 1);
}

TEST_F(AtlasTest, PictureThatAppearsLaterIsFoundOnceMissesAreForgotten) {
  auto file = dir_ / "late.png";
  // Looks at the disk at every call, so a zero id after the file is saved can only come from the
  // remembered miss.
  textures_.setResolver([file](std::string_view) -> std::optional<std::filesystem::path> {
    if (std::filesystem::exists(file)) return file;
    return std::nullopt;
  });
  EXPECT_EQ(textures_.picture("late"), 0u);
  ASSERT_TRUE(savePng(Image(4, 4, {1, 2, 3, 255}), file));  // a download brings it
  EXPECT_EQ(textures_.picture("late"), 0u);                 // the miss is remembered
  textures_.forgetMissing();
  EXPECT_NE(textures_.picture("late"), 0u);
}

TEST(PlaceholderColor, IsStableAndSpreadsOverHues) {
  // Fixed so that screenshots of unfinished screens stay comparable between builds.
  Rgba8 c = toRgba8(placeholderColor("icon_coins"));
  EXPECT_EQ(c, toRgba8(placeholderColor("icon_coins")));
  EXPECT_EQ(c.a, 255);
  // Pins the exact colour: a change to how names map to colours fails here even if it is still
  // stable within one run.
  EXPECT_EQ(c, (Rgba8{0xCD, 0x62, 0xD1, 0xFF}));

  // Similar names spread over the colour wheel (counted in sixths of it).
  std::set<int> sextants;
  for (int i = 0; i < 24; ++i) {
    Color k = placeholderColor("sprite_" + std::to_string(i));
    float mx = std::max({k.r, k.g, k.b}), mn = std::min({k.r, k.g, k.b});
    ASSERT_GT(mx - mn, 0.2f);  // never grey
    // The largest channel picks a third of the wheel and the larger of the other two picks the
    // half. For the colour above, CD 62 D1, blue is largest and red is at least green, giving
    // sextant 4. Comparing floats with == is exact here because mx is a copy of one of the
    // channels.
    int s = mx == k.r ? (k.g >= k.b ? 0 : 5) : (mx == k.g ? (k.b >= k.r ? 2 : 1) : (k.r >= k.g ? 4 : 3));
    sextants.insert(s);
  }
  EXPECT_GE(sextants.size(), 5u);
}

}  // namespace
