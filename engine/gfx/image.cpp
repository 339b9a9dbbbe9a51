/*
 * Turns picture files and bytes in memory into premultiplied images, reads and sets their pixels,
 * and writes them out as PNG. Both loading routes hand an SDL surface to fromSurface, which takes
 * ownership, converts it to RGBA bytes and premultiplies each pixel. Saving goes the other way,
 * through straightAt. Since premultiplying rounds to 8 bits, a translucent colour can come back
 * slightly changed.
 */
#include "engine/gfx/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <system_error>

#include "engine/log.h"

namespace eng::gfx {

// Rectangles that lie apart or only touch give zero width and height, so callers never see a
// negative size.
Rect intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Negative sides become 0. The pixel count is taken from w_ and h_, which works because the class
// declares them before px_.
Image::Image(int width, int height, Rgba8 fill)
    : w_(std::max(0, width)), h_(std::max(0, height)),
      px_(static_cast<std::size_t>(w_) * h_, pack(premultiply(fill))) {}

// Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
Rgba8 Image::premultiply(Rgba8 c) {
  auto m = [&](std::uint8_t v) { return static_cast<std::uint8_t>((v * c.a + 127) / 255); };
  return {m(c.r), m(c.g), m(c.b), c.a};
}

Rgba8 Image::at(int x, int y) const {
  std::uint32_t p = row(y)[x];
  return {static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8),
          static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 24)};
}

// Undoes premultiply up to rounding: 100 at alpha 128 gives (25500 + 64) / 128 = 199, where 200
// went in. At alpha 0 the colour is already lost and the division impossible, hence the early
// return.
Rgba8 Image::straightAt(int x, int y) const {
  Rgba8 p = at(x, y);
  if (p.a == 0) return {0, 0, 0, 0};
  if (p.a == 255) return p;
  // A channel larger than its alpha, which writes through row() can leave, would pass 255 and wrap
  // in the cast without the min.
  auto u = [&](std::uint8_t v) { return static_cast<std::uint8_t>(std::min(255, (v * 255 + p.a / 2) / p.a)); };
  return {u(p.r), u(p.g), u(p.b), p.a};
}

void Image::setStraight(int x, int y, Rgba8 c) { row(y)[x] = pack(premultiply(c)); }

void Image::fill(Rgba8 straight) { std::fill(px_.begin(), px_.end(), pack(premultiply(straight))); }

namespace {

// Takes LOADED (freed here) to a premultiplied image; WHAT names the source in the log.
std::optional<Image> fromSurface(SDL_Surface* loaded, const std::string& what) {
  if (!loaded) {
    log::warning("Picture could not be read: " + what + " (" + IMG_GetError() + ")");
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // Freed before the result is tested, so a failed conversion releases the source too.
  SDL_FreeSurface(loaded);
  if (!rgba) {
    log::warning("Picture could not be converted: " + what + " (" + SDL_GetError() + ")");
    return std::nullopt;
  }
  Image img(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows advance by pitch, not width * 4, because a surface may pad them.
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    std::uint32_t* dst = img.row(y);
    for (int x = 0; x < rgba->w; ++x, src += 4)
      dst[x] = Image::pack(Image::premultiply({src[0], src[1], src[2], src[3]}));
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return img;
}

}  // namespace

std::optional<Image> loadImage(const std::filesystem::path& path) {
  return fromSurface(IMG_Load(path.string().c_str()), path.string());
}

std::optional<Image> decodeImage(std::string_view bytes, const std::string& what) {
  if (bytes.empty()) return fromSurface(nullptr, what);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_image close rw, on failure as well. SDL reads the bytes in place, so they must
  // stay alive until this returns.
  return fromSurface(rw ? IMG_Load_RW(rw, 1) : nullptr, what);
}

bool savePng(const Image& image, const std::filesystem::path& path) {
  if (image.empty()) {
    log::error("Cannot write an empty picture to " + path.string());
    return false;
  }
  std::error_code ec;
  // With ec this does not throw on a file system error; if the folder is still absent, the write
  // below fails and is logged.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    log::error(std::string("Cannot make a surface for ") + path.string() + ": " + SDL_GetError());
    return false;
  }
  SDL_LockSurface(s);
  for (int y = 0; y < image.height(); ++y) {
    auto* dst = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < image.width(); ++x, dst += 4) {
      Rgba8 c = image.straightAt(x, y);
      dst[0] = c.r;
      dst[1] = c.g;
      dst[2] = c.b;
      dst[3] = c.a;
    }
  }
  SDL_UnlockSurface(s);
  int rc = IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    log::error("Cannot write " + path.string() + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace eng::gfx
