#pragma once
// ImageExt: a small picture-file utility (load a PNG or JPEG, extract an alpha mask, save a PNG).
// One object for the run, made on first use under a lock.
#include <filesystem>

#include "engine/gfx/image.h"

namespace sky {

class ImageExt {
 public:
  static ImageExt& Instance();

  // A 2x2 picture, replaced by the file's picture when the file exists and decodes as PNG or JPEG.
  eng::gfx::Image LoadImage(const std::filesystem::path& path) const;
  // A picture of the same size whose pixels are the source's alpha as an opaque grey.
  eng::gfx::Image ExtractAlphaMask(const eng::gfx::Image& texture) const;
  // Writes the picture as PNG, creating or replacing the file; false when it cannot be written.
  bool SaveTexture(const std::filesystem::path& path, const eng::gfx::Image& texture) const;

 private:
  ImageExt() = default;
};

}  // namespace sky
