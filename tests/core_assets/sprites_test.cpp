// Item pictures by "preview", the order of the tables, and fitting widget sprites into boxes.
#include <gtest/gtest.h>

#include "core/app.h"
#include "core/image_ext.h"
#include "core/material_sprite_manager.h"
#include "engine/gfx/image.h"
#include "engine/gfx/textures.h"
#include "engine/resources.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "support/engine_fixture.h"
#include "support/scratch.h"

#include <fstream>

namespace sky::test {
namespace {

using Fit = MaterialSpriteManager::Fit;
using Lock = MaterialSpriteManager::AspectLock;

// Every case is fitted into a 100 by 100 box with the proportions kept. A 50x200 picture is too
// tall, so it is halved to 25x100 and locked on its height; 300x50 is too wide and becomes
// 100x16.67, locked on its width. A square that is too large counts as a width case.
TEST(SpriteFit, ShrinkOnlyAndBigger) {
  struct Case {
    eng::Vec2 native;
    // False only shrinks, so 60x40 keeps its size with a free lock; true also enlarges, and the
    // same picture becomes 100x66.67. A 0x0 picture has no proportions to keep and takes the whole
    // box.
    bool bigger;
    eng::Vec2 size;
    Lock lock;
  } cases[] = {
      {{50, 200}, false, {25, 100}, Lock::BasedOnHeight},   {{200, 200}, false, {100, 100}, Lock::BasedOnWidth},
      {{60, 40}, false, {60, 40}, Lock::Free},              {{60, 40}, true, {100, 100.f * 40 / 60}, Lock::BasedOnWidth},
      {{50, 200}, true, {25, 100}, Lock::BasedOnHeight},    {{300, 50}, false, {100, 50.f / 3}, Lock::BasedOnWidth},
      {{0, 0}, true, {100, 100}, Lock::Free},
  };
  for (const Case& c : cases) {
    const Fit fit = MaterialSpriteManager::FitSize(c.native, 100, 100, c.bigger);
    EXPECT_FLOAT_EQ(fit.size.x, c.size.x) << c.native.x << "x" << c.native.y;
    EXPECT_FLOAT_EQ(fit.size.y, c.size.y) << c.native.x << "x" << c.native.y;
    EXPECT_EQ(fit.lock, c.lock) << c.native.x << "x" << c.native.y;
  }
}

// Holds two atlases over one blank texture and a small game table. The tests follow an item id to
// its "preview" name and from there to a sprite in one of the manager's tables.
class SpritesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& textures = eng::ui::Frame::textures();
    const auto id = textures.add("items", eng::gfx::Image(256, 256));
    // "both" is in this atlas and in "Shop", so the atlas of a result tells which table answered.
    textures.addAtlas("Items", id,
                      {{"tall", {0, 0, 50, 200}, {}}, {"wide", {0, 0, 60, 40}, {}}, {"both", {0, 0, 8, 8}, {}},
                       {"isle", {0, 0, 8, 8}, {}}});
    textures.addAtlas("Shop", id, {{"both", {0, 0, 16, 16}, {}}});
    // The four items cover the cases: "10" is only among the materials, "11" is in materials and
    // shop, "81" is an island picture and "12" has no preview. The text has to be in place before
    // SerializeJSON is called.
    eng::Resources::AddText("dataJSON/game", R"({"storage": {
        "10": {"preview": "tall"}, "11": {"preview": "both"}, "81": {"preview": "isle"}, "12": {"title": "x"}}})");
    App::SerializeJSON();
  }
  void TearDown() override {
    // The parsed game data belongs to App and not to the fixture, so it is dropped here to keep it
    // from the next test.
    App::ResetGameJson();
    EngineTest::TearDown();
  }
  // The look-ups work on tables made by BuildTables, so the lists are filled first. The shop list
  // also holds an empty entry and a sprite of another atlas, which the build has to cope with.
  MaterialSpriteManager* MakeManager() {
    auto* m = eng::GameObject::Create("MaterialSpriteManager")->AddComponent<MaterialSpriteManager>();
    m->materialsSprites = {"Items/tall", "Items/wide", "Items/both"};
    m->shopSprites = {"Shop/both", "", "Items/wide"};
    m->islandSprites = {"Items/isle"};
    m->BuildTables();
    return m;
  }
};

