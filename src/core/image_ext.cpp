#include "core/image_ext.h"

#include <system_error>

namespace sky {

ImageExt& ImageExt::Instance() {
  // A function-local static is created once, and concurrent first callers wait for it.
  static ImageExt instance;
  return instance;
}

eng::gfx::Image ImageExt::LoadImage(const std::filesystem::path& path) const {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec))
    if (auto picture = eng::gfx::loadImage(path)) return std::move(*picture);
  return eng::gfx::Image(2, 2);
}

eng::gfx::Image ImageExt::ExtractAlphaMask(const eng::gfx::Image& texture) const {
  // Our pictures are always RGBA, so every pixel converts.
  eng::gfx::Image mask(texture.width(), texture.height());
  for (int y = 0; y < texture.height(); ++y)
    for (int x = 0; x < texture.width(); ++x) {
      std::uint8_t a = texture.at(x, y).a;
      mask.setStraight(x, y, {a, a, a, 255});
    }
  return mask;
}

bool ImageExt::SaveTexture(const std::filesystem::path& path, const eng::gfx::Image& texture) const {
  return eng::gfx::savePng(texture, path);
}

}  // namespace sky
