/*
 * Builds an SDL renderer on one of three back ends and lets the engine's texture renderer draw
 * through it. Make creates the SDL objects step by step and hands the finished renderer to a
 * TextureRenderer; Draw, Paint and Read then work on that same SDL renderer, so Read sees what the
 * other two left. With OpenGL the picture lives in a target texture, not in the window.
 */
#include "support/sdl_canvas.h"

#include <SDL.h>

namespace testsupport {

const char* BackEndName(SdlBackEnd b) {
  switch (b) {
    case SdlBackEnd::Software: return "software";
    case SdlBackEnd::SoftwareWindow: return "software_window";
    default: return "opengl";
  }
}

bool OpenGlUnderLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

// Both software back ends share the wide limits; OpenGL's are tighter, 24 against 48 for a channel
// and a fraction of 0.01 against 0.1.
eng::gfx::CompareOptions SameLook(SdlBackEnd b) {
  eng::gfx::CompareOptions o;
  if (b == SdlBackEnd::OpenGl) {
    o.channelTolerance = 24;
    o.maxDifferingFraction = 0.01;
    o.blockSize = 8;
    o.blockTolerance = 16;
  } else {
    o.channelTolerance = 48;
    o.maxDifferingFraction = 0.1;
    o.blockSize = 16;
    o.blockTolerance = 40;
  }
  return o;
}

// Owns the raw SDL handles. Each may still be null, so a half-built canvas can be destroyed at any
// step of Make.
struct SdlCanvas::Sdl {
  SDL_Surface* surface = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* target = nullptr;
  bool video = false;
  ~Sdl() {
    // Dependents go first: the texture belongs to the renderer, the renderer draws on the window
    // or surface, and video stops last.
    if (target) SDL_DestroyTexture(target);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<SdlCanvas> SdlCanvas::Make(SdlBackEnd backEnd, eng::gfx::Textures& textures, eng::gfx::Fonts& fonts,
                                           int width, int height, std::string* why) {
  std::unique_ptr<SdlCanvas> c(new SdlCanvas());
  c->sdl_ = std::make_unique<Sdl>();
  Sdl& s = *c->sdl_;
  c->width_ = width;
  c->height_ = height;
  // Returning null also drops c, whose destructor frees whatever was made up to that point.
  auto fail = [&](const std::string& reason) -> std::unique_ptr<SdlCanvas> {
    if (why) *why = reason;
    return nullptr;
  };
  if (backEnd == SdlBackEnd::Software) {
    s.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s.surface) return fail(std::string("no surface: ") + SDL_GetError());
    s.renderer = SDL_CreateSoftwareRenderer(s.surface);
    if (!s.renderer) return fail(std::string("no software renderer: ") + SDL_GetError());
  } else {
    if (backEnd == SdlBackEnd::OpenGl && OpenGlUnderLeakCheck())
      return fail("Mesa's GL driver leaks and is unloaded before the leak check can name it");
    // The video driver is chosen when video starts: only a test process that holds no video yet,
    // or holds the offscreen one, can take it.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO) && !(driver && std::string(driver) == "offscreen"))
      return fail("video is already started with another driver");
    // Override priority beats an SDL_VIDEODRIVER from the environment, such as the dummy driver
    // that the test program's main sets. The hint is reset right after the start, whether it
    // worked or not, so it does not steer a later start of video.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!started) return fail(std::string("no offscreen video: ") + SDL_GetError());
    // Set after a successful start, so that the SDL_QuitSubSystem in the destructor balances
    // exactly this one.
    s.video = true;
    const bool gl = backEnd == SdlBackEnd::OpenGl;
    // The software renderer draws straight into the window's own surface, as on X11.
    if (!gl) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The OpenGL window can stay 16 by 16 because the frame goes to the texture made below; the
    // software window is itself the canvas and needs the full size.
    s.window = SDL_CreateWindow("canvas", 0, 0, gl ? 16 : width, gl ? 16 : height,
                                SDL_WINDOW_HIDDEN | (gl ? Uint32{SDL_WINDOW_OPENGL} : 0u));
    if (!s.window) return fail(std::string("no offscreen window: ") + SDL_GetError());
    const std::string name = gl ? "opengl" : "software";
    // SDL_CreateRenderer takes a driver's index, not its name, so the name is looked up first; -1
    // means not found.
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info{};
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && info.name == name) index = i;
    }
    if (index < 0) return fail("this SDL has no " + name + " renderer");
    s.renderer = SDL_CreateRenderer(s.window, index, gl ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE : 0);
    if (!s.renderer) return fail("no " + name + " renderer on a window: " + SDL_GetError());
    if (gl) {
      s.target = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
      if (!s.target) return fail(std::string("no target texture: ") + SDL_GetError());
      // Without this, drawing and reading would address the 16 by 16 window instead of the
      // full-size texture.
      SDL_SetRenderTarget(s.renderer, s.target);
    }
  }
  c->renderer_ = std::make_unique<eng::gfx::TextureRenderer>(textures, fonts, s.renderer);
  return c;
}

SdlCanvas::~SdlCanvas() {
  // The texture renderer was handed the SDL renderer, so it goes before the SDL objects do.
  renderer_.reset();
  sdl_.reset();
}

bool SdlCanvas::Draw(const eng::gfx::DrawList& list, bool force) {
  return renderer_->draw(list, width_, height_, force);
}

void SdlCanvas::Paint(eng::gfx::Rgba8 c) {
  SDL_SetRenderDrawColor(sdl_->renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(sdl_->renderer);
}

eng::gfx::Image SdlCanvas::Read() const {
  eng::gfx::Image img(width_, height_);
  SDL_RenderReadPixels(sdl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(), width_ * 4);
  // The frame is opaque; a target may keep other alpha values, which the window never shows.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) img.row(y)[x] |= 0xFF000000u;
  return img;
}

}  // namespace testsupport
