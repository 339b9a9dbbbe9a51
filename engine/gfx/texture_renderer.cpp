#include "engine/gfx/texture_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/gfx/fonts.h"
#include "engine/gfx/frame_plan.h"
#include "engine/gfx/textures.h"
#include "engine/log.h"

namespace eng::gfx {
namespace {

using plan::PictureKey;

constexpr int kGlyphPage = 1024;
constexpr std::size_t kMaxGlyphPages = 8;   // past this the pages start again empty
constexpr std::size_t kSweepEvery = 120;    // frames between looks for released pictures
constexpr std::size_t kPlaceholderIdle = 600;
// The back of a frame is kept once it covers this many frames' worth of pixels, or this many
// commands: below that, one copy of the whole frame costs more than drawing them.
constexpr double kKeepArea = 1.5;
constexpr std::size_t kKeepCommands = 64;
// Pixels drawn around the frame in a back that moves (a pan), so that the frames after it still
// find it: enough for half a second of a quick pan.
constexpr int kMoveMargin = 160;
// From how many pixels a texel SDL's software renderer's clipped copy of an enlarged picture goes
// wrong by more than two pixels (see piece()).
constexpr float kFanFromScale = 2;

bool isPlaceholder(PictureKey k) { return (k >> 63) != 0; }

// A picture's pixels as the renderer blends them: premultiplied as they are, or straight alpha with
// the colour of transparent pixels taken from their neighbours, so filtering at an edge does not
// pull in black.
std::vector<std::uint32_t> uploadPixels(const Image& img, bool premultiplied) {
  const int w = img.width(), h = img.height();
  std::vector<std::uint32_t> out(img.data(), img.data() + static_cast<std::size_t>(w) * h);
  if (premultiplied) return out;
  for (std::uint32_t& p : out) {
    const std::uint32_t a = p >> 24;
    if (a == 0 || a == 255) continue;
    auto un = [&](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    p = un(p & 0xFF) | (un((p >> 8) & 0xFF) << 8) | (un((p >> 16) & 0xFF) << 16) | (a << 24);
  }
  const std::vector<std::uint32_t> solid = out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t& p = out[static_cast<std::size_t>(y) * w + x];
      if ((p >> 24) != 0) continue;
      std::uint32_t r = 0, g = 0, b = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const std::uint32_t q = solid[static_cast<std::size_t>(ny) * w + nx];
          if ((q >> 24) == 0) continue;
          r += q & 0xFF;
          g += (q >> 8) & 0xFF;
          b += (q >> 16) & 0xFF;
          ++n;
        }
      if (n) p = (r / n) | ((g / n) << 8) | ((b / n) << 16);
    }
  return out;
}

// Half the size, each pixel the mean of four (premultiplied, so the mean is right).
Image halve(const Image& img) {
  const int w = std::max(1, img.width() / 2), h = std::max(1, img.height() / 2);
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t sum[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const int sx = std::min(img.width() - 1, x * 2 + (k & 1)), sy = std::min(img.height() - 1, y * 2 + (k >> 1));
        const std::uint32_t p = img.row(sy)[sx];
        for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
      }
      out.row(y)[x] = ((sum[0] + 2) / 4) | (((sum[1] + 2) / 4) << 8) | (((sum[2] + 2) / 4) << 16) | (((sum[3] + 2) / 4) << 24);
    }
  return out;
}

struct Texture {
  SDL_Texture* texture = nullptr;
  float w = 1, h = 1;  // the picture's size, which texture coordinates are fractions of
  std::size_t used = 0;
};

// Whether two positions are one after float sums of one move: within a thousandth of a pixel, and
// a few steps of the float at the size of the position.
bool samePlace(Vec2 a, Vec2 b) {
  auto slack = [](float p, float q) { return 1e-3f + 5e-7f * std::max(std::fabs(p), std::fabs(q)); };
  return std::fabs(a.x - b.x) <= slack(a.x, b.x) && std::fabs(a.y - b.y) <= slack(a.y, b.y);
}

// Commands looked up by what they draw and where: by shape and by position on a grid of an eighth
// of a pixel, trying the neighbouring cell near a cell's edge (so that float noise never hides one).
class CommandIndex {
 public:
  struct Entry {
    std::uint64_t shape = 0;
    Vec2 pos;
    plan::Win box;  // the pixels it covers
  };

  void assign(std::vector<Entry> entries) {
    entries_ = std::move(entries);
    const int n = static_cast<int>(entries_.size());
    heads_.clear();
    heads_.reserve(static_cast<std::size_t>(n) * 2);
    next_.assign(entries_.size(), -1);
    // Chains in ascending order: entries are put at the head from the last one on.
    for (int i = n - 1; i >= 0; --i) {
      const Entry& e = entries_[static_cast<std::size_t>(i)];
      auto [it, fresh] = heads_.try_emplace(key(e.shape, cell(e.pos.x), cell(e.pos.y)), i);
      if (!fresh) {
        next_[static_cast<std::size_t>(i)] = it->second;
        it->second = i;
      }
    }
  }
  void clear() { assign({}); }
  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }

  // The first entry after AFTER that draws SHAPE at P, or -1.
  int find(std::uint64_t shape, Vec2 p, int after = -1) const {
    if (entries_.empty()) return -1;
    std::int64_t xs[2], ys[2];
    const int nx = cells(p.x, xs), ny = cells(p.y, ys);
    int best = -1;
    for (int a = 0; a < nx; ++a)
      for (int b = 0; b < ny; ++b) {
        auto it = heads_.find(key(shape, xs[a], ys[b]));
        if (it == heads_.end()) continue;
        for (int i = it->second; i >= 0; i = next_[static_cast<std::size_t>(i)]) {
          if (best >= 0 && i >= best) break;
          const Entry& e = entries_[static_cast<std::size_t>(i)];
          if (i > after && e.shape == shape && samePlace(e.pos, p)) {
            best = i;
            break;
          }
        }
      }
    return best;
  }

  // For each of MARKS, in order, the entry it is once moved back by D (-1 for none). Entries are
  // taken in their own order, so that what is found keeps the order it had. Returns how many.
  std::size_t match(const std::vector<CommandMark>& marks, Vec2 d, std::vector<int>& out) const {
    out.assign(marks.size(), -1);
    std::size_t found = 0;
    int last = -1;
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const int e = find(marks[i].shape, marks[i].pos - d, last);
      if (e < 0) continue;
      out[i] = last = e;
      ++found;
    }
    return found;
  }

 private:
  static constexpr double kCells = 8;  // a pixel's cells on each axis
  static std::int64_t cell(float v) {
    const double c = std::floor(double(v) * kCells + 0.5);
    return std::isfinite(c) ? static_cast<std::int64_t>(std::clamp(c, -4.0e15, 4.0e15)) : 0;
  }
  // The cell of V and, near its edge, the neighbour; returns how many.
  static int cells(float v, std::int64_t* out) {
    out[0] = cell(v);
    const double f = double(v) * kCells + 0.5 - std::floor(double(v) * kCells + 0.5);
    if (!std::isfinite(f)) return 1;
    if (f < 0.1) {
      out[1] = out[0] - 1;
      return 2;
    }
    if (f > 0.9) {
      out[1] = out[0] + 1;
      return 2;
    }
    return 1;
  }
  static std::uint64_t key(std::uint64_t shape, std::int64_t x, std::int64_t y) {
    std::uint64_t h = shape ^ 0x9E3779B97F4A7C15ull;
    h = (h ^ static_cast<std::uint64_t>(x)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ static_cast<std::uint64_t>(y)) * 0x94D049BB133111EBull;
    return h ^ (h >> 31);
  }

  std::vector<Entry> entries_;
  std::unordered_map<std::uint64_t, int> heads_;
  std::vector<int> next_;
};

