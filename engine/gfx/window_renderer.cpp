#include "engine/gfx/window_renderer.h"

#include <SDL.h>

#include "engine/gfx/software_renderer.h"
#include "engine/log.h"

namespace eng::gfx {

struct WindowRenderer::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int texW = 0, texH = 0;
  bool videoStarted = false;
  bool accelerated = false;
  std::string driver;
  int logicalW = 0, logicalH = 0;
  std::unique_ptr<SoftwareRenderer> frame;

  ~Impl() {
    frame.reset();
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void frameSize(int& w, int& h) const {
    if (logicalW > 0 && logicalH > 0) {
      w = logicalW;
      h = logicalH;
      return;
    }
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) SDL_GetWindowSize(window, &w, &h);
  }
};

WindowRenderer::WindowRenderer() : impl_(std::make_unique<Impl>()) {}
WindowRenderer::~WindowRenderer() = default;

std::unique_ptr<WindowRenderer> WindowRenderer::open(Textures& textures, Fonts& fonts, const WindowOptions& o) {
  std::unique_ptr<WindowRenderer> w(new WindowRenderer());
  Impl& im = *w->impl_;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error(std::string("No video: ") + SDL_GetError());
    return nullptr;
  }
  im.videoStarted = true;
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? Uint32{SDL_WINDOW_RESIZABLE} : 0u) |
                 Uint32{o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN};
  im.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                               std::max(1, o.height), flags);
  if (!im.window) {
    log::error(std::string("Window could not be made: ") + SDL_GetError());
    return nullptr;
  }
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (o.vsync ? Uint32{SDL_RENDERER_PRESENTVSYNC} : 0u);
  im.renderer = SDL_CreateRenderer(im.window, -1, rflags);
  if (!im.renderer) im.renderer = SDL_CreateRenderer(im.window, -1, SDL_RENDERER_SOFTWARE);
  if (!im.renderer) {
    log::error(std::string("Window renderer could not be made: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(im.renderer, &info) == 0) {
    im.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    im.driver = info.name ? info.name : "";
  }
  if (o.logicalWidth > 0 && o.logicalHeight > 0) {
    im.logicalW = o.logicalWidth;
    im.logicalH = o.logicalHeight;
    SDL_RenderSetLogicalSize(im.renderer, im.logicalW, im.logicalH);
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  int fw = 0, fh = 0;
  im.frameSize(fw, fh);
  im.frame = std::make_unique<SoftwareRenderer>(textures, fonts, fw, fh);
  log::info("Window " + std::to_string(o.width) + "x" + std::to_string(o.height) + " with renderer \"" + im.driver +
            "\"" + (im.accelerated ? " (accelerated)" : ""));
  return w;
}

void WindowRenderer::present(const DrawList& list) {
  Impl& im = *impl_;
  int fw = 0, fh = 0;
  im.frameSize(fw, fh);
  if (fw <= 0 || fh <= 0) return;  // minimised
  im.frame->resize(fw, fh);
  im.frame->render(list);
  if (!im.texture || im.texW != fw || im.texH != fh) {
    if (im.texture) SDL_DestroyTexture(im.texture);
    im.texture = SDL_CreateTexture(im.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, fw, fh);
    im.texW = fw;
    im.texH = fh;
    if (!im.texture) {
      log::error(std::string("Frame texture could not be made: ") + SDL_GetError());
      return;
    }
    SDL_SetTextureBlendMode(im.texture, SDL_BLENDMODE_NONE);
  }
  const Image& img = im.frame->image();
  SDL_UpdateTexture(im.texture, nullptr, img.data(), img.width() * 4);
  SDL_SetRenderDrawColor(im.renderer, 0, 0, 0, 255);
  SDL_RenderClear(im.renderer);
  SDL_RenderCopy(im.renderer, im.texture, nullptr, nullptr);
  SDL_RenderPresent(im.renderer);
}

int WindowRenderer::frameWidth() const {
  int w = 0, h = 0;
  impl_->frameSize(w, h);
  return w;
}
int WindowRenderer::frameHeight() const {
  int w = 0, h = 0;
  impl_->frameSize(w, h);
  return h;
}
bool WindowRenderer::accelerated() const { return impl_->accelerated; }
std::string WindowRenderer::driverName() const { return impl_->driver; }
SoftwareRenderer& WindowRenderer::frame() { return *impl_->frame; }
bool WindowRenderer::saveScreenshot(const std::filesystem::path& file) const { return impl_->frame->savePng(file); }
void* WindowRenderer::nativeWindow() const { return impl_->window; }
std::uint32_t WindowRenderer::windowId() const { return SDL_GetWindowID(impl_->window); }

}  // namespace eng::gfx
