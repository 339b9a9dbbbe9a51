#pragma once
// Text styles, laid-out text and the parser of inline label codes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/types.h"

namespace eng::gfx {

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

// What a label does when its text does not fit its box.
enum class Overflow : std::uint8_t {
  ShrinkContent,  // lower the font size until the wrapped text fits the box
  ClampContent,   // wrap at the box width and cut the lines that do not fit its height
  ResizeFreely,   // no wrapping; the box becomes the printed size
  ResizeHeight,   // wrap at the box width; the box height becomes the printed height
};

struct TextStyle {
  std::string font;  // family name; empty = the default family
  int size = 20;     // pixels per em
  bool bold = false;
  HAlign align = HAlign::Left;
  VAlign valign = VAlign::Top;
  float spacingX = 0;  // added after every character
  float spacingY = 0;  // added between lines
  Vec2 box{0, 0};      // the label's width and height; 0 = unlimited on that axis
  Overflow overflow = Overflow::ClampContent;
  int maxLines = 0;     // 0 = no limit
  int minSize = 6;      // ShrinkContent never goes below this
  bool markup = true;   // inline colour codes are read (else drawn as typed)
  bool operator==(const TextStyle&) const = default;
};

// Outline and shadow are drawn as offset copies of the glyphs in the effect colour.
enum class EffectStyle : std::uint8_t { None, Shadow, Outline, Outline8 };
struct TextEffect {
  EffectStyle style = EffectStyle::None;
  Color color = Color::black();
  Vec2 distance{1, 1};  // pixels
};

// One rasterised glyph: coverage (0..255) with its offset from the pen at the top of the line.
struct GlyphBitmap {
  int width = 0, height = 0;
  int offsetX = 0, offsetY = 0;
  std::vector<std::uint8_t> alpha;
};

struct PlacedGlyph {
  const GlyphBitmap* bitmap = nullptr;  // owned by the font cache; lives as long as it
  float x = 0, y = 0;                   // top-left of the bitmap, relative to the box's top-left
  Color color = Color::white();         // colour from the codes (white when none)
  bool ignoreTint = false;              // inside [c]...[/c]: only the tint's alpha applies
};

// A line drawn for [u] and [s].
struct TextRule {
  Rect rect;
  Color color = Color::white();
  bool ignoreTint = false;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextRule> rules;
  std::vector<std::string> lines;  // the printed lines without codes
  Vec2 printedSize{0, 0};          // the block of text
  Vec2 boxSize{0, 0};              // the label's box after the overflow rule
  Vec2 textOffset{0, 0};           // top-left of the block inside the box
  int fontSize = 0;                // the size used (smaller than asked after shrinking)
  float lineHeight = 0;
  bool clamped = false;            // some text did not fit and was cut
};
using SharedLayout = std::shared_ptr<const TextLayout>;

// A stretch of text with one look, as the inline codes leave it.
struct MarkupSpan {
  std::string text;
  Color color = Color::white();
  bool ignoreTint = false;
  bool bold = false, italic = false, underline = false, strike = false;
  bool operator==(const MarkupSpan&) const = default;
};

// Reads the label codes: "[RRGGBB]" and "[RRGGBBAA]" push a colour ("[RRGGBB]" keeps the alpha of the
// colour below), "[-]" pops one, "[c]".."[/c]" ignore the label's tint, "[b]" "[i]" "[u]" "[s]" with
// their closing forms set styles, "[sub]" "[sup]" "[url=..]" "[/url]" are dropped. Any other bracket
// text stays as typed. Adjacent text with the same look forms one span; empty spans are left out.
std::vector<MarkupSpan> parseMarkup(std::string_view text);
// The text without any codes.
std::string stripMarkup(std::string_view text);

// Decodes UTF-8 (bad bytes become U+FFFD).
std::u32string decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t cp);

}  // namespace eng::gfx