// Joins overlapping or touching windows until none overlaps another; past MAXCOUNT windows they
// become the one window around them all.
void mergeWindows(std::vector<plan::Win>& w, std::size_t maxCount = 96) {
  auto touch = [](const plan::Win& a, const plan::Win& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
  };
  auto join = [](const plan::Win& a, const plan::Win& b) {
    return plan::Win{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  };
  w.erase(std::remove_if(w.begin(), w.end(), [](const plan::Win& x) { return x.empty(); }), w.end());
  if (w.size() > maxCount) {
    plan::Win all = w[0];
    for (const plan::Win& x : w) all = join(all, x);
    w.assign(1, all);
    return;
  }
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < w.size() && !joined; ++i)
      for (std::size_t j = i + 1; j < w.size(); ++j)
        if (touch(w[i], w[j])) {
          w[i] = join(w[i], w[j]);
          w.erase(w.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
          break;
        }
  }
}

double areaOf(const std::vector<plan::Win>& w) {
  double a = 0;
  for (const plan::Win& x : w) a += double(x.x1 - x.x0) * double(x.y1 - x.y0);
  return a;
}

struct GlyphSlot {
  SDL_Texture* page = nullptr;
  int x = 0, y = 0;
  float pw = 1, ph = 1;
};

}  // namespace

struct TextureRenderer::Impl {
  Textures& textures;
  Fonts& fonts;
  SDL_Renderer* r;
  plan::Planner planner;
  plan::Plan frame;
  FrameHistory history;
  Color clear{0, 0, 0, 1};
  Stats stats;
  bool premultiplied = false;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  int maxTexW = 0, maxTexH = 0;
  bool everDrawn = false;
  std::size_t calls = 0;  // frames given, drawn or not
  bool filtering = true;  // the back end filters textures across texels
  // The kept back's pixel format: the window surface's where SDL's software renderer draws into
  // one, so that showing the back is a plain copy of rows, not a conversion of every pixel.
  Uint32 backFormat = SDL_PIXELFORMAT_RGBA32;

  std::unordered_map<PictureKey, Texture> pictures;
  std::vector<SDL_Texture*> pages;  // every glyph texture; the last shared one is filled shelf by shelf
  SDL_Texture* shelfPage = nullptr;
  std::unordered_map<const GlyphBitmap*, GlyphSlot> glyphs;
  int shelfX = 0, shelfY = 0, shelfH = 0;
  std::vector<std::uint32_t> glyphPixels;
  std::unordered_set<std::string> reported;  // failures logged once

  // The kept back of the frame: the commands that stood still (or moved together) drawn over the
  // clear colour, in their order, with a margin around; the commands that move are drawn over it.
  // Its coordinates are the frame's when it was made; it is shown moved by backAt.
  SDL_Texture* back = nullptr;
  // Where SDL's software renderer draws the changed parts of the back (see redrawBackWhole).
  SDL_Texture* scratch = nullptr;
  int backW = 0, backH = 0;
  int backMargin = 0;
  CommandIndex kept;   // what the back holds, where it stands in the back
  CommandIndex loose;  // the last frame's commands outside the back, in the back's coordinates
  std::vector<SharedLayout> backLayouts;
  std::uint64_t backExtra = 0;
  bool backValid = false;
  Vec2 backAt{0, 0};
  bool approximate = false;  // the last frame showed the back moved by a rounded offset
  // The last frame drew commands again within their part of the frame over the back; a back end
  // that cuts scaled pictures there (see redrawBackWhole) left a cut along that part.
  bool drewOver = false;
  // Per frame: the back's entry each command is (-1: none), whether it is in the back, its pixels.
  std::vector<int> matched;
  std::vector<char> inBack;
  std::vector<plan::Win> boxes, rects;
  int failedBack = std::numeric_limits<int>::max();  // the smallest back area the device refused

  // The batch being gathered: consecutive geometry with one texture and one clip.
  SDL_Texture* batchTexture = nullptr;
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  plan::Win clip{0, 0, 0, 0};
  plan::Win screen{0, 0, 0, 0};
  bool clipSet = false;
  Vec2 shift{0, 0};  // added to everything drawn (the margin of the back)
  int targetW = 0, targetH = 0;  // the size of what is drawn into
  bool limited = false;  // everything drawn is held within LIMIT (frame pixels)
  plan::Win limit{0, 0, 0, 0};

