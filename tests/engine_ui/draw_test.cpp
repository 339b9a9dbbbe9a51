// What the frame draws: panel and depth order, clips, culling, drawers before and after the UI, and
// a screenshot of a small scene compared with a stored picture.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/image.h"
#include "engine/gfx/textures.h"
#include "engine/ui/frame.h"
#include "engine/ui/label.h"
#include "engine/particles/particles.h"
#include "engine/ui/panel.h"
#include "engine/ui/particle_widget.h"
#include "engine/ui/sprite.h"
#include "support/golden.h"
#include "tests/engine_ui/ui_fixture.h"

namespace sky::test {
namespace {

using eng::Vec2;
using namespace eng::ui;
namespace gfx = eng::gfx;

class DrawTest : public UiTest {
 protected:
  // A sprite that draws as a placeholder named after it (no atlas holds it).
  Sprite* Named(const std::string& name, Vec2 pos, int depth, eng::GameObject* parent = nullptr, Vec2 size = {20, 20}) {
    auto* s = Add<Sprite>(name, pos, size, depth, parent);
    s->setSpriteName(name);
    return s;
  }
  eng::GameObject* PanelGo(const std::string& name, int depth, eng::GameObject* parent = nullptr) {
    auto* go = AddChild(parent ? parent : root->gameObject(), name);
    go->AddComponent<Panel>()->depth = depth;
    return go;
  }
  // Names of the drawn sprites in drawing order.
  static std::vector<std::string> Drawn() {
    std::vector<std::string> out;
    const auto& list = Frame::drawList();
    for (auto i : list.drawOrder()) {
      const auto& c = list.commands()[i];
      if (c.kind != gfx::DrawCommand::Kind::Sprite) {
        out.push_back(c.kind == gfx::DrawCommand::Kind::Rect ? "rect" : "text");
        continue;
      }
      const auto& s = list.sprite(c);
      out.emplace_back(s.sprite.isPlaceholder() ? Frame::textures().placeholderName(s.sprite.placeholder) : "?");
    }
    return out;
  }
};

TEST_F(DrawTest, PanelsDrawInDepthOrderThenWidgetsByDepth) {
  auto* a = PanelGo("A", 2);
  Named("a1", {0, 0}, 5, a);
  Named("a0", {0, 0}, 0, a);
  auto* b = PanelGo("B", 1);
  Named("b9", {0, 0}, 9, b);
  auto* c = PanelGo("C", 3, b);  // nested, but drawn by its own depth
  Named("c0", {0, 0}, 0, c);
  Named("r3", {0, 0}, 3);  // outside any panel: the root's depth 0
  Frame::Build(720, 1280);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"r3", "b9", "a0", "a1", "c0"}));
}

TEST_F(DrawTest, ClippedPanelsDropWhatLiesOutsideAndClipTheRest) {
  auto* p = PanelGo("Clip", 0);
  auto* panel = p->GetComponent<Panel>();
  panel->clipping = Clipping::SoftClip;
  panel->SetClipRegion(0, 0, 100, 100);
  panel->clipSoftness = {10, 10};
  Named("edge", {50, 0}, 0, p, {40, 40});
  Named("away", {300, 0}, 0, p);
  Named("free", {300, 0}, 0);
  Frame::Build(720, 1280);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"free", "edge"}));
  const auto& list = Frame::drawList();
  for (const auto& cmd : list.commands()) {
    const auto* clip = list.clip(cmd);
    if (Frame::textures().placeholderName(list.sprite(cmd).sprite.placeholder) == "edge") {
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(clip->rect, (eng::Rect{310, 590, 100, 100}));
      EXPECT_EQ(clip->softness, (Vec2{10, 10}));
    } else {
      EXPECT_EQ(clip, nullptr);
    }
  }
}

