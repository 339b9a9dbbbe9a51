/*
 * Turns UTF-8 text into placed glyph bitmaps and rule rectangles, reading fonts through SDL_ttf. A
 * layout request goes from family name to face file, then to a font opened at one pixel size, then
 * to single glyphs, and Impl keeps the result of each step. Layouts hold raw pointers into the
 * glyph map, which nothing here erases from, so layouts can be dropped and rebuilt without
 * touching glyphs. Where a font is missing or cannot be opened, a file index of -1 or a null font
 * leads to drawn boxes instead of an error for the caller.
 */
#include "engine/gfx/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/file.h"
#include "engine/log.h"

namespace eng::gfx {
namespace {

constexpr int kMaxFontSize = 512;  // sizes from data are clamped: a huge size would mean huge bitmaps
// On reaching this count layout() empties the whole cache instead of picking entries to evict; a
// layout still held by a caller lives on through its shared pointer.
constexpr std::size_t kLayoutCacheLimit = 4096;

// Held by unique_ptr in Impl::files, so the bytes stay at one address while the vector of files
// grows.
struct FaceFile {
  std::string path;
  std::string bytes;  // SDL_ttf reads from here for the font's whole life
};

// Each slot is an index into Impl::files; -1 means no such face, and face() then picks a
// substitute.
struct Family {
  int faces[4] = {-1, -1, -1, -1};  // regular, bold, italic, bold italic
};

// One face opened at one pixel size. A null font records a failed open, so sizedFont() does not
// try the same file and size again.
struct Sized {
  TTF_Font* font = nullptr;
  int height = 0, ascent = 0;
};

// The bitmap is cropped to its inked pixels, so the pen must move by advance and not by bitmap
// width.
struct Glyph {
  float advance = 0;
  GlyphBitmap bmp;
  bool hasBitmap = false;
};

// Used in three ways: a line may break after such a character, lineWidth() ignores it at a line's
// end, and glyph() makes no bitmap for it.
bool isBreakSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

// A font is several hundred KB: one sized read, not a character-wise copy.
std::optional<std::string> readFile(const std::filesystem::path& p) {
  auto bytes = ReadFile(p);
  if (!bytes || bytes->empty()) return std::nullopt;
  return bytes;
}

// A hollow box per character, for when no font file can be found.
GlyphBitmap tofu(int size) {
  // Made to stand on the fallback baseline of metrics(): at size 20 the box is 10 wide and 14
  // high, starts 5 below the line's top and so ends at 19, the ascent given there.
  GlyphBitmap b;
  b.width = std::max(2, size / 2);
  b.height = std::max(2, size * 7 / 10);
  b.offsetX = std::max(0, size / 12);
  b.offsetY = std::max(0, size / 4);
  b.alpha.assign(static_cast<std::size_t>(b.width) * b.height, 0);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      if (x == 0 || y == 0 || x == b.width - 1 || y == b.height - 1) b.alpha[y * b.width + x] = 255;
  return b;
}

}  // namespace

struct Fonts::Impl {
  std::vector<std::unique_ptr<FaceFile>> files;
  std::map<std::string, Family, std::less<>> families;
  std::string defaultFamily;
  bool ttf = false;
  std::unordered_map<std::uint64_t, Sized> sized;
  std::unordered_map<std::uint64_t, Glyph> glyphs;
  std::unordered_map<std::string, SharedLayout> layouts;
  std::set<std::string, std::less<>> warned;

  // The order matters: fonts close before TTF_Quit(), and the members, with the file bytes the
  // fonts read from, are destroyed after this body.
  ~Impl() {
    for (auto& kv : sized)
      if (kv.second.font) TTF_CloseFont(kv.second.font);
    sized.clear();
    if (ttf) TTF_Quit();
  }

  bool warnOnce(std::string key, const std::string& text) {
    if (!warned.insert(std::move(key)).second) return false;
    log::warning(text);
    return true;
  }

  // Returns the file's index, or -1 when it cannot be read. A path already loaded gives its old
  // index, so families that share a file share its sized fonts and glyphs too.
  int addFile(const std::filesystem::path& p) {
    for (std::size_t i = 0; i < files.size(); ++i)
      if (files[i]->path == p.string()) return static_cast<int>(i);
    auto bytes = readFile(p);
    if (!bytes) return -1;
    auto f = std::make_unique<FaceFile>();
    f->path = p.string();
    f->bytes = std::move(*bytes);
    files.push_back(std::move(f));
    return static_cast<int>(files.size() - 1);
  }

