/*
 * Shows draw lists in an SDL window by one of two paths, chosen in open(): a TextureRenderer draws
 * through SDL, or a SoftwareRenderer composes the frame and it is uploaded as one texture.
 * present() picks the path and leaves the window as it is when the frame has not changed. An SDL
 * event watch sets flags when the window's pixels or the renderer's textures are gone, and the
 * next present() acts on them. Screenshots are rendered separately in software on both paths.
 */
#include "engine/gfx/window_renderer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/gfx/software_renderer.h"
#include "engine/gfx/texture_renderer.h"
#include "engine/log.h"

namespace eng::gfx {

// Owns the SDL window and renderer and only borrows textures and fonts, which must outlive it.
// After a successful open() exactly one of drawer and frame is set.
struct WindowRenderer::Impl {
  Textures* textures = nullptr;
  Fonts* fonts = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;  // the composed frame, when our software renderer composes it
  int texW = 0, texH = 0;
  // videoStarted and watching record how far open() got, so that the destructor undoes only what
  // was done.
  bool videoStarted = false;
  bool accelerated = false;
  bool watching = false;
  std::string driver;
  // Zero means no fixed size: the frame then follows the window.
  int logicalW = 0, logicalH = 0;
  Color clear{0, 0, 0, 1};
  std::unique_ptr<TextureRenderer> drawer;   // SDL's renderer draws the list
  std::unique_ptr<SoftwareRenderer> frame;   // our renderer composes it
  std::unique_ptr<SoftwareRenderer> shots;   // screenshots of the texture path
  FrameHistory history;                      // what the composed frame last showed
  bool dirty = true;                         // the window must be drawn whatever the frame
  bool lost = false;                         // the renderer dropped its textures
  std::size_t drawn = 0, skipped = 0;

  // The order matters: the watch goes first so that no event reaches a half-destroyed object, then
  // whatever holds SDL textures, then the renderer they belong to, then the window, and video
  // last.
  ~Impl() {
    if (watching) SDL_DelEventWatch(&Impl::watch, this);
    drawer.reset();
    frame.reset();
    shots.reset();
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The window's pixels are gone or moved when it is uncovered, resized or shown again, and a
  // device reset loses the textures too.
  static int watch(void* self, SDL_Event* e) {
    auto* im = static_cast<Impl*>(self);
    // Only flags are set here, since SDL may call this in the middle of pumping events; the
    // textures are made again in present(). A reset carries no window to compare, so it is taken
    // as ours.
    if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET) {
      im->lost = true;
      im->dirty = true;
    } else if (e->type == SDL_WINDOWEVENT && e->window.windowID == SDL_GetWindowID(im->window)) {
      switch (e->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: im->dirty = true; break;
        default: break;
      }
    }
    // SDL ignores what an event watch returns; the event goes on to the queue either way.
    return 0;
  }

  void frameSize(int& w, int& h) const {
    if (logicalW > 0 && logicalH > 0) {
      w = logicalW;
      h = logicalH;
      return;
    }
    // Output pixels, not window units: on a high-DPI screen at scale 2 a window of 800x600 gives a
    // frame of 1600x1200. The window's own size is the last resort.
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) SDL_GetWindowSize(window, &w, &h);
  }

  bool compose(const DrawList& list, int fw, int fh) {
    const std::vector<std::uint32_t> order = list.drawOrder();
    // Size, clear colour and release count go in beside the list, as each can change the picture
    // while the list stays equal.
    history.update(list, order, frameLook(fw, fh, clear, textures->releases()));
    // An unchanged frame is still drawn when dirty is set, because the window itself may have lost
    // it.
    if (history.same() && !dirty) return false;
    frame->resize(fw, fh);
    frame->setClearColor(clear);
    frame->render(list);
    // Made at the first frame and again whenever the frame size changes; otherwise the same
    // texture is updated in place.
    if (!texture || texW != fw || texH != fh) {
      if (texture) SDL_DestroyTexture(texture);
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, fw, fh);
      texW = fw;
      texH = fh;
      if (!texture) {
        log::error(std::string("Frame texture could not be made: ") + SDL_GetError());
        return false;
      }
      // The frame is already complete, so it replaces what is there; blending would let the clear
      // below show through where its alpha is under 1.
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
    const Image& img = frame->image();
    // The third number is the length of a row in bytes, four per pixel: 2560 for a frame 640 wide.
    SDL_UpdateTexture(texture, nullptr, img.data(), img.width() * 4);
    // With a logical size of another shape than the window, the copy leaves bars at the sides; the
    // clear makes them black.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    return true;
  }
};

WindowRenderer::WindowRenderer() : impl_(std::make_unique<Impl>()) {}
WindowRenderer::~WindowRenderer() = default;

namespace {

// The index of an SDL render driver by name, or -1 (and the names there are, in the log).
int renderDriver(const std::string& name) {
  // The names are gathered on the way, so that a failed search can log the choices. The index
  // returned is the one SDL_CreateRenderer() expects.
  std::string names;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) != 0 || !info.name) continue;
    if (name == info.name) return i;
    names += std::string(names.empty() ? "" : ", ") + info.name;
  }
  log::error("No renderer \"" + name + "\"; there are: auto, frame" + (names.empty() ? "" : ", " + names));
  return -1;
}

}  // namespace