TEST_F(DrawTest, FadedInactiveAndCulledWidgetsAreNotDrawn) {
  Named("shown", {0, 0}, 0);
  Named("faded", {0, 0}, 0)->setAlpha(0);
  Named("off", {0, 0}, 0)->gameObject()->SetActive(false);
  Named("disabled", {0, 0}, 0)->SetEnabled(false);
  Named("culled", {0, 0}, 0)->gameObject()->setLayer(8);
  auto* parent = Named("fadedParent", {0, 0}, 0);
  parent->setAlpha(0);
  Named("underFaded", {0, 0}, 1, parent->gameObject());
  root->uiCamera()->cullingMask = 1 << 5;
  Frame::Build(720, 1280);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"shown"}));
}

TEST_F(DrawTest, DrawersRunBeforeAndAfterTheUiAndTheFrameRebuildsTheList) {
  Named("ui", {0, 0}, 0);
  Frame::AddDrawer(0, [](gfx::DrawList& l, int, int) { l.add(gfx::RectCmd{{0, 0, 10, 10}}, gfx::Sort{l.layer("UI")}); });
  int late = Frame::AddDrawer(Frame::kUiOrder + 1,
                              [](gfx::DrawList& l, int, int) { l.add(gfx::RectCmd{{0, 0, 5, 5}}, gfx::Sort{l.layer("UI")}); });
  RunFrames(1);
  EXPECT_EQ(Frame::width(), 720);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"rect", "ui", "rect"}));
  Frame::RemoveDrawer(late);
  RunFrames(1);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"rect", "ui"}));
  Frame::SetAutoBuild(false);
  Named("later", {0, 0}, 1);
  RunFrames(1);
  EXPECT_EQ(Drawn().size(), 2u);
}

TEST_F(DrawTest, ScaledAndRotatedObjectsPlaceTheirSprites) {
  auto* holder = AddChild(root->gameObject(), "Holder");
  holder->setLocalPosition({100, 50, 0});
  holder->setLocalScale({2, 2, 1});
  holder->setLocalEulerAngles({0, 0, 90});
  auto* s = Named("s", {10, 0}, 0, holder, {20, 10});
  Frame::Build(720, 1280);
  const auto& cmd = Frame::drawList().sprite(Frame::drawList().commands()[0]);
  // (10, 0) scaled by 2 and turned a quarter lands at (100, 70) in UI space.
  EXPECT_NEAR(cmd.dst.x + cmd.dst.width / 2, 360 + 100, 0.01f);
  EXPECT_NEAR(cmd.dst.y + cmd.dst.height / 2, 640 - 70, 0.01f);
  EXPECT_NEAR(cmd.dst.width, 40, 0.01f);
  EXPECT_NEAR(cmd.rotation, 90, 0.01f);
  // The bounding box of the turned widget, in world units of the UI.
  EXPECT_NEAR(s->rect().width / root->unitsPerPixel(), 20, 0.01f);
  EXPECT_NEAR(s->rect().height / root->unitsPerPixel(), 40, 0.01f);
}