  Impl(Textures& t, Fonts& f, SDL_Renderer* renderer) : textures(t), fonts(f), r(renderer), planner(t, f) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) == 0) {
      maxTexW = info.max_texture_width;
      maxTexH = info.max_texture_height;
      stats.keptBack = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
      // SDL's own software renderer samples the nearest texel of triangles (so never a neighbour
      // outside the picture), and fills a triangle whose texture coordinates do not vary in one
      // direction with plain white.
      filtering = !info.name || std::string(info.name) != "software";
      if (!filtering)
        if (SDL_Window* window = SDL_RenderGetWindow(r))
          if (SDL_Surface* surface = SDL_GetWindowSurface(window)) backFormat = surface->format->format;
    }
    // Premultiplied blending where the back end has it; its textures then keep our pixels as they are.
    const SDL_BlendMode pm =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (SDL_Texture* probe = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
      SDL_BlendMode before = SDL_BLENDMODE_NONE;
      SDL_GetRenderDrawBlendMode(r, &before);
      premultiplied = SDL_SetTextureBlendMode(probe, pm) == 0 && SDL_SetRenderDrawBlendMode(r, pm) == 0;
      SDL_SetRenderDrawBlendMode(r, before);
      SDL_DestroyTexture(probe);
    }
    if (premultiplied) blend = pm;
    stats.premultiplied = premultiplied;
  }

  ~Impl() { dropAll(); }

  void dropAll() {
    for (auto& [k, t] : pictures) SDL_DestroyTexture(t.texture);
    pictures.clear();
    dropGlyphs();
    if (back) SDL_DestroyTexture(back);
    back = nullptr;
    if (scratch) SDL_DestroyTexture(scratch);
    scratch = nullptr;
    backValid = false;
    backW = backH = 0;
    kept.clear();
    loose.clear();
    backLayouts.clear();
    failedBack = std::numeric_limits<int>::max();
  }

  void dropGlyphs() {
    for (SDL_Texture* p : pages) SDL_DestroyTexture(p);
    pages.clear();
    glyphs.clear();
    shelfPage = nullptr;
    shelfX = shelfY = shelfH = 0;
  }

  void reportOnce(const std::string& what) {
    if (reported.insert(what).second) log::error(what + ": " + SDL_GetError());
  }

  // ---- textures ----

  SDL_Texture* makeTexture(const Image& source) {
    const Image* img = &source;
    Image smaller;
    // A picture larger than the device takes is shown from a halved copy.
    while ((maxTexW > 0 && img->width() > maxTexW) || (maxTexH > 0 && img->height() > maxTexH)) {
      smaller = halve(*img);
      img = &smaller;
    }
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img->width(), img->height());
    if (!t) return nullptr;
    const auto px = uploadPixels(*img, premultiplied);
    SDL_UpdateTexture(t, nullptr, px.data(), img->width() * 4);
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    ++stats.uploads;
    return t;
  }

  const Texture* picture(PictureKey key, const Image* img) {
    auto it = pictures.find(key);
    if (it == pictures.end()) {
      SDL_Texture* t = makeTexture(*img);
      if (!t) {
        reportOnce("A picture of " + std::to_string(img->width()) + "x" + std::to_string(img->height()) +
                   " could not be made a texture");
        return nullptr;
      }
      it = pictures.emplace(key, Texture{t, float(img->width()), float(img->height()), 0}).first;
    }
    it->second.used = calls;
    return &it->second;
  }

  // Released pictures and placeholders unused for a while give their textures back.
  void sweep() {
    for (auto it = pictures.begin(); it != pictures.end();) {
      const bool gone = isPlaceholder(it->first) ? it->second.used + kPlaceholderIdle < calls
                                                  : textures.image(static_cast<TextureId>(it->first)) == nullptr;
      if (gone) {
        SDL_DestroyTexture(it->second.texture);
        it = pictures.erase(it);
      } else {
        ++it;
      }
    }
  }

  // A glyph's place in the atlas pages (one pixel of space around it, for filtering).
  const GlyphSlot* glyph(const GlyphBitmap& b) {
    if (auto it = glyphs.find(&b); it != glyphs.end()) return &it->second;
    const int w = b.width + 2, h = b.height + 2;
    const int side = maxTexW > 0 ? std::min(kGlyphPage, std::min(maxTexW, maxTexH)) : kGlyphPage;
    SDL_Texture* page = nullptr;
    int x = 0, y = 0, pw = side, ph = side;
    if (w > side || h > side) {
      // A glyph too big for a page has a texture of its own.
      page = newPage(w, h);
      pw = w;
      ph = h;
    } else {
      if (shelfX + w > side) {
        shelfY += shelfH;
        shelfX = 0;
        shelfH = 0;
      }
      if (!shelfPage || shelfY + h > side) {
        shelfPage = newPage(side, side);
        shelfX = shelfY = shelfH = 0;
      }
      page = shelfPage;
      x = shelfX;
      y = shelfY;
      shelfX += w;
      shelfH = std::max(shelfH, h);
    }
    if (!page) {
      reportOnce("A page of glyphs could not be made");
      return nullptr;
    }
    glyphPixels.assign(static_cast<std::size_t>(b.width) * b.height, 0);
    for (std::size_t i = 0; i < glyphPixels.size(); ++i) {
      const std::uint32_t a = b.alpha[i];
      glyphPixels[i] = premultiplied ? a | (a << 8) | (a << 16) | (a << 24) : 0x00FFFFFFu | (a << 24);
    }
    SDL_Rect dst{x + 1, y + 1, b.width, b.height};
    SDL_UpdateTexture(page, &dst, glyphPixels.data(), b.width * 4);
    return &glyphs.emplace(&b, GlyphSlot{page, x + 1, y + 1, float(pw), float(ph)}).first->second;
  }

  SDL_Texture* newPage(int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    std::vector<std::uint32_t> empty(static_cast<std::size_t>(w) * h, premultiplied ? 0u : 0x00FFFFFFu);
    SDL_UpdateTexture(t, nullptr, empty.data(), w * 4);
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    ++stats.uploads;
    pages.push_back(t);
    return t;
  }

  // ---- batches ----

  void flush() {
    if (!indices.empty()) {
      SDL_RenderGeometry(r, batchTexture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                         static_cast<int>(indices.size()));
      ++stats.batches;
    }
    verts.clear();
    indices.clear();
  }

  void use(SDL_Texture* texture, const plan::Win& given) {
    const plan::Win c = limited ? plan::meet(given, limit) : given;
    if (texture != batchTexture || !(c == clip) || !clipSet) flush();
    batchTexture = texture;
    if (!clipSet || !(c == clip)) {
      clip = c;
      clipSet = true;
      if (c == screen) {
        SDL_RenderSetClipRect(r, nullptr);
      } else {
        SDL_Rect rc{c.x0 + static_cast<int>(shift.x), c.y0 + static_cast<int>(shift.y), std::max(0, c.x1 - c.x0),
                    std::max(0, c.y1 - c.y0)};
        SDL_RenderSetClipRect(r, &rc);
      }
    }
  }

  // A premultiplied packed colour faded by f, as the renderer's vertices carry it.
  SDL_Color vertexColor(std::uint32_t p, float f) const {
    const float fade = std::clamp(f, 0.0f, 1.0f);
    const float a = float(p >> 24);
    auto ch = [](float v) { return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L)); };
    if (premultiplied)
      return {ch(float(p & 0xFF) * fade), ch(float((p >> 8) & 0xFF) * fade), ch(float((p >> 16) & 0xFF) * fade),
              ch(a * fade)};
    if (a <= 0) return {0, 0, 0, 0};
    return {ch(float(p & 0xFF) * 255 / a), ch(float((p >> 8) & 0xFF) * 255 / a), ch(float((p >> 16) & 0xFF) * 255 / a),
            ch(a * fade)};
  }

  static float fadeAt(const plan::Soft& s, Vec2 p) { return s.on ? s.fx(p.x) * s.fy(p.y) : 1.0f; }

  void triangle(int a, int b, int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }

  // ---- convex pieces ----
  //
  // Every primitive goes to the renderer as convex pieces whose corners carry where they are on
  // the screen, where they are in the picture (u, v in 0..1) and a factor on their alpha. A piece
  // is cut along the lines where what it shows stops being linear: where a soft clip starts to
  // fade, and where a magnified picture is held at its outer texel centres (so that filtering does
  // not pull in its neighbours in the atlas, as the software renderer clamps). Between the cuts,
  // the renderer's interpolation of the corners gives what the software renderer computes.

  struct Corner {
    Vec2 pos, uv;
    float k = 1;
  };
  struct Line {
    int axis;  // 0: screen x, 1: screen y, 2: u, 3: v
    float at;
  };
  // Texture coordinates of (u, v), with (u, v) held inside [ua, ub] x [va, vb].
  struct Mapping {
    bool textured = false;
    float txA = 0, txU = 1, tyA = 0, tyV = 1, tw = 1, th = 1;
    float ua = 0, ub = 1, va = 0, vb = 1;
  };
  static constexpr int kMaxCorners = 24;
  static constexpr int kMaxLines = 12;

  Mapping map;
  Line lines[kMaxLines];
  int lineCount = 0;
  std::uint32_t pieceColor = 0;
  const plan::Soft* pieceSoft = nullptr;
  bool fanFromMiddle = false;  // see piece()

  static float along(const Corner& c, int axis) {
    switch (axis) {
      case 0: return c.pos.x;
      case 1: return c.pos.y;
      case 2: return c.uv.x;
      default: return c.uv.y;
    }
  }
  static Corner mix(const Corner& a, const Corner& b, float t) {
    return {a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t, a.k + (b.k - a.k) * t};
  }

  void start(std::uint32_t color, const plan::Soft& soft, const Mapping& m) {
    pieceColor = color;
    pieceSoft = &soft;
    map = m;
    lineCount = 0;
    if (m.ua > 0) lines[lineCount++] = {2, m.ua};
    if (m.ub < 1) lines[lineCount++] = {2, m.ub};
    if (m.va > 0) lines[lineCount++] = {3, m.va};
    if (m.vb < 1) lines[lineCount++] = {3, m.vb};
    if (soft.on && soft.sx > 0)
      for (float x : {soft.x0, soft.x0 + soft.sx, soft.x1 - soft.sx, soft.x1}) lines[lineCount++] = {0, x};
    if (soft.on && soft.sy > 0)
      for (float y : {soft.y0, soft.y0 + soft.sy, soft.y1 - soft.sy, soft.y1}) lines[lineCount++] = {1, y};
  }

  void piece(const Corner* poly, int n, int line = 0) {
    for (; line < lineCount; ++line) {
      const Line& l = lines[line];
      bool below = false, above = false;
      for (int i = 0; i < n; ++i) {
        const float d = along(poly[i], l.axis) - l.at;
        below |= d < -1e-5f;
        above |= d > 1e-5f;
      }
      if (!below || !above) continue;
      Corner lo[kMaxCorners], hi[kMaxCorners];
      int nl = 0, nh = 0;
      for (int i = 0; i < n && nl < kMaxCorners - 1 && nh < kMaxCorners - 1; ++i) {
        const Corner& a = poly[i];
        const Corner& b = poly[(i + 1) % n];
        const float da = along(a, l.axis) - l.at, db = along(b, l.axis) - l.at;
        if (da <= 0) lo[nl++] = a;
        if (da >= 0) hi[nh++] = a;
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
          const Corner m = mix(a, b, da / (da - db));
          lo[nl++] = m;
          hi[nh++] = m;
        }
      }
      piece(lo, nl, line + 1);
      piece(hi, nh, line + 1);
      return;
    }
    if (n < 3) return;
    const int first = static_cast<int>(verts.size());
    for (int i = 0; i < n; ++i) {
      const Corner& c = poly[i];
      SDL_FPoint tex{0, 0};
      if (map.textured)
        tex = {(map.txA + map.txU * std::clamp(c.uv.x, map.ua, map.ub)) / map.tw,
               (map.tyA + map.tyV * std::clamp(c.uv.y, map.va, map.vb)) / map.th};
      verts.push_back(SDL_Vertex{SDL_FPoint{c.pos.x + shift.x, c.pos.y + shift.y},
                                 vertexColor(pieceColor, c.k * fadeAt(*pieceSoft, c.pos)), tex});
    }
    if (fanFromMiddle) {
      // Triangles around the piece's middle, which SDL's software renderer fills pixel by pixel
      // within its clip (two that make an upright rectangle it copies as a scaled rectangle, whose
      // clipped part it rounds to whole texels: a small part of a much enlarged picture rounds to
      // nothing, and the picture behind shows through).
      SDL_Vertex mid{};
      float r = 0, g = 0, b = 0, a = 0;
      for (int i = 0; i < n; ++i) {
        const SDL_Vertex& v = verts[static_cast<std::size_t>(first + i)];
        mid.position.x += v.position.x / float(n);
        mid.position.y += v.position.y / float(n);
        mid.tex_coord.x += v.tex_coord.x / float(n);
        mid.tex_coord.y += v.tex_coord.y / float(n);
        r += v.color.r;
        g += v.color.g;
        b += v.color.b;
        a += v.color.a;
      }
      mid.color = {Uint8(std::lround(r / float(n))), Uint8(std::lround(g / float(n))), Uint8(std::lround(b / float(n))),
                   Uint8(std::lround(a / float(n)))};
      verts.push_back(mid);
      const int m = static_cast<int>(verts.size()) - 1;
      for (int i = 0; i < n; ++i) triangle(m, first + i, first + (i + 1) % n);
      return;
    }
    for (int i = 1; i + 1 < n; ++i) triangle(first, first + i, first + i + 1);
  }

  // ---- primitives ----

  void quad(const plan::Prim& p, const plan::QuadPrim& q) {
    const Texture* t = picture(q.picture, q.tex);
    if (!t) return;
    use(t->texture, p.clip);
    Mapping m;
    m.textured = true;
    const float sw = float(q.src.w), sh = float(q.src.h);
    m.txA = q.flipX ? q.src.x + sw : float(q.src.x);
    m.txU = q.flipX ? -sw : sw;
    m.tyA = q.flipY ? q.src.y + sh : float(q.src.y);
    m.tyV = q.flipY ? -sh : sh;
    m.tw = t->w;
    m.th = t->h;
    // A magnified picture with neighbours in its texture is held at its outer texel centres.
    const float scaleU = std::hypot(q.ex.x, q.ex.y) / sw, scaleV = std::hypot(q.ey.x, q.ey.y) / sh;
    if (filtering && scaleU > 1.01f) {
      const bool left = q.src.x > 0, right = q.src.x + q.src.w < int(t->w);
      if (q.flipX ? right : left) m.ua = 0.5f / sw;
      if (q.flipX ? left : right) m.ub = 1 - 0.5f / sw;
    }
    if (filtering && scaleV > 1.01f) {
      const bool top = q.src.y > 0, bottom = q.src.y + q.src.h < int(t->h);
      if (q.flipY ? bottom : top) m.va = 0.5f / sh;
      if (q.flipY ? top : bottom) m.vb = 1 - 0.5f / sh;
    }
    start(plan::premulPack(q.color), p.soft, m);
    auto corner = [&](float u, float v) { return Corner{q.o + q.ex * u + q.ey * v, {u, v}, 1}; };
    if (q.radial != FillMethod::None) {
      radial(q, corner);
      return;
    }
    float u0 = q.u0, u1 = q.u1, v0 = q.v0, v1 = q.v1;
    if (!filtering && q.axisMap && !q.identity) {
      // SDL's software renderer scales a picture that reaches past its target (the island's ground)
      // whole into a surface of its own first, at every draw: it is given only the texels that can
      // show (within the part drawn again, when one is), cut at texel edges.
      plan::Win at{-int(shift.x), -int(shift.y), -int(shift.x) + targetW, -int(shift.y) + targetH};
      if (limited) at = plan::meet(at, limit);
      at = {at.x0 - 1, at.y0 - 1, at.x1 + 1, at.y1 + 1};
      auto cut = [](float o, float e, int texels, float a, float b, float& lo, float& hi) {
        if (std::fabs(e) < 1e-6f || texels <= 0) return;
        float t0 = (a - o) / e, t1 = (b - o) / e;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, std::floor(t0 * float(texels)) / float(texels));
        hi = std::min(hi, std::ceil(t1 * float(texels)) / float(texels));
      };
      cut(q.o.x, q.ex.x, q.src.w, float(at.x0), float(at.x1), u0, u1);
      cut(q.o.y, q.ey.y, q.src.h, float(at.y0), float(at.y1), v0, v1);
      if (u1 <= u0 || v1 <= v0) return;
    }
    Corner c[4] = {corner(u0, v0), corner(u1, v0), corner(u1, v1), corner(u0, v1)};
    // SDL's software renderer copies an upright picture to the whole pixels it truncates its
    // corners to, each side on its own: two pictures that meet between pixels (the patches of a
    // 9-slice) leave a column of what lies behind between them. On whole pixels they meet, and the
    // copy covers the pixels the plan gives it.
    if (!filtering && q.axisMap)
      for (Corner& k : c) k.pos = {std::round(k.pos.x), std::round(k.pos.y)};
    // A much enlarged picture drawn again within a part of the frame that cuts it is clipped there
    // (pictures enlarged less lose at most a pixel or two to the rounding).
    fanFromMiddle = !filtering && limited && q.axisMap && std::max(scaleU, scaleV) > kFanFromScale &&
                    !(plan::meet(p.box, limit) == p.box);
    piece(c, 4);
    fanFromMiddle = false;
  }

  // The shown sector of a radial fill, as triangles from its centre: where the sweep starts and
  // ends on the sprite's edge, and the corners in between.
  template <typename CornerAt>
  void radial(const plan::QuadPrim& q, const CornerAt& corner) {
    Vec2 c;
    auto dir = [&](float a) -> Vec2 {
      switch (q.radial) {
        case FillMethod::Radial360: return {std::sin(a * 2 * kPi), -std::cos(a * 2 * kPi)};
        case FillMethod::Radial180: return {-std::cos(a * kPi), -std::sin(a * kPi)};
        default: return {std::sin(a * kPi / 2), -std::cos(a * kPi / 2)};
      }
    };
    switch (q.radial) {
      case FillMethod::Radial360: c = {0.5f, 0.5f}; break;
      case FillMethod::Radial180: c = {0.5f, 1}; break;
      default: c = {0, 1}; break;
    }
    const float a0 = q.invert ? 1 - q.amount : 0, a1 = q.invert ? 1 : q.amount;
    auto rim = [&](float a) {
      const Vec2 d = dir(a);
      float t = 1e9f;
      if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
      if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
      if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
      if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
      if (t > 1e8f) t = 0;
      return Vec2{std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
    };
    struct Point {
      float a;
      Vec2 uv;
    };
    // In order of angle: the start, the corners passed, the end.
    Point pts[6] = {{a0, rim(a0)}};
    int n = 1;
    for (Vec2 k : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
      if (k.x == c.x && k.y == c.y) continue;
      const float a = plan::radialAngle(q.radial, k.x, k.y);
      if (!(a > a0 && a < a1)) continue;
      int at = n++;
      for (; at > 1 && pts[at - 1].a > a; --at) pts[at] = pts[at - 1];
      pts[at] = {a, k};
    }
    pts[n++] = {a1, rim(a1)};
    const Corner centre = corner(c.x, c.y);
    for (int i = 0; i + 1 < n; ++i) {
      const Corner tri[3] = {centre, corner(pts[i].uv.x, pts[i].uv.y), corner(pts[i + 1].uv.x, pts[i + 1].uv.y)};
      piece(tri, 3);
    }
  }

  void solidQuad(const plan::Prim& p, float x0, float y0, float x1, float y1, std::uint32_t col) {
    use(nullptr, p.clip);
    start(col, p.soft, Mapping{});
    const Corner c[4] = {{{x0, y0}, {}, 1}, {{x1, y0}, {}, 1}, {{x1, y1}, {}, 1}, {{x0, y1}, {}, 1}};
    piece(c, 4);
  }

  // A rounded rectangle: a solid inside and a half-pixel rim that fades to half, as the software
  // renderer's coverage falls off across the edge.
  void roundRect(const plan::Prim& p, const plan::RectPrim& rc) {
    const float rad = std::min({rc.radius, (rc.x1 - rc.x0) / 2, (rc.y1 - rc.y0) / 2});
    if (rad < 0.5f) {
      solidQuad(p, rc.x0, rc.y0, rc.x1, rc.y1, rc.color);
      return;
    }
    use(nullptr, p.clip);
    start(rc.color, p.soft, Mapping{});
    const int steps = std::clamp(static_cast<int>(std::ceil(rad / 2)), 2, 16);
    const Vec2 centres[4] = {{rc.x1 - rad, rc.y0 + rad}, {rc.x1 - rad, rc.y1 - rad}, {rc.x0 + rad, rc.y1 - rad},
                             {rc.x0 + rad, rc.y0 + rad}};
    const float inner = std::max(0.0f, rad - 0.5f);
    const Corner mid{{(rc.x0 + rc.x1) / 2, (rc.y0 + rc.y1) / 2}, {}, 1};
    Corner prevIn, prevOut, firstIn, firstOut;
    bool first = true;
    auto ring = [&](const Corner& in, const Corner& out, const Corner& nextIn, const Corner& nextOut) {
      const Corner fan[3] = {mid, in, nextIn};
      piece(fan, 3);
      const Corner band[4] = {in, out, nextOut, nextIn};
      piece(band, 4);
    };
    for (int k = 0; k < 4; ++k)
      for (int s = 0; s <= steps; ++s) {
        // Clockwise on screen from the top-right corner's top.
        const float ang = (static_cast<float>(k) + static_cast<float>(s) / steps) * kPi / 2;
        const Vec2 d{std::sin(ang), -std::cos(ang)};
        const Corner in{centres[k] + d * inner, {}, 1}, out{centres[k] + d * rad, {}, 0.5f};
        if (first) {
          firstIn = in;
          firstOut = out;
          first = false;
        } else {
          ring(prevIn, prevOut, in, out);
        }
        prevIn = in;
        prevOut = out;
      }
    ring(prevIn, prevOut, firstIn, firstOut);
  }

  void text(const plan::Prim& p, const plan::GlyphPrim& g) {
    const TextLayout& L = *g.layout;
    auto pass = [&](Vec2 off, bool effect) {
      for (const PlacedGlyph& pg : L.glyphs) {
        const GlyphBitmap& b = *pg.bitmap;
        if (b.width <= 0 || b.height <= 0) continue;
        const std::uint32_t col = plan::passColor(g, pg.color, pg.ignoreTint, effect);
        if ((col >> 24) == 0) continue;
        const GlyphSlot* slot = glyph(b);
        if (!slot) continue;
        const float gx = static_cast<float>(std::lround(g.origin.x + pg.x + off.x));
        const float gy = static_cast<float>(std::lround(g.origin.y + pg.y + off.y));
        use(slot->page, p.clip);
        Mapping m;
        m.textured = true;
        m.txA = float(slot->x);
        m.txU = float(b.width);
        m.tyA = float(slot->y);
        m.tyV = float(b.height);
        m.tw = slot->pw;
        m.th = slot->ph;
        start(col, p.soft, m);
        const float x1 = gx + b.width, y1 = gy + b.height;
        const Corner c[4] = {{{gx, gy}, {0, 0}, 1}, {{x1, gy}, {1, 0}, 1}, {{x1, y1}, {1, 1}, 1}, {{gx, y1}, {0, 1}, 1}};
        piece(c, 4);
      }
      for (const TextRule& rule : L.rules) {
        const std::uint32_t col = plan::passColor(g, rule.color, rule.ignoreTint, effect);
        const float x0 = std::round(g.origin.x + rule.rect.x + off.x), y0 = std::round(g.origin.y + rule.rect.y + off.y);
        solidQuad(p, x0, y0, x0 + rule.rect.width, y0 + rule.rect.height, col);
      }
    };
    const int copies = plan::effectCopies(g.effect.style);
    for (int k = 0; k < copies; ++k) pass(plan::effectOffset(g.effect.distance, k), true);
    pass({0, 0}, false);
  }

  // Pixels AREA of the current target in the clear colour (premultiplied, as the software renderer
  // clears).
  void fillClear(const plan::Win& area) {
    const Rgba8 c = Image::premultiply(toRgba8(clear));
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_Rect rc{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
    SDL_RenderFillRect(r, &rc);
    SDL_SetRenderDrawBlendMode(r, blend);
  }

  bool ensureBack(int w, int h) {
    if (back && backW == w && backH == h) return true;
    if (w * h >= failedBack) return false;  // a size the device refused is not asked for again
    if (back) SDL_DestroyTexture(back);
    if (scratch) SDL_DestroyTexture(scratch);
    scratch = nullptr;  // made again at the back's size when needed
    back = SDL_CreateTexture(r, backFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    backValid = false;
    if (!back) {
      reportOnce("The kept back of the frame could not be made");
      failedBack = std::min(failedBack, w * h);
      backW = backH = 0;
      return false;
    }
    backW = w;
    backH = h;
    SDL_SetTextureBlendMode(back, SDL_BLENDMODE_NONE);
    return true;
  }

  // The pixels the command at K of the frame's order covers.
  plan::Win commandBox(std::size_t k) const {
    plan::Win b{0, 0, 0, 0};
    for (std::size_t i = frame.firstPrim[k]; i < frame.firstPrim[k + 1]; ++i) {
      const plan::Win& p = frame.prims[i].box;
      if (p.empty()) continue;
      b = b.empty() ? p
                    : plan::Win{std::min(b.x0, p.x0), std::min(b.y0, p.y0), std::max(b.x1, p.x1), std::max(b.y1, p.y1)};
    }
    return b;
  }

  // Whether keeping the commands marked in KEEP pays: they cover enough pixels or are many.
  bool worthKeeping(const std::vector<char>& keep, int w, int h) const {
    std::size_t n = 0;
    double area = 0;
    for (std::size_t k = 0; k < keep.size(); ++k) {
      if (!keep[k]) continue;
      if (++n >= kKeepCommands) return true;
      for (std::size_t i = frame.firstPrim[k]; i < frame.firstPrim[k + 1]; ++i) {
        const plan::Win b = plan::meet(frame.prims[i].box, {0, 0, w, h});
        if (!b.empty()) area += double(b.x1 - b.x0) * double(b.y1 - b.y0);
      }
    }
    return n > 0 && area >= kKeepArea * double(w) * double(h);
  }

  // Draws the commands for which PICK holds, in order, within WIN (frame pixels) when given;
  // returns how many drew something there.
  template <class Pick>
  std::size_t drawCommands(Pick pick, const plan::Win* win) {
    clipSet = false;
    batchTexture = nullptr;
    limited = win != nullptr;
    if (win) limit = *win;
    std::size_t drawn = 0;
    for (std::size_t k = 0; k + 1 < frame.firstPrim.size(); ++k) {
      if (!pick(k)) continue;
      if (win && plan::meet(boxes[k], *win).empty()) continue;
      ++drawn;
      for (std::size_t i = frame.firstPrim[k]; i < frame.firstPrim[k + 1]; ++i) {
        const plan::Prim& p = frame.prims[i];
        if (win && plan::meet(p.box, *win).empty()) continue;
        if (auto* q = std::get_if<plan::QuadPrim>(&p.body)) quad(p, *q);
        else if (auto* rc = std::get_if<plan::RectPrim>(&p.body)) roundRect(p, *rc);
        else text(p, std::get<plan::GlyphPrim>(p.body));
      }
    }
    flush();
    SDL_RenderSetClipRect(r, nullptr);
    clipSet = false;
    limited = false;
    return drawn;
  }

  // The back drawn anew within WIN (frame pixels) from the commands it holds now.
  void redrawBack(const plan::Win& win) {
    const plan::Win px{win.x0 + int(shift.x), win.y0 + int(shift.y), win.x1 + int(shift.x), win.y1 + int(shift.y)};
    fillClear(px);
    drawCommands([&](std::size_t k) { return inBack[k] != 0; }, &win);
  }

  // The back drawn anew within the windows WINS (frame pixels), each picture whole. SDL's software
  // renderer samples a scaled picture that is cut or clipped from another first texel than the same
  // picture drawn whole, so a part of the back drawn again within a window would leave a seam along
  // the window's edge (a line of a panel's border or of the ground one texel off, or of what stood
  // there before). There the commands under the windows are drawn as the back first drew them, whole,
  // into a scratch picture of the back's size, and only the windows are copied into the back.
  // False when the scratch picture cannot be had. The back is the render target.
  bool redrawBackWhole(const std::vector<plan::Win>& wins) {
    if (!scratch) {
      scratch = SDL_CreateTexture(r, backFormat, SDL_TEXTUREACCESS_TARGET, backW, backH);
      if (!scratch) {
        reportOnce("The scratch picture of the kept back could not be made");
        return false;
      }
      SDL_SetTextureBlendMode(scratch, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(r, scratch) != 0) return false;
    // Only the windows are taken from it: only they start from the clear colour.
    for (const plan::Win& w : wins)
      fillClear({w.x0 + int(shift.x), w.y0 + int(shift.y), w.x1 + int(shift.x), w.y1 + int(shift.y)});
    drawCommands(
        [&](std::size_t k) {
          if (!inBack[k]) return false;
          for (const plan::Win& w : wins)
            if (!plan::meet(boxes[k], w).empty()) return true;
          return false;
        },
        nullptr);
    if (SDL_SetRenderTarget(r, back) != 0) return false;
    for (const plan::Win& w : wins) {
      const SDL_Rect px{w.x0 + int(shift.x), w.y0 + int(shift.y), w.x1 - w.x0, w.y1 - w.y0};
      SDL_RenderCopy(r, scratch, &px, &px);
    }
    return true;
  }

  void keepLayouts(const DrawList& list, const std::vector<std::uint32_t>& order) {
    backLayouts.clear();
    for (std::size_t k = 0; k < order.size(); ++k) {
      if (!inBack[k]) continue;
      const DrawCommand& cmd = list.commands()[order[k]];
      if (cmd.kind == DrawCommand::Kind::Text && list.text(cmd).layout) backLayouts.push_back(list.text(cmd).layout);
    }
  }

  // The frame's commands outside the back, where they stand in the back's coordinates: those that
  // stand there again next frame have come to rest and join the back.
  void noteLoose(const std::vector<CommandMark>& marks, Vec2 at) {
    std::vector<CommandIndex::Entry> l;
    for (std::size_t k = 0; k < marks.size(); ++k)
      if (!inBack[k]) l.push_back({marks[k].shape, marks[k].pos - at, {}});
    loose.assign(std::move(l));
  }

  bool draw(const DrawList& list, int w, int h, bool force) {
    if (w <= 0 || h <= 0) return false;
    const std::vector<std::uint32_t> order = list.drawOrder();
    const std::uint64_t extra = frameLook(w, h, clear, textures.releases());
    history.update(list, order, extra);
    const std::vector<CommandMark>& marks = history.marks();
    if (++calls % kSweepEvery == 0) sweep();
    // A frame like the last is left as it is, unless the last showed a moved back at a rounded
    // offset, or drew parts of the frame over the back on a back end that cuts scaled pictures
    // there: once things stand still the picture is drawn exactly.
    if (history.same() && everDrawn && !force && !approximate && !(drewOver && !filtering)) {
      ++stats.skipped;
      return false;
    }
    ++stats.frames;
    stats.commands = list.size();
    stats.batches = stats.uploads = 0;
    everDrawn = true;
    if (pages.size() > kMaxGlyphPages) dropGlyphs();
    const std::size_t n = marks.size();

    // Where the kept back stands now: the commands it holds found in this frame, all moved by one
    // offset (a pan moves them together) that stays within its margin.
    Vec2 at{0, 0}, whole{0, 0};
    bool useBack = false;
    const bool wasApproximate = approximate;
    approximate = false;
    if (stats.keptBack && backValid && backExtra == extra && kept.size() > 0) {
      std::size_t found = kept.match(marks, backAt, matched);
      at = backAt;
      if (found < kept.size() && n > 0 && marks[0].shape == kept.entries()[0].shape) {
        // Moved since the last frame: the offset the first command gives, where it finds more.
        const Vec2 d = marks[0].pos - kept.entries()[0].pos;
        std::vector<int> other;
        const std::size_t more = kept.match(marks, d, other);
        if (more > found) {
          matched.swap(other);
          found = more;
          at = d;
        }
      }
      whole = {std::round(at.x), std::round(at.y)};
      useBack = found > 0 && std::fabs(whole.x) <= float(backMargin) && std::fabs(whole.y) <= float(backMargin);
      approximate = whole.x != at.x || whole.y != at.y;
      // A back shown at a rounded offset that has stopped moving is drawn again exactly.
      if (useBack && approximate && wasApproximate && samePlace(at, backAt)) useBack = false;
    }
    if (!useBack) {
      backValid = false;
      approximate = false;
      whole = at = {0, 0};
    }

    // No back to show: a new one from the commands that stood still, or moved together, since the
    // last frame. One that moves is drawn with a margin, so that the next frames of the move still
    // find it.
    bool rebuild = false;
    Vec2 step{0, 0};
    if (!useBack && stats.keptBack && history.comparable()) {
      movedPrefix(history.previous(), marks, step);
      std::vector<CommandIndex::Entry> prev;
      prev.reserve(history.previous().size());
      for (const CommandMark& m : history.previous()) prev.push_back({m.shape, m.pos, {}});
      CommandIndex before;
      before.assign(std::move(prev));
      rebuild = before.match(marks, step, matched) > 0;
    }
    const bool moving = step.x != 0 || step.y != 0;
    int margin = rebuild && moving ? kMoveMargin : 0;
    if (maxTexW > 0 && maxTexH > 0) margin = std::max(0, std::min({margin, (maxTexW - w) / 2, (maxTexH - h) / 2}));
    // What the back covers lies within its margin around where it is shown.
    const int plannedMargin =
        useBack ? backMargin + static_cast<int>(std::max(std::fabs(whole.x), std::fabs(whole.y))) : margin;
    screen = {-plannedMargin, -plannedMargin, w + plannedMargin, h + plannedMargin};
    planner.build(list, order, w, h, plannedMargin, frame);
    boxes.resize(n);
    for (std::size_t k = 0; k < n; ++k) boxes[k] = commandBox(k);

    SDL_SetRenderDrawBlendMode(r, blend);
    SDL_Texture* target = SDL_GetRenderTarget(r);
    targetW = w;
    targetH = h;
    inBack.assign(n, 0);
    if (rebuild) {
      for (std::size_t k = 0; k < n; ++k) inBack[k] = matched[k] >= 0;
      if (worthKeeping(inBack, w, h) && ensureBack(w + 2 * margin, h + 2 * margin) &&
          SDL_SetRenderTarget(r, back) == 0) {
        fillClear({0, 0, backW, backH});
        shift = {float(margin), float(margin)};
        targetW = backW;
        targetH = backH;
        drawCommands([&](std::size_t k) { return inBack[k] != 0; }, nullptr);
        shift = {0, 0};
        targetW = w;
        targetH = h;
        SDL_SetRenderTarget(r, target);
        const plan::Win region{-margin, -margin, w + margin, h + margin};
        std::vector<CommandIndex::Entry> entries;
        for (std::size_t k = 0; k < n; ++k)
          if (inBack[k]) entries.push_back({marks[k].shape, marks[k].pos, plan::meet(boxes[k], region)});
        kept.assign(std::move(entries));
        keepLayouts(list, order);
        backMargin = margin;
        backExtra = extra;
        backValid = useBack = true;
      } else {
        inBack.assign(n, 0);
      }
    } else if (useBack) {
      // The back follows the frame: what it holds and is gone, or is no longer where it was, leaves
      // it; what came to rest since the last frame joins it. Only their pixels are drawn again.
      std::vector<char> still(kept.size(), 0);
      std::vector<plan::Win> changed;
      bool changes = false;
      std::vector<CommandIndex::Entry> entries;
      entries.reserve(kept.size() + 8);
      const Vec2 to{whole.x, whole.y};
      auto toBack = [&](plan::Win b) {
        return plan::Win{b.x0 - int(to.x), b.y0 - int(to.y), b.x1 - int(to.x), b.y1 - int(to.y)};
      };
      const plan::Win region{-backMargin, -backMargin, w + backMargin, h + backMargin};
      for (std::size_t k = 0; k < n; ++k) {
        if (matched[k] >= 0) {
          inBack[k] = 1;
          still[static_cast<std::size_t>(matched[k])] = 1;
          entries.push_back(kept.entries()[static_cast<std::size_t>(matched[k])]);
        } else if (loose.find(marks[k].shape, marks[k].pos - at) >= 0) {
          inBack[k] = 1;
          changes = true;
          const plan::Win b = plan::meet(toBack(boxes[k]), region);
          changed.push_back(b);
          entries.push_back({marks[k].shape, marks[k].pos - at, b});
        }
      }
      for (std::size_t e = 0; e < kept.size(); ++e)
        if (!still[e]) {
          changes = true;
          changed.push_back(kept.entries()[e].box);
        }
      if (changes) {
        mergeWindows(changed);
        if (areaOf(changed) > 0.5 * double(backW) * double(backH)) changed.assign(1, region);
        if (SDL_SetRenderTarget(r, back) == 0) {
          shift = {float(backMargin) - to.x, float(backMargin) - to.y};
          targetW = backW;
          targetH = backH;
          std::vector<plan::Win> inFrame;
          for (const plan::Win& b : changed)
            inFrame.push_back({b.x0 + int(to.x), b.y0 + int(to.y), b.x1 + int(to.x), b.y1 + int(to.y)});
          if (filtering || !redrawBackWhole(inFrame)) {
            if (!filtering) SDL_SetRenderTarget(r, back);
            for (const plan::Win& w : inFrame) redrawBack(w);
          }
          shift = {0, 0};
          targetW = w;
          targetH = h;
          SDL_SetRenderTarget(r, target);
          kept.assign(std::move(entries));
          keepLayouts(list, order);
        } else {
          reportOnce("The kept back of the frame could not be drawn into");
          backValid = useBack = false;
          inBack.assign(n, 0);
        }
      }
    }
    if (useBack) backAt = at;
    noteLoose(marks, at);

    // Where the frame is all the target, the kept back (which moves within its margin) or the clear
    // colour covers every pixel; else the bars beside the frame are cleared.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r, &sx, &sy);
    int ow = 0, oh = 0;
    if (!(sx == 1 && sy == 1 && SDL_GetRendererOutputSize(r, &ow, &oh) == 0 && ow == w && oh == h)) {
      SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
      SDL_RenderClear(r);
    }
    const plan::Win all{0, 0, w, h};
    std::size_t drawn = 0;
    double area = 0;
    drewOver = false;
    if (useBack) {
      // At the target's own scale the back goes on whole pixels as it is; scaled to a window, it is
      // filtered as everything else is.
      SDL_SetTextureScaleMode(back, sx == 1 && sy == 1 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      SDL_Rect dst{static_cast<int>(whole.x) - backMargin, static_cast<int>(whole.y) - backMargin, backW, backH};
      SDL_RenderCopy(r, back, nullptr, &dst);
      // Over it, what moves. Where nothing the back holds lies in front of it, it is drawn over the
      // back as it is; else its pixels are drawn again from the clear colour up, so that a walker
      // behind a house stays behind it.
      rects.clear();
      for (std::size_t k = 0; k < n; ++k)
        if (!inBack[k]) rects.push_back(plan::meet(boxes[k], all));
      mergeWindows(rects);
      std::vector<char> redrawn(n, 0);
      for (const plan::Win& d : rects) {
        std::size_t firstLoose = n, lastKept = 0;
        bool anyKept = false;
        for (std::size_t k = 0; k < n; ++k) {
          if (plan::meet(boxes[k], d).empty()) continue;
          if (!inBack[k]) firstLoose = std::min(firstLoose, k);
          else {
            lastKept = k;
            anyKept = true;
          }
        }
        const bool over = !anyKept || lastKept < firstLoose;
        if (!over) fillClear(d);
        drewOver = true;
        drawCommands(
            [&](std::size_t k) {
              if (!over || !inBack[k]) {
                if (!plan::meet(boxes[k], d).empty()) redrawn[k] = 1;
                return true;
              }
              return false;
            },
            &d);
        area += double(d.x1 - d.x0) * double(d.y1 - d.y0);
      }
      for (std::size_t k = 0; k < n; ++k) drawn += redrawn[k] || !inBack[k];
    } else {
      fillClear(all);
      drawCommands([](std::size_t) { return true; }, nullptr);
      drawn = n;
      area = 0;
      for (const plan::Prim& p : frame.prims) {
        const plan::Win b = plan::meet(p.box, all);
        if (!b.empty()) area += double(b.x1 - b.x0) * double(b.y1 - b.y0);
      }
    }
    stats.drawnArea = area / (double(w) * double(h));
    stats.keptCommands = n - drawn;
    stats.drawnCommands = drawn;
    stats.textures = pictures.size() + pages.size() + (back ? 1 : 0);
    return true;
  }
};

TextureRenderer::TextureRenderer(Textures& textures, Fonts& fonts, void* sdlRenderer)
    : impl_(std::make_unique<Impl>(textures, fonts, static_cast<SDL_Renderer*>(sdlRenderer))) {}
TextureRenderer::~TextureRenderer() = default;

void TextureRenderer::setClearColor(Color color) { impl_->clear = color; }

bool TextureRenderer::draw(const DrawList& list, int width, int height, bool force) {
  return impl_->draw(list, width, height, force);
}

void TextureRenderer::reset() {
  impl_->dropAll();
  impl_->history.forget();
}

const TextureRenderer::Stats& TextureRenderer::stats() const { return impl_->stats; }

}  // namespace eng::gfx