TEST_F(SpritesTest, PreviewLookupsAndTheirOrder) {
  MaterialSpriteManager* m = MakeManager();
  // An assertion and not an expectation, since the next line dereferences the result.
  ASSERT_NE(m->GetSprite("10"), nullptr);
  EXPECT_EQ(*m->GetSprite("10"), (SpriteAsset{"Items", "tall"}));
  EXPECT_EQ(m->GetSprite("11")->atlas, "Shop") << "the shop table wins";
  EXPECT_EQ(m->GetSpriteByNameFull("both")->atlas, "Shop");
  EXPECT_EQ(m->GetSprite(11)->atlas, "Items") << "the numeric look-up reads the materials table only";
  EXPECT_EQ(m->GetSprite("81"), nullptr) << "island pictures are not item pictures";
  EXPECT_EQ(m->GetSpriteByNameFull("isle")->name, "isle");
  EXPECT_EQ(m->GetIslandSprite(81)->name, "isle");
  // "tall" is not in the shop list, and this look-up does not fall back to the materials.
  EXPECT_EQ(m->GetShopSprite("10"), nullptr);
  EXPECT_EQ(m->GetSpriteName(10), "tall");
  EXPECT_EQ(m->GetSpriteName(999), "");
}

TEST_F(SpritesTest, AMissingPreviewLogsAndLooksUpTheEmptyName) {
  MaterialSpriteManager* m = MakeManager();
  // Item "12" exists without a preview and "404" does not exist at all; both end without a sprite.
  EXPECT_EQ(m->GetSprite("12"), nullptr);
  EXPECT_EQ(m->GetSprite("404"), nullptr);
  EXPECT_TRUE(Logged("NO PREVIEW"));
  m->materialsSprites.push_back("");  // an empty entry is no sprite
  m->BuildTables();
  // A missing preview is looked up as the empty name, so a table that kept the empty entry could
  // return it here.
  EXPECT_EQ(m->GetSprite("404"), nullptr);
}

TEST_F(SpritesTest, AWholeAtlasEntryAddsEverySprite) {
  auto* m = eng::GameObject::Create("MaterialSpriteManager")->AddComponent<MaterialSpriteManager>();
  m->materialsSprites = {"Items/*"};
  m->BuildTables();
  // The four are tall, wide, both and isle; the sprite of the "Shop" atlas is not counted.
  EXPECT_EQ(m->materials().size(), 4u);
  EXPECT_EQ(m->GetSpriteByName("wide")->atlas, "Items");
}

TEST_F(SpritesTest, WidgetSpritesAreFitted) {
  auto* go = eng::GameObject::Create("Icon");
  auto* sprite = go->AddComponent<eng::ui::Sprite>();
  SpriteAsset{"Items", "tall"}.ApplyTo(*sprite);
  MaterialSpriteManager::MakeSpritePerfect(sprite, 100, 100);
  EXPECT_FLOAT_EQ(sprite->width(), 25);
  EXPECT_FLOAT_EQ(sprite->height(), 100);
  SpriteAsset{"Items", "wide"}.ApplyTo(*sprite);
  // The fit starts from the new picture's own 60x40, which already fits the box, and not from the
  // 25x100 left on the widget by the previous fit.
  MaterialSpriteManager::MakeSpritePerfect(sprite, 100, 100);
  EXPECT_FLOAT_EQ(sprite->width(), 60);
  EXPECT_FLOAT_EQ(sprite->height(), 40);
  MaterialSpriteManager::MakeSpritePerfectBigger(sprite, 100, 100);
  EXPECT_FLOAT_EQ(sprite->width(), 100);
  // The exact height is 40 * 100 / 60 = 66.666..., hence the tolerance around the rounded number.
  EXPECT_NEAR(sprite->height(), 66.67f, 0.01f);
  MaterialSpriteManager::MakeSpritePerfect(nullptr, 100, 100);  // nothing to fit, nothing happens
}