// Windows give distances in world units: one scale, the UI camera's, turns them into pixels (the
// screen two units high), while what the root lays out in its own units stays in pixels.
TEST_F(DrawTest, AWorldUnitOfTheUiIsHalfTheScreensHeightAndTheRootsOwnUnitsArePixels) {
  const float unit = 1280 / (2 * Root::kViewHalfHeight);
  EXPECT_NEAR(root->UiToScreen({1, 0}).x - root->UiToScreen({0, 0}).x, unit, 0.01f);
  EXPECT_NEAR(root->UiToScreen({0, 0.5f}).y, 640 - unit / 2, 0.01f);
  EXPECT_NEAR(root->ScreenToUi({360 + unit, 640}).x, 1, 1e-5f);

  // A sprite laid out 100 pixels right of the root's middle, and one placed a world unit from it.
  auto* px = Named("px", {100, 0}, 0, nullptr, {50, 10});
  auto* one = Named("one", {0, 0}, 1, nullptr, {50, 10});
  one->gameObject()->setPosition({1, 0, 0});
  Frame::Build(720, 1280);
  const auto& list = Frame::drawList();
  ASSERT_EQ(list.drawOrder().size(), 2u);
  const auto& a = list.sprite(list.commands()[list.drawOrder()[0]]);
  const auto& b = list.sprite(list.commands()[list.drawOrder()[1]]);
  EXPECT_NEAR(a.dst.x + a.dst.width / 2, 360 + 100, 0.01f);
  EXPECT_NEAR(a.dst.width, 50, 0.01f);
  EXPECT_NEAR(b.dst.x + b.dst.width / 2, 360 + unit, 0.01f);
  EXPECT_NEAR(b.dst.width, 50, 0.01f);
  EXPECT_NEAR(px->screenRect().width, 50, 0.01f);

  // On a larger screen the root's units stay pixels and a world unit is still half its height.
  eng::Device::SetScreenSize(1080, 1920);
  RunFrames(1);
  EXPECT_NEAR(root->UiToScreen(eng::ui::TransformPoint(root->gameObject(), {100, 0})).x, 540 + 100, 0.01f);
  EXPECT_NEAR(root->UiToScreen({1, 0}).x - root->UiToScreen({0, 0}).x, 1920 / (2 * Root::kViewHalfHeight), 0.01f);
  EXPECT_NEAR(root->pixelSizeAdjustment(), 1, 1e-5f);
}

// ---- Screenshot ----------------------------------------------------------------------------

// A small atlas made in code: a framed panel picture for 9-slicing and two icons.
void MakeAtlas() {
  gfx::Image img(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      bool border = x < 6 || y < 6 || x >= 26 || y >= 26;
      img.setStraight(x, y, border ? gfx::Rgba8{90, 60, 30, 255} : gfx::Rgba8{240, 220, 170, 255});
    }
  for (int y = 0; y < 32; ++y)
    for (int x = 32; x < 48; ++x) {
      int dx = x - 40, dy = y - 8;
      bool in = y < 16 && dx * dx + dy * dy <= 49;
      img.setStraight(x, y, in ? gfx::Rgba8{250, 200, 20, 255} : gfx::Rgba8{0, 0, 0, 0});
    }
  for (int y = 0; y < 16; ++y)
    for (int x = 48; x < 64; ++x) img.setStraight(x, y, {40, 160, 230, 255});
  auto id = Frame::textures().add("ui_scene_atlas.png", std::move(img));
  Frame::textures().addAtlas("Scene", id,
                             {{"frame", {0, 0, 32, 32}, {6, 6, 6, 6}}, {"coin", {32, 0, 16, 16}, {}},
                              {"gem", {48, 0, 16, 16}, {}}});
}

