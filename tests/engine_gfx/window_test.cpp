#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/gfx/fonts.h"
#include "engine/gfx/image_compare.h"
#include "engine/gfx/software_renderer.h"
#include "engine/gfx/textures.h"
#include "engine/gfx/window_renderer.h"
#include "gfx_test_util.h"
#include "support/sdl_canvas.h"
#include "scene_fixture.h"

using namespace eng;
using namespace eng::gfx;

namespace {

// What the window shows now, read from its renderer (SDL's software renderer under the dummy driver).
Image windowPixels(const WindowRenderer& w) {
  auto* window = static_cast<SDL_Window*>(w.nativeWindow());
  SDL_Renderer* r = SDL_GetRenderer(window);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r, &ow, &oh);
  Image img(ow, oh);
  SDL_RenderSetLogicalSize(r, 0, 0);  // read the whole window, not the frame's logical area
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(), ow * 4);
  if (w.frameWidth() != ow || w.frameHeight() != oh) SDL_RenderSetLogicalSize(r, w.frameWidth(), w.frameHeight());
  return img;
}

WindowOptions hiddenWindow(int w, int h, std::string renderer = std::string(kRendererAuto)) {
  WindowOptions o;
  o.width = w;
  o.height = h;
  o.hidden = true;
  o.vsync = false;
  o.renderer = std::move(renderer);
  return o;
}

}  // namespace

// Runs under SDL_VIDEODRIVER=dummy: the window exists without a display.
TEST(WindowRenderer, OpensHeadlessAndShowsWhatTheSoftwareRendererDraws) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Fonts fonts;
  Textures textures;
  auto dir = gfxtest::scratchDir("window");
  gfxtest::installAtlas(textures, dir);
  auto window = WindowRenderer::open(textures, fonts, hiddenWindow(360, 480));
  ASSERT_NE(window, nullptr);
  EXPECT_NE(window->nativeWindow(), nullptr);
  EXPECT_NE(window->windowId(), 0u);
  EXPECT_EQ(window->frameWidth(), 360);
  EXPECT_EQ(window->frameHeight(), 480);
  EXPECT_TRUE(window->drawsWithTextures());

  DrawList list;
  gfxtest::buildScene(list, textures);
  EXPECT_TRUE(window->present(list));
  SoftwareRenderer offscreen(textures, fonts, 360, 480);
  offscreen.render(list);
  // Under the dummy driver the window has SDL's software renderer.
  const CompareResult shown =
      compareImages(windowPixels(*window), offscreen.image(), testsupport::SameLook(testsupport::SdlBackEnd::Software));
  EXPECT_TRUE(shown.match) << shown.summary();

  // Screenshots are the software renderer's picture, exactly.
  ASSERT_TRUE(window->saveScreenshot(list, dir / "window.png"));
  auto shot = loadImage(dir / "window.png");
  ASSERT_TRUE(shot.has_value());
  CompareOptions exact;
  exact.channelTolerance = 0;
  exact.maxDifferingFraction = 0;
  EXPECT_TRUE(compareImages(*shot, offscreen.image(), exact).match);
}

