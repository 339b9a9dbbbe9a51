#pragma once
// Fonts by family name and pixel size (SDL2_ttf underneath), a glyph cache, and text layout with
// wrapping, alignment, overflow rules and inline colour codes. The default family is DejaVu Sans,
// found at run time among the installed fonts; without any font file, text draws as boxes and an
// error says where fonts were looked for.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/text.h"

namespace eng::gfx {

class Fonts {
 public:
  // Extra folders searched (before $SKY_FONT_DIR and the system's) for the default family's files.
  explicit Fonts(std::vector<std::filesystem::path> searchDirs = {}, bool systemFonts = true);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  static constexpr const char* kDefaultFamily = "DejaVuSans";

  // Registers a family from font files; bold and italic fall back to the regular face.
  bool addFamily(std::string name, const std::filesystem::path& regular,
                 const std::optional<std::filesystem::path>& bold = std::nullopt,
                 const std::optional<std::filesystem::path>& italic = std::nullopt,
                 const std::optional<std::filesystem::path>& boldItalic = std::nullopt);
  bool hasFamily(std::string_view name) const;
  // True when real font files were found (false: text draws as boxes).
  bool available() const;

  // Laid-out text, cached by text and style. Glyph pointers stay valid while this object lives.
  SharedLayout layout(std::string_view text, const TextStyle& style);
  TextLayout layoutUncached(std::string_view text, const TextStyle& style);
  // Printed size of the text with the style.
  Vec2 measure(std::string_view text, const TextStyle& style) { return layout(text, style)->printedSize; }
  // Height of one line at a size in the family.
  float lineHeight(std::string_view family, int size);

  void clearLayoutCache();
  std::size_t glyphCount() const;
  std::size_t layoutCacheSize() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::gfx