TEST_F(DrawTest, ScreenshotOfASmallSceneMatchesTheStoredPicture) {
  MakeAtlas();
  Frame::SetClearColor({0.35f, 0.6f, 0.85f, 1});

  auto* window = Add<Sprite>("Window", {0, 20}, {280, 360}, 0);
  window->setAtlas("Scene");
  window->setSpriteName("frame");
  window->setType(SpriteType::Sliced);

  auto* title = Add<Label>("Title", {0, 170}, {260, 40}, 2);
  title->setText("Sky Islands");
  title->setFontSize(28);
  title->setBold(true);
  title->setColor({1, 0.9f, 0.3f, 1});
  title->setEffectStyle(Label::Effect::Outline);
  title->setEffectColor({0.3f, 0.15f, 0, 1});

  auto* coin = Add<Sprite>("Coin", {-100, 120}, {10, 10}, 2);
  coin->setAtlas("Scene");
  coin->setSpriteName("coin");
  coin->MakePixelPerfect();
  coin->gameObject()->setLocalScale({2, 2, 1});
  auto* coins = Add<Label>("Coins", {-80, 120}, {150, 30}, 2);
  coins->setRawPivot(Pivot::Left);
  coins->setText("[BB1300FF]1 250[-] coins");
  coins->setFontSize(18);

  auto* timer = Add<Sprite>("Timer", {100, 120}, {32, 32}, 2);
  timer->setAtlas("Scene");
  timer->setSpriteName("gem");
  timer->setType(SpriteType::Filled);
  timer->setFillDirection(FillDirection::Radial360);
  timer->setFillAmount(0.7f);

  // A clipped strip with soft edges; its items run past the clip on both sides.
  auto* strip = AddChild(root->gameObject(), "Strip");
  strip->setLocalPosition({0, 10, 0});
  auto* panel = strip->AddComponent<Panel>();
  panel->depth = 1;
  panel->clipping = Clipping::SoftClip;
  panel->SetClipRegion(0, 0, 220, 80);
  panel->clipSoftness = {12, 0};
  for (int i = 0; i < 4; ++i) {
    auto* item = Add<Sprite>("Item" + std::to_string(i), {-120.0f + 80 * i, 0}, {70, 70}, 0, strip);
    item->setAtlas("Scene");
    item->setSpriteName("frame");
    item->setType(SpriteType::Sliced);
    auto* icon = Add<Sprite>("Icon", {0, 0}, {40, 40}, 1, item->gameObject());
    icon->setAtlas("Scene");
    icon->setSpriteName(i % 2 ? "gem" : "coin");
  }

  auto* missing = Add<Sprite>("Missing", {-70, -110}, {90, 90}, 2);
  missing->setAtlas("Scene");
  missing->setSpriteName("missing_icon");

  auto* note = Add<Label>("Note", {60, -110}, {120, 80}, 2);
  note->setText("A [c][00AA00]green[/c] note that wraps over lines");
  note->setFontSize(14);
  note->setColor({0.25f, 0.15f, 0.05f, 1});
  note->setOverflow(Label::Overflow::ClampContent);

  sky::test::ExpectFrameMatchesGolden("ui_scene", 320, 480);
}

// Particles inside a window: drawn where their emitter stands in the tree (its own space, y up),
// sized by the root's scale, in the widgets' order, and faded with the widget.
TEST_F(DrawTest, ParticlesInAWindowDrawAtTheirEmitterInTheWidgetsOrder) {
  Named("below", {0, 0}, 1);
  Named("above", {0, 0}, 5);
  auto* sparks = Add<ParticleWidget>("Sparks", {100, 50}, {40, 40}, 3);
  auto* e = sparks->gameObject()->AddComponent<eng::ParticleEmitter>();
  e->rendererEnabled = false;  // the world cameras leave it to the widget
  e->worldSpace = false;
  e->playOnAwake = false;
  e->rate = 0;
  e->startSpeed = 0;
  e->startSize = 8;
  e->Play();
  e->Emit(1);
  ASSERT_EQ(e->particleCount(), 1u);
  Frame::Build(720, 1280);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"below", "rect", "above"}));
  const auto& list = Frame::drawList();
  for (const auto& c : list.commands())
    if (c.kind == gfx::DrawCommand::Kind::Rect) {
      const gfx::RectCmd& r = list.rect(c);
      const Vec2 at = Screen({100, 50});
      EXPECT_FLOAT_EQ(r.dst.x + r.dst.width / 2, at.x);
      EXPECT_FLOAT_EQ(r.dst.y + r.dst.height / 2, at.y);
      EXPECT_FLOAT_EQ(r.dst.width, 8);
    }
  // Faded with its widget; gone with its emitter's particles.
  sparks->setAlpha(0.5f);
  Frame::Build(720, 1280);
  for (const auto& c : Frame::drawList().commands())
    if (c.kind == gfx::DrawCommand::Kind::Rect) EXPECT_NEAR(Frame::drawList().rect(c).color.a, 0.5f, 1e-4);
  e->Clear();
  Frame::Build(720, 1280);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"below", "above"}));
}

}  // namespace
}  // namespace sky::test
