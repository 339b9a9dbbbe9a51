#pragma once
// An RGBA picture in memory. Pixels are premultiplied by alpha (that keeps blending and filtering
// right at sprite edges); PNG files hold straight alpha and are converted on load and save.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "engine/gfx/types.h"

namespace eng::gfx {

class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgba8 fill = {});

  int width() const { return w_; }
  int height() const { return h_; }
  bool empty() const { return w_ == 0 || h_ == 0; }

  // A pixel is packed as R | G << 8 | B << 16 | A << 24 (bytes R, G, B, A in memory).
  std::uint32_t* row(int y) { return px_.data() + static_cast<std::size_t>(y) * w_; }
  const std::uint32_t* row(int y) const { return px_.data() + static_cast<std::size_t>(y) * w_; }
  std::uint32_t* data() { return px_.data(); }
  const std::uint32_t* data() const { return px_.data(); }

  // Premultiplied pixel.
  Rgba8 at(int x, int y) const;
  // Straight-alpha pixel, as a PNG would hold it.
  Rgba8 straightAt(int x, int y) const;
  // Sets from a straight-alpha colour.
  void setStraight(int x, int y, Rgba8 c);
  void fill(Rgba8 straight);

  static std::uint32_t pack(Rgba8 premultiplied) {
    return premultiplied.r | (premultiplied.g << 8) | (premultiplied.b << 16) |
           (static_cast<std::uint32_t>(premultiplied.a) << 24);
  }
  static Rgba8 premultiply(Rgba8 straight);

  bool operator==(const Image&) const = default;

 private:
  int w_ = 0, h_ = 0;
  std::vector<std::uint32_t> px_;
};

// PNG (or any format SDL_image reads) to a premultiplied image; nullopt and a log line on failure.
std::optional<Image> loadImage(const std::filesystem::path& path);
// The same for a picture file held in memory (a download); WHAT names it in the log.
std::optional<Image> decodeImage(std::string_view bytes, const std::string& what);
// Writes a PNG; false and a log line on failure. Parent folders are created.
bool savePng(const Image& image, const std::filesystem::path& path);

}  // namespace eng::gfx