// Both ways of drawing leave the window alone while the frame is the one it shows.
class WindowDrawing : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowDrawing, DrawsOnlyFramesThatDiffer) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Fonts fonts;
  Textures textures;
  auto window = WindowRenderer::open(textures, fonts, hiddenWindow(120, 80, GetParam()));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->drawsWithTextures(), std::string(GetParam()) != kRendererFrame);
  DrawList a;
  a.add(RectCmd{{0, 0, 120, 80}, {1, 0, 0, 1}});
  EXPECT_TRUE(window->present(a)) << "the first frame";
  EXPECT_FALSE(window->present(a)) << "the same frame";
  EXPECT_EQ(windowPixels(*window).straightAt(60, 40), (Rgba8{255, 0, 0, 255}));
  DrawList b;
  b.add(RectCmd{{0, 0, 120, 80}, {0, 0, 1, 1}});
  EXPECT_TRUE(window->present(b)) << "a new frame";
  EXPECT_EQ(windowPixels(*window).straightAt(60, 40), (Rgba8{0, 0, 255, 255}));
  window->setClearColor({0, 1, 0, 1});
  EXPECT_TRUE(window->present(b)) << "the clear colour changed";
  EXPECT_EQ(window->framesDrawn(), 3u);
  EXPECT_EQ(window->framesSkipped(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowDrawing, ::testing::Values("auto", "software", "frame"),
                         [](const auto& info) { return std::string(info.param); });

TEST(WindowRenderer, UnknownRendererIsRefusedWithTheChoices) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Fonts fonts;
  Textures textures;
  gfxtest::LogCapture log;
  EXPECT_EQ(WindowRenderer::open(textures, fonts, hiddenWindow(64, 64, "vulkan9")), nullptr);
  EXPECT_EQ(log.count("No renderer \"vulkan9\"; there are: auto, frame"), 1);
}

TEST(WindowRenderer, TellsAnOpenGlOnTheCpuFromAGpu) {
  struct Case {
    const char* device;
    bool cpu;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},  // Mesa's classic swrast
      {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
      {"D3D12 (Microsoft Basic Render Driver)", true},
      {"Apple Software Renderer", true},
      // LLVM compiles the shaders of some GPUs too: the name alone says nothing.
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSoftwareGl(c.device), c.cpu) << c.device;
}

// SDL's offscreen driver has OpenGL where the machine has Mesa, on the CPU as on a machine without a
// GPU: "auto" leaves it for SDL's software renderer and says why, while OpenGL asked for by name is
// kept. Either draws into the window.
TEST(WindowRenderer, AutoTakesTheSoftwareRendererOverAnOpenGlOnTheCpu) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video is already started with another driver";
  if (testsupport::OpenGlUnderLeakCheck()) GTEST_SKIP() << "OpenGL is left out of the leak-checked build";
  Fonts fonts;
  Textures textures;
  DrawList red;
  red.add(RectCmd{{0, 0, 120, 80}, {1, 0, 0, 1}});
  log::setLevel(log::Level::Info);  // the window's line says what it chose
  struct Quiet {
    ~Quiet() { log::setLevel(log::Level::Warning); }
  } quiet;
  for (const char* asked : {"auto", "opengl"}) {
    SCOPED_TRACE(asked);
    gfxtest::LogCapture log;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    auto window = WindowRenderer::open(textures, fonts, hiddenWindow(120, 80, asked));
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!window || window->openGlDevice().empty()) GTEST_SKIP() << "no OpenGL on the offscreen driver here";
    const std::string device = window->openGlDevice();
    const bool cpu = IsSoftwareGl(device);
    const bool software = std::string(asked) == kRendererAuto && cpu;
    EXPECT_EQ(window->driverName() == "software", software) << device;
    EXPECT_EQ(log.count("OpenGL here is \"" + device + "\", which draws on the CPU"), software ? 1 : 0);
    if (!software) EXPECT_EQ(log.count("on \"" + device + "\")"), 1);
    EXPECT_TRUE(window->present(red));
    EXPECT_EQ(windowPixels(*window).straightAt(60, 40), (Rgba8{255, 0, 0, 255}));
  }
}

TEST(WindowRenderer, LogicalSizeFixesTheFrameSize) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Fonts fonts;
  Textures textures;
  WindowOptions o = hiddenWindow(200, 300);
  o.logicalWidth = 720;
  o.logicalHeight = 1280;
  auto window = WindowRenderer::open(textures, fonts, o);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->frameWidth(), 720);
  EXPECT_EQ(window->frameHeight(), 1280);
  DrawList list;
  list.add(RectCmd{{0, 0, 720, 1280}, {1, 0, 0, 1}});
  window->present(list);
  // The frame fills the window's middle, scaled down; the bars beside it stay black.
  const Image shown = windowPixels(*window);
  EXPECT_EQ(shown.straightAt(100, 150), (Rgba8{255, 0, 0, 255}));
}