TEST_F(SpritesTest, FontOfAnObject) {
  EXPECT_FALSE(MaterialSpriteManager::GetUIFont(nullptr));
  EXPECT_TRUE(Logged("MISSING_GAME_OBJECT"));
  auto* go = eng::GameObject::Create("Cost");
  go->AddComponent<eng::ui::Label>()->setFont("DejaVu Sans");
  EXPECT_EQ(MaterialSpriteManager::GetUIFont(go), "DejaVu Sans");
}

TEST_F(SpritesTest, AtlasManagerGivesTheFirstAtlasHoldingAName) {
  // Asked before the object exists, this gives null and logs; the miss is not remembered, as the
  // same call finds the manager once it is created.
  EXPECT_EQ(AtlasManager::Instance(), nullptr);
  EXPECT_TRUE(Logged("There is no \"AtlasManager object in scene\""));
  auto* m = eng::GameObject::Create("AtlasManager")->AddComponent<AtlasManager>();
  // The order of the entries decides: "both" is listed under Shop and Items, and Shop comes first.
  // The doubled "tall" and the entry without names must not disturb the search.
  m->AtlasSpriteMaterial.push_back({"Shop", "ui", {"both"}, {}});
  m->AtlasSpriteMaterial.push_back({"Items", "ui", {"both", "tall", "tall"}, {}});
  m->AtlasSpriteMaterial.push_back({"Empty", "ui", {}, {}});
  ASSERT_EQ(AtlasManager::Instance(), m);
  auto found = m->GetSpriteByName("both");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->AtlasSpriteMaterial->atlas, "Shop");
  // The id goes through the preview first: "10" gives "tall", which only the second entry lists.
  EXPECT_EQ(m->GetSpriteByID("10")->sprite, (SpriteAsset{"Items", "tall"}));
  EXPECT_FALSE(m->GetSpriteByID("12"));
  EXPECT_FALSE(m->GetSpriteByID("404"));
  EXPECT_FALSE(m->GetSpriteByName("nothing"));
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST(ImageExtTest, LoadsMasksAndSavesPictures) {
  TempDir dir;
  eng::gfx::Image source(3, 1);
  // Colour and alpha both differ from pixel to pixel, so a mask built from a colour channel would
  // not give the expected greys.
  source.setStraight(0, 0, {255, 0, 0, 0});
  source.setStraight(1, 0, {0, 255, 0, 128});
  source.setStraight(2, 0, {0, 0, 255, 255});
  ImageExt& ext = ImageExt::Instance();
  EXPECT_EQ(&ext, &ImageExt::Instance());
  ASSERT_TRUE(ext.SaveTexture(dir.file("source.png"), source));

  const eng::gfx::Image loaded = ext.LoadImage(dir.file("source.png"));
  ASSERT_EQ(loaded.width(), 3);
  const eng::gfx::Image mask = ext.ExtractAlphaMask(loaded);
  ASSERT_EQ(mask.width(), 3);
  ASSERT_EQ(mask.height(), 1);
  // These are the alphas of the three source pixels. Each becomes an equal red, green and blue,
  // and the mask itself is opaque throughout.
  const std::uint8_t greys[] = {0, 128, 255};
  for (int x = 0; x < 3; ++x) {
    const eng::gfx::Rgba8 p = mask.straightAt(x, 0);
    EXPECT_EQ(p.r, greys[x]);
    EXPECT_EQ(p.g, greys[x]);
    EXPECT_EQ(p.b, greys[x]);
    EXPECT_EQ(p.a, 255);
  }
}

TEST(ImageExtTest, MissingOrUnreadableFileGivesTheSmallPicture) {
  TempDir dir;
  {
    // The inner block closes the stream, so the text is on disk before the picture is loaded.
    std::ofstream garbage(dir.file("garbage.png"));
    garbage << "not a picture";
  }
  // One name fails at opening and the other at decoding, and both must give the same 2x2 picture
  // instead of an empty image.
  for (const std::string name : {"missing.png", "garbage.png"}) {
    const eng::gfx::Image picture = ImageExt::Instance().LoadImage(dir.file(name));
    EXPECT_EQ(picture.width(), 2) << name;
    EXPECT_EQ(picture.height(), 2) << name;
  }
}

}  // namespace
}  // namespace sky::test