  // An empty name means the default family; an unknown one is logged once and replaced by the
  // default. The result is null only if the default is not registered either, and face() accepts
  // that.
  const Family* family(std::string_view name) {
    if (name.empty()) name = defaultFamily;
    auto it = families.find(name);
    if (it == families.end()) {
      warnOnce("family:" + std::string(name),
               "Unknown font \"" + std::string(name) + "\"; using \"" + defaultFamily + "\"");
      it = families.find(defaultFamily);
    }
    return it == families.end() ? nullptr : &it->second;
  }

  int face(const Family* fam, bool bold, bool italic) {
    if (!fam) return -1;
    // Bold adds 1 and italic 2, matching the slot order in Family, so bold italic is 3. If that
    // slot is empty, bold wins over italic, and the regular face comes last; it may itself be -1.
    int want = (bold ? 1 : 0) + (italic ? 2 : 0);
    if (fam->faces[want] >= 0) return fam->faces[want];
    if (bold && fam->faces[1] >= 0) return fam->faces[1];
    if (italic && fam->faces[2] >= 0) return fam->faces[2];
    return fam->faces[0];
  }

  // Returns null when there is no file, the library did not start or the font cannot be opened.
  // The pointer stays good as more sizes are added, since an unordered_map does not move its
  // elements on a rehash.
  Sized* sizedFont(int file, int size) {
    if (file < 0 || !ttf) return nullptr;
    std::uint64_t key = (static_cast<std::uint64_t>(file) << 32) | static_cast<std::uint32_t>(size);
    auto it = sized.find(key);
    if (it != sized.end()) return it->second.font ? &it->second : nullptr;
    Sized s;
    const FaceFile& f = *files[file];
    // SDL does not copy this memory, hence the bytes kept in FaceFile. The 1 passed to
    // TTF_OpenFontRW hands it the reader to free.
    SDL_RWops* rw = SDL_RWFromConstMem(f.bytes.data(), static_cast<int>(f.bytes.size()));
    s.font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!s.font) {
      warnOnce("open:" + f.path, "Font " + f.path + " cannot be opened: " + TTF_GetError());
    } else {
      s.height = TTF_FontHeight(s.font);
      s.ascent = TTF_FontAscent(s.font);
    }
    auto& slot = sized[key] = s;
    return slot.font ? &slot : nullptr;
  }

  // Renders a glyph on first use and keeps it for the life of Impl. Layouts store the returned
  // address, so entries must not be erased or replaced.
  const Glyph& glyph(int file, int size, char32_t cp) {
    // Code point in bits 0 to 31, size in 32 to 51, file from 52 up. The file is shifted by one so
    // that -1, no file, becomes 0; sizes clamped to kMaxFontSize fit their 20 bits.
    std::uint64_t key = (static_cast<std::uint64_t>(file + 1) << 52) | (static_cast<std::uint64_t>(size) << 32) | cp;
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return it->second;
    Glyph g;
    Sized* sf = sizedFont(file, size);
    if (cp == '\t') {
      // A tab is a fixed advance of four spaces, not a jump to a tab stop.
      g.advance = 4 * glyph(file, size, ' ').advance;
    } else if (!sf) {
      g.bmp = tofu(size);
      g.hasBitmap = !isBreakSpace(cp);
      // At size 20 a box advances 12 pixels; the floor of 3 leaves room for the 2 pixel box of
      // tiny sizes.
      g.advance = std::max(3.0f, size * 0.6f);
    } else {
      int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
      if (TTF_GlyphMetrics32(sf->font, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = size / 2;
      g.advance = static_cast<float>(adv);
      if (!isBreakSpace(cp)) {
        SDL_Surface* s = TTF_RenderGlyph32_Blended(sf->font, cp, SDL_Color{255, 255, 255, 255});
        // The pixel reader below takes alpha from the top byte of a 32-bit value, so other formats
        // are converted first. A failed conversion leaves s null, and the glyph keeps its advance
        // but has no bitmap.
        if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
          SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
          SDL_FreeSurface(s);
          s = c;
        }
        if (s) {
          SDL_LockSurface(s);
          auto px = [&](int x, int y) {
            return static_cast<std::uint8_t>(
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x] >> 24);
          };
          // Starts inverted, so x1 stays below x0 if no pixel has alpha; the glyph then gets no
          // bitmap.
          int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
          for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
              if (px(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
              }
          if (x1 >= x0) {
            g.bmp.width = x1 - x0 + 1;
            g.bmp.height = y1 - y0 + 1;
            // The surface starts at the pen, or left of it for glyphs that reach back.
            g.bmp.offsetX = std::min(0, minx) + x0;
            g.bmp.offsetY = y0;
            g.bmp.alpha.resize(static_cast<std::size_t>(g.bmp.width) * g.bmp.height);
            for (int y = 0; y < g.bmp.height; ++y)
              for (int x = 0; x < g.bmp.width; ++x) g.bmp.alpha[y * g.bmp.width + x] = px(x0 + x, y0 + y);
            g.hasBitmap = true;
          }
          SDL_UnlockSurface(s);
          SDL_FreeSurface(s);
        }
      }
    }
    return glyphs.emplace(key, std::move(g)).first->second;
  }

  // Callers check that both characters use the same face. Without a font the result is 0, so boxes
  // are spaced by their advance.
  float kerning(int file, int size, char32_t a, char32_t b) {
    Sized* sf = sizedFont(file, size);
    if (!sf) return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(sf->font, a, b));
  }

