#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/gfx/fonts.h"
#include "engine/gfx/image_compare.h"
#include "engine/gfx/software_renderer.h"
#include "engine/gfx/textures.h"
#include "engine/gfx/window_renderer.h"
#include "gfx_test_util.h"
#include "scene_fixture.h"

using namespace eng;
using namespace eng::gfx;

// Runs under SDL_VIDEODRIVER=dummy: the window exists without a display.
TEST(WindowRenderer, OpensHeadlessAndShowsWhatTheSoftwareRendererDraws) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Fonts fonts;
  Textures textures;
  auto dir = gfxtest::scratchDir("window");
  gfxtest::installAtlas(textures, dir);
  WindowOptions o;
  o.width = 360;
  o.height = 480;
  o.hidden = true;
  o.vsync = false;
  auto window = WindowRenderer::open(textures, fonts, o);
  ASSERT_NE(window, nullptr);
  EXPECT_NE(window->nativeWindow(), nullptr);
  EXPECT_NE(window->windowId(), 0u);
  EXPECT_EQ(window->frameWidth(), 360);
  EXPECT_EQ(window->frameHeight(), 480);

  DrawList list;
  gfxtest::buildScene(list, textures);
  window->present(list);
  window->present(list);
  ASSERT_TRUE(window->saveScreenshot(dir / "window.png"));

  SoftwareRenderer offscreen(textures, fonts, 360, 480);
  offscreen.render(list);
  auto shot = loadImage(dir / "window.png");
  ASSERT_TRUE(shot.has_value());
  CompareOptions exact;
  exact.channelTolerance = 0;
  exact.maxDifferingFraction = 0;
  EXPECT_TRUE(compareImages(*shot, offscreen.image(), exact).match);
}

TEST(WindowRenderer, LogicalSizeFixesTheFrameSize) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Fonts fonts;
  Textures textures;
  WindowOptions o;
  o.width = 200;
  o.height = 300;
  o.hidden = true;
  o.vsync = false;
  o.logicalWidth = 720;
  o.logicalHeight = 1280;
  auto window = WindowRenderer::open(textures, fonts, o);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->frameWidth(), 720);
  EXPECT_EQ(window->frameHeight(), 1280);
  DrawList list;
  list.add(RectCmd{{0, 0, 720, 1280}, {1, 0, 0, 1}});
  window->present(list);
  EXPECT_EQ(window->frame().image().straightAt(700, 1200), (Rgba8{255, 0, 0, 255}));
}
