// The world drawer: bubbles and floating texts reach the frame's draw list through the main camera.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/camera.h"
#include "engine/device.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/image.h"
#include "engine/gfx/textures.h"
#include "engine/ui/frame.h"
#include "support/engine_fixture.h"
#include "ui/hud_text.h"
#include "ui/sprite_renderer.h"

namespace sky {
namespace {

// A 200 x 100 screen and an orthographic size of 5: 0.1 world units a pixel, origin at (100, 50).
class WorldDrawTest : public test::EngineTest {
 protected:
  // The base set-up comes first, then the screen size the expected pixels depend on. The camera
  // stands at z -10, so sprites at z 0 lie in front of it, and its tag is what makes it the main
  // camera.
  void SetUp() override {
    test::EngineTest::SetUp();
    eng::Device::SetScreenSize(200, 100);
    auto* go = eng::GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    go->setLocalPosition({0, 0, -10});
    camera = go->AddComponent<eng::Camera>();
  }
  // The name serves both the object and its picture. A name with no texture added draws as a
  // placeholder that carries it, which lets a test tell the commands apart; an empty name means no
  // picture.
  SpriteRenderer* Sprite(const char* name, eng::Vec3 pos, const char* layer, int order) {
    auto* go = eng::GameObject::Create(name);
    go->setLocalPosition(pos);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = name;
    r->sortingLayerName = layer;
    r->order = order;
    return r;
  }
  // Sprite commands in drawing order.
  static std::vector<const eng::gfx::SpriteCmd*> Drawn() {
    // The returned pointers lead into the frame's own draw list, so read them before the next
    // Build.
    eng::ui::Frame::Build(200, 100);
    const auto& list = eng::ui::Frame::drawList();
    std::vector<const eng::gfx::SpriteCmd*> out;
    for (auto i : list.drawOrder())
      if (list.commands()[i].kind == eng::gfx::DrawCommand::Kind::Sprite) out.push_back(&list.sprite(list.commands()[i]));
    return out;
  }
  eng::Camera* camera = nullptr;
};

// The three are created in an order that differs from the expected drawing order, so creation
// order cannot pass the test by chance.
TEST_F(WorldDrawTest, SpritesGoToTheScreenInLayerAndOrder) {
  SpriteRenderer* top = Sprite("top", {2, 1, 0}, "Default", 30);
  SpriteRenderer* under = Sprite("under", {0, 0, 0}, "Background", 500);
  SpriteRenderer* mid = Sprite("mid", {-2, -1, 0}, "Default", 10);
  mid->bounds = {-1, -0.5f, 2, 1};
  // Bounds 2 wide at scale -2 cover 4 units, or 40 pixels. The centre at x -2 falls on pixel 80,
  // so the left edge is at 60. The minus sign may show only as flipX, not as a negative width.
  mid->gameObject()->setLocalScale({-2, 1, 1});
  auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  // "Background" draws below "Default" whatever its order.
  EXPECT_EQ(eng::ui::Frame::textures().placeholderName(drawn[0]->sprite.placeholder), "under");
  EXPECT_EQ(eng::ui::Frame::textures().placeholderName(drawn[1]->sprite.placeholder), "mid");
  EXPECT_EQ(eng::ui::Frame::textures().placeholderName(drawn[2]->sprite.placeholder), "top");
  // World (2, 1) is pixel (120, 40), as y grows upwards in the world and downwards on the screen.
  // The default bounds are one unit square, 10 pixels, so the corner is at (115, 35).
  const eng::Rect t = drawn[2]->dst;
  EXPECT_NEAR(t.x, 115, 1e-3);
  EXPECT_NEAR(t.y, 35, 1e-3);
  EXPECT_NEAR(t.width, 10, 1e-3);
  EXPECT_NEAR(t.height, 10, 1e-3);
  // A mirrored sprite keeps its size and draws flipped.
  EXPECT_NEAR(drawn[1]->dst.width, 40, 1e-3);
  EXPECT_NEAR(drawn[1]->dst.x, 60, 1e-3);
  EXPECT_TRUE(drawn[1]->flipX);
  EXPECT_FALSE(drawn[2]->flipX);
  (void)top;
  (void)under;
}

// Each renderer except the first has exactly one reason to be left out, so a count of 1 proves all
// five checks at once.
TEST_F(WorldDrawTest, HiddenAndUnseenRenderersAreSkipped) {
  SpriteRenderer* shown = Sprite("shown", {}, "Default", 0);
  SpriteRenderer* disabled = Sprite("disabled", {}, "Default", 0);
  SpriteRenderer* inactive = Sprite("inactive", {}, "Default", 0);
  SpriteRenderer* noSprite = Sprite("", {}, "Default", 0);
  SpriteRenderer* culled = Sprite("culled", {}, "Default", 0);
  // At z -20 it is behind the camera, which stands at -10.
  SpriteRenderer* behind = Sprite("behind", {0, 0, -20}, "Default", 0);
  disabled->SetEnabled(false);
  inactive->gameObject()->SetActive(false);
  culled->gameObject()->setLayer(9);
  // Every layer but 9, the one the culled sprite is on.
  camera->cullingMask = ~(1 << 9);
  EXPECT_EQ(Drawn().size(), 1u);
  // A bubble hidden with the HUD and shown again is found again.
  shown->SetEnabled(false);
  EXPECT_EQ(Drawn().size(), 0u);
  shown->SetEnabled(true);
  EXPECT_EQ(Drawn().size(), 1u);
  // No main camera: nothing of the world is drawn.
  camera->gameObject()->setTag("Untagged");
  EXPECT_EQ(Drawn().size(), 0u);
  (void)noSprite;
  (void)behind;
}

// The text does not sit on the unit's own point: the unit is at (1, 2) and the text appears at
// (1.6, 2.2), an offset of (0.6, 0.2).
TEST_F(WorldDrawTest, FloatingTextDrawsAtItsSizeAndFadesWithItsColour) {
  auto* unit = eng::GameObject::Create("Unit");
  unit->setLocalPosition({1, 2, 0});
  eng::GameObject* text = HUDText::CreateText("+5", 10, unit);
  ASSERT_NE(text, nullptr);
  auto* mesh = text->GetComponent<TextMesh>();
  mesh->color.a = 0.5f;
  eng::ui::Frame::Build(200, 100);
  const auto& list = eng::ui::Frame::drawList();
  const eng::gfx::TextCmd* cmd = nullptr;
  const eng::gfx::DrawCommand* where = nullptr;
  for (const auto& c : list.commands())
    if (c.kind == eng::gfx::DrawCommand::Kind::Text) {
      cmd = &list.text(c);
      where = &c;
    }
  // Stops here if no text was drawn, since the checks below go through both pointers.
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->text, "+5");
  EXPECT_EQ(cmd->style.size, 6);  // 140 at 0.04 is 0.56 world units: 5.6 pixels
  EXPECT_NEAR(cmd->position.x, 100 + 16, 1e-3);  // (1.6, 2.2) in the world
  EXPECT_NEAR(cmd->position.y, 50 - 22, 1e-3);
  EXPECT_FLOAT_EQ(cmd->tint.a, 0.5f);
  EXPECT_EQ(where->layer, list.layer("UnderAll"));
  EXPECT_EQ(where->order, 15);
}

// The sprite covers 20 x 20 pixels around (120, 40). The first point read is its middle, and the
// second lies far outside and shows the clear colour.
TEST_F(WorldDrawTest, BubbleShowsInTheScreenshot) {
  eng::ui::Frame::SetClearColor({0, 0, 0, 1});
  eng::ui::Frame::textures().add("red", eng::gfx::Image(4, 4, {255, 0, 0, 255}));
  SpriteRenderer* r = Sprite("red", {2, 1, 0}, "Default", 0);
  r->bounds = {-1, -1, 2, 2};
  const eng::gfx::Image& img = eng::ui::Frame::Render(200, 100);
  EXPECT_EQ(img.straightAt(120, 40), (eng::gfx::Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(img.straightAt(20, 80), (eng::gfx::Rgba8{0, 0, 0, 255}));
}

}  // namespace
}  // namespace sky