  void metrics(int file, int size, int& height, int& ascent) {
    if (Sized* sf = sizedFont(file, size)) {
      height = sf->height;
      ascent = sf->ascent;
    } else {
      // Without a font the numbers come from the size: 20 gives a height of 24 and an ascent of
      // 19.
      height = static_cast<int>(std::lround(size * 1.2));
      ascent = static_cast<int>(std::lround(size * 0.95));
    }
  }
};

namespace {

// Style of one markup span. Each span gets its own entry, even if equal to its neighbour, and
// characters refer to it by index.
struct Look {
  Color color;
  bool ignoreTint, bold, italic, underline, strike;
};

// A character with its face already chosen. glyph belongs to the size being built, so another size
// needs a new build.
struct LChar {
  char32_t cp;
  int look;
  int face;
  const Glyph* glyph;
};

struct Built {
  std::vector<std::vector<LChar>> lines;
  bool splitWord = false;
  bool cut = false;
};

}  // namespace

// Takes the first folder whose regular face can be read and ignores the rest; bold and italic come
// from that same folder. A library that fails to start leaves ttf false, which makes sizedFont()
// return null.
Fonts::Fonts(std::vector<std::filesystem::path> searchDirs, bool systemFonts) : impl_(std::make_unique<Impl>()) {
  impl_->defaultFamily = kDefaultFamily;
  impl_->ttf = TTF_Init() == 0;
  if (!impl_->ttf) log::error(std::string("Font library failed to start: ") + TTF_GetError());
  if (systemFonts) {
    if (const char* env = std::getenv("SKY_FONT_DIR")) searchDirs.push_back(env);
    searchDirs.push_back("/usr/share/fonts/truetype/dejavu");
    searchDirs.push_back("/usr/share/fonts/TTF");
  }
  std::string tried;
  for (const auto& dir : searchDirs) {
    auto regular = dir / "DejaVuSans.ttf";
    std::error_code ec;
    if (!std::filesystem::exists(regular, ec)) {
      tried += " " + dir.string();
      continue;
    }
    auto opt = [&](const char* name) -> std::optional<std::filesystem::path> {
      auto p = dir / name;
      std::error_code e;
      if (std::filesystem::exists(p, e)) return p;
      return std::nullopt;
    };
    if (addFamily(kDefaultFamily, regular, opt("DejaVuSans-Bold.ttf"), opt("DejaVuSans-Oblique.ttf"),
                  opt("DejaVuSans-BoldOblique.ttf")))
      return;
  }
  log::error("No DejaVuSans.ttf found (looked in:" + tried +
             "); texts are drawn as boxes. Install fonts-dejavu-core or set SKY_FONT_DIR.");
  // An empty family keeps lookups of the default name working: its faces are all -1, so glyph()
  // makes boxes.
  impl_->families[kDefaultFamily] = Family{};
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Fonts::~Fonts() = default;

bool Fonts::addFamily(std::string name, const std::filesystem::path& regular,
                      const std::optional<std::filesystem::path>& bold,
                      const std::optional<std::filesystem::path>& italic,
                      const std::optional<std::filesystem::path>& boldItalic) {
  Family f;
  f.faces[0] = impl_->addFile(regular);
  // Only the regular face is required. A bold or italic file that cannot be read leaves -1 in its
  // slot, and face() falls back.
  if (f.faces[0] < 0) {
    log::error("Font file cannot be read: " + regular.string());
    return false;
  }
  if (bold) f.faces[1] = impl_->addFile(*bold);
  if (italic) f.faces[2] = impl_->addFile(*italic);
  if (boldItalic) f.faces[3] = impl_->addFile(*boldItalic);
  impl_->families[std::move(name)] = f;
  // Cached layouts may use the old faces of this name, or the default if the name was unknown
  // until now. Glyphs are keyed by file index and stay right.
  impl_->layouts.clear();
  return true;
}

bool Fonts::hasFamily(std::string_view name) const { return impl_->families.count(name) > 0; }

bool Fonts::available() const {
  auto it = impl_->families.find(impl_->defaultFamily);
  return impl_->ttf && it != impl_->families.end() && it->second.faces[0] >= 0;
}

float Fonts::lineHeight(std::string_view family, int size) {
  // Same clamp as in layoutUncached(), so both agree on the height of a line.
  size = std::clamp(size, 1, kMaxFontSize);
  int h = 0, a = 0;
  impl_->metrics(impl_->face(impl_->family(family), false, false), size, h, a);
  return static_cast<float>(h);
}

void Fonts::clearLayoutCache() { impl_->layouts.clear(); }
std::size_t Fonts::glyphCount() const { return impl_->glyphs.size(); }
std::size_t Fonts::layoutCacheSize() const { return impl_->layouts.size(); }

// A style field that changes the result must be part of the key, or two different styles would
// share one layout.
SharedLayout Fonts::layout(std::string_view text, const TextStyle& s) {
  std::string key;
  key.reserve(text.size() + s.font.size() + 48);
  key.append(text);
  // Keeps text and font name apart: without it, "ab" in font "c" and "a" in font "bc" would start
  // with the same bytes.
  key.push_back('\x1f');
  key.append(s.font);
  key.push_back('\x1f');
  auto put = [&](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof(v)); };
  put(s.size);
  put(s.bold);
  put(s.align);
  put(s.valign);
  put(s.spacingX);
  put(s.spacingY);
  put(s.box.x);
  put(s.box.y);
  put(s.overflow);
  put(s.maxLines);
  put(s.minSize);
  put(s.markup);
  if (auto it = impl_->layouts.find(key); it != impl_->layouts.end()) return it->second;
  if (impl_->layouts.size() >= kLayoutCacheLimit) impl_->layouts.clear();
  auto made = std::make_shared<const TextLayout>(layoutUncached(text, s));
  impl_->layouts.emplace(std::move(key), made);
  return made;
}