std::unique_ptr<WindowRenderer> WindowRenderer::open(Textures& textures, Fonts& fonts, const WindowOptions& o) {
  // Owned from the start: each early return below destroys it, and the destructor of Impl takes
  // down whatever had been made by then.
  std::unique_ptr<WindowRenderer> w(new WindowRenderer());
  Impl& im = *w->impl_;
  im.textures = &textures;
  im.fonts = &fonts;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error(std::string("No video: ") + SDL_GetError());
    return nullptr;
  }
  im.videoStarted = true;
  const bool composed = o.renderer == kRendererFrame;
  int index = -1;
  if (!composed && o.renderer != kRendererAuto) {
    index = renderDriver(o.renderer);
    // A driver asked for by name must exist; there is no quiet switch to another one.
    if (index < 0) return nullptr;
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? Uint32{SDL_WINDOW_RESIZABLE} : 0u) |
                 Uint32{o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN};
  im.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.width),
                               std::max(1, o.height), flags);
  if (!im.window) {
    log::error(std::string("Window could not be made: ") + SDL_GetError());
    return nullptr;
  }
  const Uint32 vsync = o.vsync ? Uint32{SDL_RENDERER_PRESENTVSYNC} : 0u;
  if (index >= 0) {
    im.renderer = SDL_CreateRenderer(im.window, index, vsync);
  } else {
    // Both "auto" and the composed path come here. If no accelerated renderer can be made, SDL's
    // software one is tried, without vsync.
    im.renderer = SDL_CreateRenderer(im.window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!im.renderer) im.renderer = SDL_CreateRenderer(im.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!im.renderer) {
    log::error(std::string("Window renderer could not be made: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(im.renderer, &info) == 0) {
    im.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    im.driver = info.name ? info.name : "";
  }
  // Both sides are needed; a single one is ignored and the frame follows the window.
  if (o.logicalWidth > 0 && o.logicalHeight > 0) {
    im.logicalW = o.logicalWidth;
    im.logicalH = o.logicalHeight;
    SDL_RenderSetLogicalSize(im.renderer, im.logicalW, im.logicalH);
  }
  // SDL reads this hint when a texture is created, so it has to be set before either path makes
  // its first one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (composed) {
    int fw = 0, fh = 0;
    // Asked after the logical size is set, so that the first frame already has its final size.
    im.frameSize(fw, fh);
    im.frame = std::make_unique<SoftwareRenderer>(textures, fonts, fw, fh);
  } else {
    im.drawer = std::make_unique<TextureRenderer>(textures, fonts, im.renderer);
  }
  // Impl sits on the heap, so this address stays good when the returned pointer is moved about.
  SDL_AddEventWatch(&Impl::watch, &im);
  im.watching = true;
  std::string how = composed ? "each frame composed by the software renderer"
                             : std::string("drawing with textures") +
                                   (im.drawer->stats().premultiplied ? "" : " (straight alpha)");
  log::info("Window " + std::to_string(o.width) + "x" + std::to_string(o.height) + " with renderer \"" + im.driver +
            "\"" + (im.accelerated ? " (accelerated)" : "") + ", " + how);
  return w;
}

// Kept here for composed frames and screenshots, and passed on to the drawer, which has its own
// copy.
void WindowRenderer::setClearColor(Color color) {
  impl_->clear = color;
  if (impl_->drawer) impl_->drawer->setClearColor(color);
}

// Returns true only when a new frame went to the window. A minimised window or an empty frame size
// returns early and is not counted as skipped.
bool WindowRenderer::present(const DrawList& list) {
  Impl& im = *impl_;
  if (SDL_GetWindowFlags(im.window) & SDL_WINDOW_MINIMIZED) {
    im.dirty = true;  // drawn again once it is back
    return false;
  }
  int fw = 0, fh = 0;
  im.frameSize(fw, fh);
  if (fw <= 0 || fh <= 0) return false;
  bool drew = false;
  if (im.drawer) {
    // The drawer must forget its lost textures before it draws. The watch sets dirty together with
    // lost, so this frame is drawn even if the list is unchanged.
    if (im.lost) {
      im.drawer->reset();
      im.lost = false;
    }
    // Null selects the window itself, in case a texture was left as the target.
    SDL_SetRenderTarget(im.renderer, nullptr);
    drew = im.drawer->draw(list, fw, fh, im.dirty);
  } else {
    drew = im.compose(list, fw, fh);
  }
  if (!drew) {
    ++im.skipped;
    return false;
  }
  SDL_RenderPresent(im.renderer);
  // Cleared only once a frame has been shown; a draw that returns false leaves the request
  // standing.
  im.dirty = false;
  ++im.drawn;
  return true;
}

// Asked afresh at each call, so it follows a resize without waiting for the next present().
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
bool WindowRenderer::drawsWithTextures() const { return impl_->drawer != nullptr; }
std::size_t WindowRenderer::framesDrawn() const { return impl_->drawn; }
std::size_t WindowRenderer::framesSkipped() const { return impl_->skipped; }
// Null on the composed path. Otherwise it points at the drawer's own figures, valid as long as
// this window renderer.
const TextureRenderer::Stats* WindowRenderer::textureStats() const {
  return impl_->drawer ? &impl_->drawer->stats() : nullptr;
}

// Renders LIST anew instead of reading the window back, so it works while the window is hidden or
// covered. The picture has the frame's size, not the window's, when a logical size is set.
bool WindowRenderer::saveScreenshot(const DrawList& list, const std::filesystem::path& file) {
  Impl& im = *impl_;
  const int w = frameWidth(), h = frameHeight();
  // Made at the first screenshot and kept, so programs that take none pay nothing; the resize
  // below fits it to the current frame.
  if (!im.shots) im.shots = std::make_unique<SoftwareRenderer>(*im.textures, *im.fonts, w, h);
  im.shots->resize(w, h);
  im.shots->setClearColor(im.clear);
  im.shots->render(list);
  return im.shots->savePng(file);
}

void* WindowRenderer::nativeWindow() const { return impl_->window; }
std::uint32_t WindowRenderer::windowId() const { return SDL_GetWindowID(impl_->window); }

}  // namespace eng::gfx
