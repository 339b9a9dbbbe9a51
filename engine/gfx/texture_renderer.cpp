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

  std::unordered_map<PictureKey, Texture> pictures;
  std::vector<SDL_Texture*> pages;  // every glyph texture; the last shared one is filled shelf by shelf
  SDL_Texture* shelfPage = nullptr;
  std::unordered_map<const GlyphBitmap*, GlyphSlot> glyphs;
  int shelfX = 0, shelfY = 0, shelfH = 0;
  std::vector<std::uint32_t> glyphPixels;
  std::unordered_set<std::string> reported;  // failures logged once

  // The kept back of the frame: its first commands drawn over the clear colour, as they stood
  // then (their layouts kept alive so that their addresses stay theirs), with a margin around.
  SDL_Texture* back = nullptr;
  int backW = 0, backH = 0;
  int backMargin = 0;
  std::vector<CommandMark> backMarks;
  std::vector<SharedLayout> backLayouts;
  std::uint64_t backExtra = 0;
  bool backValid = false;
  bool approximate = false;  // the last frame showed the back moved by a rounded offset
  int failedBack = std::numeric_limits<int>::max();  // the smallest back area the device refused

  // The batch being gathered: consecutive geometry with one texture and one clip.
  SDL_Texture* batchTexture = nullptr;
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  plan::Win clip{0, 0, 0, 0};
  plan::Win screen{0, 0, 0, 0};
  bool clipSet = false;
  Vec2 shift{0, 0};  // added to everything drawn (the margin of the back)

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
    backValid = false;
    backW = backH = 0;
    backMarks.clear();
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

  void use(SDL_Texture* texture, const plan::Win& c) {
    if (texture != batchTexture || !(c == clip) || !clipSet) flush();
    batchTexture = texture;
    if (!clipSet || !(c == clip)) {
      clip = c;
      clipSet = true;
      if (c == screen) {
        SDL_RenderSetClipRect(r, nullptr);
      } else {
        SDL_Rect rc{c.x0 + static_cast<int>(shift.x), c.y0 + static_cast<int>(shift.y), c.x1 - c.x0, c.y1 - c.y0};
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
    const Corner c[4] = {corner(q.u0, q.v0), corner(q.u1, q.v0), corner(q.u1, q.v1), corner(q.u0, q.v1)};
    piece(c, 4);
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

  void drawPrims(std::size_t first, std::size_t last) {
    clipSet = false;
    batchTexture = nullptr;
    for (std::size_t i = first; i < last; ++i) {
      const plan::Prim& p = frame.prims[i];
      if (auto* q = std::get_if<plan::QuadPrim>(&p.body)) quad(p, *q);
      else if (auto* rc = std::get_if<plan::RectPrim>(&p.body)) roundRect(p, *rc);
      else text(p, std::get<plan::GlyphPrim>(p.body));
    }
    flush();
    SDL_RenderSetClipRect(r, nullptr);
    clipSet = false;
  }

  // The frame's area on the current target in the clear colour (premultiplied, as the software
  // renderer clears).
  void fillClear(int w, int h) {
    const Rgba8 c = Image::premultiply(toRgba8(clear));
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_Rect all{0, 0, w, h};
    SDL_RenderFillRect(r, &all);
    SDL_SetRenderDrawBlendMode(r, blend);
  }

  bool ensureBack(int w, int h) {
    if (back && backW == w && backH == h) return true;
    if (w * h >= failedBack) return false;  // a size the device refused is not asked for again
    if (back) SDL_DestroyTexture(back);
    back = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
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

  // Whether keeping commands [0, n) pays: they cover enough pixels or are many.
  bool worthKeeping(std::size_t n, int w, int h) const {
    if (n >= kKeepCommands) return true;
    double area = 0;
    for (std::size_t i = 0; i < frame.firstPrim[n]; ++i) {
      const plan::Win b = plan::meet(frame.prims[i].box, {0, 0, w, h});
      if (!b.empty()) area += double(b.x1 - b.x0) * double(b.y1 - b.y0);
    }
    return area >= kKeepArea * double(w) * double(h);
  }

  bool draw(const DrawList& list, int w, int h, bool force) {
    if (w <= 0 || h <= 0) return false;
    const std::vector<std::uint32_t> order = list.drawOrder();
    const std::uint64_t extra = frameLook(w, h, clear, textures.releases());
    history.update(list, order, extra);
    const std::vector<CommandMark>& marks = history.marks();
    if (++calls % kSweepEvery == 0) sweep();
    // A frame like the last is left as it is, unless the last showed a moved back at a rounded
    // offset: once things stand still the picture is drawn exactly.
    const bool settle = history.same() && approximate;
    if (history.same() && everDrawn && !force && !settle) {
      ++stats.skipped;
      return false;
    }
    ++stats.frames;
    stats.commands = list.size();
    stats.batches = stats.uploads = 0;
    everDrawn = true;
    if (pages.size() > kMaxGlyphPages) dropGlyphs();

    // Where the kept back stands now: its commands all there, moved together by whole pixels
    // within its margin (a pan), or not at all.
    std::size_t kept = 0;
    Vec2 offset{0, 0};
    approximate = false;
    if (backValid && backExtra == extra && !settle) {
      Vec2 d;
      if (movedPrefix(backMarks, marks, d) == backMarks.size()) {
        const Vec2 whole{std::round(d.x), std::round(d.y)};
        if (std::fabs(whole.x) <= float(backMargin) && std::fabs(whole.y) <= float(backMargin)) {
          kept = backMarks.size();
          offset = whole;
          approximate = whole.x != d.x || whole.y != d.y;
        }
      }
    }
    if (kept == 0) backValid = false;
    // A new back: the first commands that stood still, or moved together, since the last frame.
    // One that moves is drawn with a margin, so that the next frames of the move still find it.
    Vec2 step{0, 0};
    const std::size_t together = history.comparable() ? movedPrefix(history.previous(), marks, step) : 0;
    const bool moving = step.x != 0 || step.y != 0;
    const bool rebuild = stats.keptBack && together > 0 && (kept == 0 || together >= kept + kKeepCommands / 4);
    int margin = rebuild && moving ? kMoveMargin : 0;
    if (maxTexW > 0 && maxTexH > 0) margin = std::max(0, std::min({margin, (maxTexW - w) / 2, (maxTexH - h) / 2}));
    screen = {-margin, -margin, w + margin, h + margin};
    planner.build(list, order, w, h, margin, frame);

    SDL_SetRenderDrawBlendMode(r, blend);
    SDL_Texture* target = SDL_GetRenderTarget(r);
    if (rebuild && worthKeeping(together, w, h) && ensureBack(w + 2 * margin, h + 2 * margin) &&
        SDL_SetRenderTarget(r, back) == 0) {
      fillClear(backW, backH);
      shift = {float(margin), float(margin)};
      drawPrims(0, frame.firstPrim[together]);
      shift = {0, 0};
      SDL_SetRenderTarget(r, target);
      backMarks.assign(marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(together));
      backLayouts.clear();
      for (std::size_t i = 0; i < together; ++i) {
        const DrawCommand& cmd = list.commands()[order[i]];
        if (cmd.kind == DrawCommand::Kind::Text && list.text(cmd).layout) backLayouts.push_back(list.text(cmd).layout);
      }
      backMargin = margin;
      backExtra = extra;
      backValid = true;
      kept = together;
      offset = {0, 0};
      approximate = false;
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    if (kept > 0) {
      // At the target's own scale the back goes on whole pixels as it is; scaled to a window, it is
      // filtered as everything else is.
      float sx = 1, sy = 1;
      SDL_RenderGetScale(r, &sx, &sy);
      SDL_SetTextureScaleMode(back, sx == 1 && sy == 1 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      SDL_Rect at{static_cast<int>(offset.x) - backMargin, static_cast<int>(offset.y) - backMargin, backW, backH};
      SDL_RenderCopy(r, back, nullptr, &at);
    } else {
      fillClear(w, h);
    }
    drawPrims(frame.firstPrim[kept], frame.prims.size());
    double area = 0;
    for (std::size_t i = frame.firstPrim[kept]; i < frame.prims.size(); ++i) {
      const plan::Win b = plan::meet(frame.prims[i].box, {0, 0, w, h});
      if (!b.empty()) area += double(b.x1 - b.x0) * double(b.y1 - b.y0);
    }
    stats.drawnArea = area / (double(w) * double(h));
    stats.keptCommands = kept;
    stats.drawnCommands = order.size() - kept;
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