// Works in four steps: give every character a look, break the characters into lines at a size the
// overflow mode allows, settle the box, then place glyphs and rules in it.
TextLayout Fonts::layoutUncached(std::string_view text, const TextStyle& style) {
  Impl& im = *impl_;
  const Family* fam = im.family(style.font);

  std::vector<Look> looks;
  std::u32string chars;
  std::vector<int> charLook;
  auto addSpan = [&](std::string_view t, const Look& l) {
    looks.push_back(l);
    for (char32_t c : decodeUtf8(t)) {
      chars.push_back(c);
      charLook.push_back(static_cast<int>(looks.size() - 1));
    }
  };
  if (style.markup) {
    for (const auto& sp : parseMarkup(text))
      addSpan(sp.text, Look{sp.color, sp.ignoreTint, sp.bold, sp.italic, sp.underline, sp.strike});
  } else {
    addSpan(text, Look{Color::white(), false, false, false, false, false});
  }

  const int wantSize = std::clamp(style.size, 1, kMaxFontSize);
  const float boxW = std::max(0.0f, style.box.x), boxH = std::max(0.0f, style.box.y);

  // Spacing and kerning must be added just as in the placing loop at the end, or centred and
  // right-aligned lines would be off.
  auto lineWidth = [&](const std::vector<LChar>& line, int size) {
    float w = 0;
    std::size_t end = line.size();
    while (end > 0 && isBreakSpace(line[end - 1].cp)) --end;  // trailing spaces do not count
    for (std::size_t i = 0; i < end; ++i) {
      if (i > 0) {
        w += style.spacingX;
        if (line[i - 1].face == line[i].face) w += im.kerning(line[i].face, size, line[i - 1].cp, line[i].cp);
      }
      w += line[i].glyph->advance;
    }
    return w;
  };

  // Breaks the characters into lines at one size. A wrapW of 0 turns wrapping off and a lineLimit
  // of 0 allows any number of lines; empty text still gives one empty line.
  auto build = [&](int size, float wrapW, int lineLimit) {
    Built b;
    b.lines.emplace_back();
    float width = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      char32_t cp = chars[i];
      if (cp == '\n') {
        b.lines.emplace_back();
        width = 0;
        continue;
      }
      // Newline was handled above, so this drops carriage returns and other control characters but
      // keeps tabs.
      if ((cp < 0x20 && cp != '\t') || cp == 0x7F) continue;
      const Look& lk = looks[charLook[i]];
      int face = im.face(fam, lk.bold || style.bold, lk.italic);
      LChar c{cp, charLook[i], face, &im.glyph(face, size, cp)};
      // What adding c to a line costs: spacing and kerning lie between characters, so the first
      // one on a line pays its advance alone.
      auto step = [&](const std::vector<LChar>& line) {
        if (line.empty()) return c.glyph->advance;
        float k = line.back().face == face ? im.kerning(face, size, line.back().cp, cp) : 0;
        return style.spacingX + k + c.glyph->advance;
      };
      auto* line = &b.lines.back();
      float add = step(*line);
      // The 0.01 absorbs float rounding, so a word exactly as wide as the box stays on its line.
      // An empty line takes any character, so a box narrower than a glyph still gets one per line.
      if (wrapW > 0 && !isBreakSpace(cp) && !line->empty() && width + add > wrapW + 0.01f) {
        // Looks back for the last space: if "red apple" overflows at "l", k is 4, "app" moves to
        // the new line and the space after "red" is dropped. If the line ends in a space, nothing
        // moves and c starts the new line.
        std::size_t k = line->size();
        while (k > 0 && !isBreakSpace((*line)[k - 1].cp)) --k;
        std::vector<LChar> rest;
        if (k > 0) {
          rest.assign(line->begin() + static_cast<std::ptrdiff_t>(k), line->end());
          line->resize(k);
          while (!line->empty() && isBreakSpace(line->back().cp)) line->pop_back();
        } else {
          b.splitWord = true;  // one word wider than the box: cut inside it
        }
        b.lines.push_back(std::move(rest));
        line = &b.lines.back();
        width = lineWidth(*line, size);
        add = step(*line);
      }
      line->push_back(c);
      width += add;
    }
    if (lineLimit > 0 && static_cast<int>(b.lines.size()) > lineLimit) {
      b.lines.resize(static_cast<std::size_t>(lineLimit));
      b.cut = true;
    }
    return b;
  };

  // Lines that fit the box height, at least 1, or 0 for no limit. The last line needs no spacing
  // after it, hence the added spacingY: height 60, lines of 24 and spacing 2 give 62.5 / 26, so 2
  // lines.
  auto linesForHeight = [&](int size) {
    int h = 0, a = 0;
    im.metrics(im.face(fam, style.bold, false), size, h, a);
    float step = h + style.spacingY;
    if (boxH <= 0 || step <= 0) return 0;
    return std::max(1, static_cast<int>(std::floor((boxH + style.spacingY + 0.5f) / step)));
  };
  // Zero or less means no limit: 0 and 3 give 3, 5 and 3 give 3.
  auto combine = [](int a, int b) { return a <= 0 ? b : (b <= 0 ? a : std::min(a, b)); };

  int size = wantSize;
  Built built;
  switch (style.overflow) {
    case Overflow::ResizeFreely:
      built = build(size, 0, style.maxLines);
      break;
    case Overflow::ResizeHeight:
      built = build(size, boxW, style.maxLines);
      break;
    case Overflow::ClampContent:
      built = build(size, boxW, combine(style.maxLines, linesForHeight(size)));
      break;
    case Overflow::ShrinkContent: {
      int minSize = std::clamp(style.minSize, 1, wantSize);
      // Goes down one pixel at a time and builds again, since advances, kerning and so the line
      // breaks change with size. Each size tried leaves its glyphs in the cache. minSize is at
      // most wantSize, so the loop ends there at the latest, with split words accepted and extra
      // lines cut.
      for (size = wantSize;; --size) {
        built = build(size, boxW, 0);
        int fitLines = combine(style.maxLines, linesForHeight(size));
        bool fits = !built.splitWord && (fitLines <= 0 || static_cast<int>(built.lines.size()) <= fitLines);
        if (fits) break;
        if (size <= minSize) {
          if (fitLines > 0 && static_cast<int>(built.lines.size()) > fitLines) {
            built.lines.resize(static_cast<std::size_t>(fitLines));
            built.cut = true;
          }
          break;
        }
      }
      break;
    }
  }

  TextLayout out;
  out.fontSize = size;
  int lineH = 0, ascent = 0;
  im.metrics(im.face(fam, style.bold, false), size, lineH, ascent);
  out.lineHeight = static_cast<float>(lineH);
  out.clamped = built.cut;

  std::vector<float> widths;
  float printedW = 0;
  for (const auto& line : built.lines) {
    widths.push_back(lineWidth(line, size));
    printedW = std::max(printedW, widths.back());
  }
  const auto n = static_cast<float>(built.lines.size());
  float printedH = n * lineH + std::max(0.0f, n - 1) * style.spacingY;
  out.printedSize = {std::ceil(printedW), printedH};

  Vec2 box{boxW, boxH};
  // Alignment works against this final box: a side left at 0 takes the printed size, and
  // ResizeFreely takes it for both sides.
  switch (style.overflow) {
    case Overflow::ResizeFreely:
      box = out.printedSize;
      break;
    case Overflow::ResizeHeight:
      box.y = printedH;
      if (box.x <= 0) box.x = out.printedSize.x;
      break;
    default:
      if (box.x <= 0) box.x = out.printedSize.x;
      if (box.y <= 0) box.y = printedH;
      break;
  }
  out.boxSize = box;
  float blockY = 0;
  // Text taller than the box gives a negative offset, so centred text sticks out at both ends.
  if (style.valign == VAlign::Middle) blockY = std::round((box.y - printedH) / 2);
  else if (style.valign == VAlign::Bottom) blockY = box.y - printedH;
  out.textOffset = {0, blockY};
  float minX = box.x;

  for (std::size_t li = 0; li < built.lines.size(); ++li) {
    const auto& line = built.lines[li];
    float lineX = 0;
    if (style.align == HAlign::Center) lineX = std::round((box.x - widths[li]) / 2);
    else if (style.align == HAlign::Right) lineX = std::round(box.x - widths[li]);
    minX = std::min(minX, lineX);
    float lineY = blockY + static_cast<float>(li) * (lineH + style.spacingY);
    std::string plain;
    float pen = 0;
    // Index 0 is the underline, 1 the strike; -1 means that no such rule is open. ruleStart is the
    // pen position where the open one began.
    int ruleLook[2] = {-1, -1};
    float ruleStart[2] = {0, 0};
    // Turns an open rule into a rectangle ending at endX. At size 28 it is 2 pixels thick, and an
    // underline sits 3 below the baseline.
    auto closeRule = [&](int kind, float endX) {
      if (ruleLook[kind] < 0) return;
      const Look& lk = looks[ruleLook[kind]];
      float thick = std::max(1.0f, std::round(size / 14.0f));
      float y = kind == 0 ? lineY + ascent + std::max(1.0f, std::round(size / 10.0f))
                          : lineY + std::round(ascent * 0.62f);
      out.rules.push_back({Rect{lineX + ruleStart[kind], y, endX - ruleStart[kind], thick}, lk.color, lk.ignoreTint});
      ruleLook[kind] = -1;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
      const LChar& c = line[i];
      const Look& lk = looks[c.look];
      if (i > 0) {
        pen += style.spacingX;
        if (line[i - 1].face == c.face) pen += im.kerning(c.face, size, line[i - 1].cp, c.cp);
      }
      for (int kind = 0; kind < 2; ++kind) {
        bool on = kind == 0 ? lk.underline : lk.strike;
        // A rule has one colour, so it ends when the look changes, even if the next span is
        // underlined too. The pen has already passed the spacing, so the two rules meet without a
        // gap.
        if (ruleLook[kind] >= 0 && (!on || ruleLook[kind] != c.look)) closeRule(kind, pen);
        if (on && ruleLook[kind] < 0) {
          ruleLook[kind] = c.look;
          ruleStart[kind] = pen;
        }
      }
      if (c.glyph->hasBitmap)
        out.glyphs.push_back({&c.glyph->bmp, lineX + pen + c.glyph->bmp.offsetX, lineY + c.glyph->bmp.offsetY,
                              lk.color, lk.ignoreTint});
      appendUtf8(plain, c.cp);
      pen += c.glyph->advance;
    }
    closeRule(0, pen);
    closeRule(1, pen);
    out.lines.push_back(std::move(plain));
  }
  out.textOffset.x = built.lines.empty() ? 0 : minX;
  return out;
}

}  // namespace eng::gfx
