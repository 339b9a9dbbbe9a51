#include "engine/gfx/software_renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <variant>

// SKY_GFX_SCALAR forces the plain C++ paths (what machines without SSE2 run), for testing them.
#if defined(__SSE2__) && !defined(SKY_GFX_SCALAR)
#define SKY_GFX_SSE2 1
#include <emmintrin.h>
#endif

#include "engine/gfx/fonts.h"
#include "engine/gfx/textures.h"
#include "engine/log.h"

namespace eng::gfx {
namespace {

constexpr int kMaxPlaceholderSide = 2048;
constexpr std::size_t kPlaceholderCacheLimit = 512;

// ---- pixel arithmetic on packed premultiplied RGBA (R in the low byte) ----

struct Tint {
  std::uint32_t r = 256, g = 256, b = 256, a = 256;  // premultiplied, 256 = 1
  bool white = true;
};

Tint makeTint(Color c) {
  auto q = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256.0f)); };
  float a = std::clamp(c.a, 0.0f, 1.0f);
  Tint t{q(c.r * a), q(c.g * a), q(c.b * a), q(a), false};
  t.white = t.r == 256 && t.g == 256 && t.b == 256 && t.a == 256;
  return t;
}

std::uint32_t premulPack(Color c) {
  float a = std::clamp(c.a, 0.0f, 1.0f);
  auto q = [&](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * a * 255.0f)); };
  return q(c.r) | (q(c.g) << 8) | (q(c.b) << 16) | (static_cast<std::uint32_t>(std::lround(a * 255.0f)) << 24);
}

inline std::uint32_t tintPx(std::uint32_t p, const Tint& t) {
  std::uint32_t r = ((p & 0xFF) * t.r) >> 8;
  std::uint32_t g = (((p >> 8) & 0xFF) * t.g) >> 8;
  std::uint32_t b = (((p >> 16) & 0xFF) * t.b) >> 8;
  std::uint32_t a = ((p >> 24) * t.a) >> 8;
  return r | (g << 8) | (b << 16) | (a << 24);
}

// cov in 0..256
inline std::uint32_t scalePx(std::uint32_t p, std::uint32_t cov) {
  std::uint32_t rb = (((p & 0x00FF00FF) * cov) >> 8) & 0x00FF00FF;
  std::uint32_t ag = (((p >> 8) & 0x00FF00FF) * cov) & 0xFF00FF00;
  return rb | ag;
}

inline std::uint32_t blendPx(std::uint32_t d, std::uint32_t s) {
  std::uint32_t sa = s >> 24;
  if (sa == 255) return s;
  if (s == 0) return d;
  std::uint32_t inv = 255 - sa;
  std::uint32_t rb = (d & 0x00FF00FF) * inv;
  std::uint32_t ag = ((d >> 8) & 0x00FF00FF) * inv;
  rb = ((rb + 0x00800080 + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  ag = (ag + 0x00800080 + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
  return s + rb + ag;
}

// f in 0..256
inline std::uint32_t lerpPx(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  std::uint32_t rb = (a & 0x00FF00FF) * (256 - f) + (b & 0x00FF00FF) * f;
  std::uint32_t ag = ((a >> 8) & 0x00FF00FF) * (256 - f) + ((b >> 8) & 0x00FF00FF) * f;
  return ((rb >> 8) & 0x00FF00FF) | (ag & 0xFF00FF00);
}

// ---- prepared primitives ----

struct Win {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};
Win meet(Win a, Win b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
// Pixels whose centres lie in [a, b).
inline int edge(float v) { return static_cast<int>(std::ceil(std::clamp(v, -1.0e8f, 1.0e8f) - 0.5f)); }
Win pixelsOf(float x0, float y0, float x1, float y1) { return {edge(x0), edge(y0), edge(x1), edge(y1)}; }

struct Soft {
  bool on = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, sx = 0, sy = 0;
  float fx(float X) const { return sx > 0 ? std::clamp(std::min(X - x0, x1 - X) / sx, 0.0f, 1.0f) : 1.0f; }
  float fy(float Y) const { return sy > 0 ? std::clamp(std::min(Y - y0, y1 - Y) / sy, 0.0f, 1.0f) : 1.0f; }
};

struct QuadPrim {
  const Image* tex = nullptr;
  IRect src;
  Vec2 o, ex, ey;                      // screen = o + u*ex + v*ey for local u, v in 0..1
  float ia = 0, ib = 0, ic = 0, id = 0;  // inverse: u = ia*dx + ib*dy, v = ic*dx + id*dy
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // visible part in local space
  bool flipX = false, flipY = false;
  FillMethod radial = FillMethod::None;
  float amount = 1;
  bool invert = false;
  Tint tint;
  bool identity = false;  // texel-exact copy at an integer offset
  bool axisMap = false;   // u depends on x only and v on y only
  int ix = 0, iy = 0;
};

struct RectPrim {
  float x0, y0, x1, y1, radius;
  std::uint32_t color;  // premultiplied
};

struct GlyphPrim {
  SharedLayout keep;
  const TextLayout* layout = nullptr;
  Vec2 origin;  // box top-left
  Color tint;
  TextEffect effect;
};

struct Prim {
  Win box;  // screen pixels touched, already clipped
  Soft soft;
  std::variant<QuadPrim, RectPrim, GlyphPrim> body;
};

// ---- rasterising ----

bool span(float a, float d, float lo, float hi, int& i0, int& i1) {
  if (std::fabs(d) < 1e-12f) return a >= lo && a < hi;
  float tlo = (lo - a) / d, thi = (hi - a) / d;
  tlo = std::clamp(tlo, -1.0e8f, 1.0e8f);
  thi = std::clamp(thi, -1.0e8f, 1.0e8f);
  int imin, imax;
  if (d > 0) {
    imin = static_cast<int>(std::ceil(tlo));
    imax = static_cast<int>(std::ceil(thi));
  } else {
    imin = static_cast<int>(std::floor(thi)) + 1;
    imax = static_cast<int>(std::floor(tlo)) + 1;
  }
  i0 = std::max(i0, imin);
  i1 = std::min(i1, imax);
  return i0 < i1;
}

// atan2 within about 0.0015 radians: plenty for a fill mask, and far cheaper than the library's.
float fastAtan2(float y, float x) {
  float ax = std::fabs(x), ay = std::fabs(y);
  float mx = std::max(ax, ay), mn = std::min(ax, ay);
  if (mx == 0) return 0;
  float a = mn / mx, s = a * a;
  float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
  if (ay > ax) r = kPi / 2 - r;
  if (x < 0) r = kPi - r;
  return y < 0 ? -r : r;
}

float radialAngle(FillMethod m, float u, float v) {
  switch (m) {
    case FillMethod::Radial360: {
      float a = fastAtan2(u - 0.5f, 0.5f - v);
      return (a < 0 ? a + 2 * kPi : a) / (2 * kPi);
    }
    case FillMethod::Radial180: {
      float a = fastAtan2(1.0f - v, 0.5f - u);
      return std::clamp(a / kPi, 0.0f, 1.0f);
    }
    case FillMethod::Radial90: {
      float a = fastAtan2(u, 1.0f - v);
      return std::clamp(a / (kPi / 2), 0.0f, 1.0f);
    }
    default:
      return 0;
  }
}

bool radialShown(const QuadPrim& q, float u, float v) {
  float a = radialAngle(q.radial, u, v);
  return q.invert ? a >= 1.0f - q.amount : a <= q.amount;
}

#if defined(SKY_GFX_SSE2)
// SSE2 forms of the pixel steps: channels widened to 16 bits, one or four pixels at a time.
inline __m128i widen(std::uint32_t p) {
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), _mm_setzero_si128());
}
inline std::uint32_t narrow(__m128i v) {
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}
inline __m128i bilinear16(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01, std::uint32_t p11,
                          std::uint32_t fx, std::uint32_t fy) {
  const __m128i z = _mm_setzero_si128();
  __m128i top = _mm_unpacklo_epi8(
      _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p00)), _mm_cvtsi32_si128(static_cast<int>(p10))), z);
  __m128i bot = _mm_unpacklo_epi8(
      _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p01)), _mm_cvtsi32_si128(static_cast<int>(p11))), z);
  __m128i wy = _mm_set1_epi16(static_cast<short>(fy));
  __m128i wy1 = _mm_set1_epi16(static_cast<short>(256 - fy));
  __m128i v = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, wy1), _mm_mullo_epi16(bot, wy)), 8);
  // lanes 0-3 take 256 - fx, lanes 4-7 take fx
  const __m128i base = _mm_setr_epi16(256, 256, 256, 256, 0, 0, 0, 0);
  const __m128i neg = _mm_setr_epi16(-1, -1, -1, -1, 0, 0, 0, 0);
  __m128i f = _mm_set1_epi16(static_cast<short>(fx));
  __m128i wx = _mm_add_epi16(base, _mm_sub_epi16(_mm_xor_si128(f, neg), neg));
  __m128i h = _mm_mullo_epi16(v, wx);
  h = _mm_add_epi16(h, _mm_srli_si128(h, 8));
  return _mm_srli_epi16(h, 8);
}
inline __m128i tint16(__m128i s, __m128i t) { return _mm_srli_epi16(_mm_mullo_epi16(s, t), 8); }
// d * (255 - a) / 255 on widened channels, a the alpha lane of each pixel in s.
inline __m128i under16(__m128i d, __m128i s) {
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  __m128i m = _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a));
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, _mm_set1_epi16(128)), _mm_srli_epi16(m, 8)), 8);
}
inline std::uint32_t over16(std::uint32_t d, __m128i s) {
  return narrow(_mm_add_epi16(s, under16(widen(d), s)));
}
__m128i tintVector(const Tint& t) {
  return _mm_setr_epi16(static_cast<short>(t.r), static_cast<short>(t.g), static_cast<short>(t.b),
                        static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g),
                        static_cast<short>(t.b), static_cast<short>(t.a));
}
// dst[i] = src[i] over dst[i], with an optional tint, four pixels at a time.
void blendRow(std::uint32_t* dst, const std::uint32_t* src, int n, const Tint& t) {
  const __m128i z = _mm_setzero_si128();
  const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i tv = tintVector(t);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    if (!t.white)
      s = _mm_packus_epi16(tint16(_mm_unpacklo_epi8(s, z), tv), tint16(_mm_unpackhi_epi8(s, z), tv));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, amask), amask)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, z)) == 0xFFFF) continue;
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i slo = _mm_unpacklo_epi8(s, z), shi = _mm_unpackhi_epi8(s, z);
    __m128i lo = _mm_add_epi16(slo, under16(_mm_unpacklo_epi8(d, z), slo));
    __m128i hi = _mm_add_epi16(shi, under16(_mm_unpackhi_epi8(d, z), shi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
  for (; i < n; ++i) dst[i] = blendPx(dst[i], t.white ? src[i] : tintPx(src[i], t));
}
#else
void blendRow(std::uint32_t* dst, const std::uint32_t* src, int n, const Tint& t) {
  for (int i = 0; i < n; ++i) dst[i] = blendPx(dst[i], t.white ? src[i] : tintPx(src[i], t));
}
#endif

// Sample, tint and blend one pixel.
struct Shader {
  Tint t;
#if defined(SKY_GFX_SSE2)
  __m128i tv;
  explicit Shader(const Tint& tint) : t(tint), tv(tintVector(tint)) {}
#else
  explicit Shader(const Tint& tint) : t(tint) {}
#endif
  void operator()(std::uint32_t& d, std::uint32_t p00, std::uint32_t p10, std::uint32_t p01, std::uint32_t p11,
                  std::uint32_t fx, std::uint32_t fy, std::uint32_t cov) const {
#if defined(SKY_GFX_SSE2)
    __m128i s = bilinear16(p00, p10, p01, p11, fx, fy);
    if (!t.white) s = tint16(s, tv);
    if (cov < 256) s = tint16(s, _mm_set1_epi16(static_cast<short>(cov)));
    d = over16(d, s);
#else
    std::uint32_t p = lerpPx(lerpPx(p00, p10, fx), lerpPx(p01, p11, fx), fy);
    if (!t.white) p = tintPx(p, t);
    if (cov < 256) p = scalePx(p, cov);
    d = blendPx(d, p);
#endif
  }
};

void drawIdentity(const QuadPrim& q, Image& img, Win w) {
  const Image& tex = *q.tex;
  for (int y = w.y0; y < w.y1; ++y) {
    int ly = y - q.iy;
    int ty = q.src.y + (q.flipY ? q.src.h - 1 - ly : ly);
    const std::uint32_t* src = tex.row(ty) + q.src.x;
    std::uint32_t* dst = img.row(y);
    if (!q.flipX) {
      blendRow(dst + w.x0, src + (w.x0 - q.ix), w.x1 - w.x0, q.tint);
    } else {
      for (int x = w.x0; x < w.x1; ++x) {
        std::uint32_t p = src[q.src.w - 1 - (x - q.ix)];
        dst[x] = blendPx(dst[x], q.tint.white ? p : tintPx(p, q.tint));
      }
    }
  }
}

inline std::int32_t fixed16(float t) {
  t = std::clamp(t, -30000.0f, 30000.0f) * 65536.0f;
  return static_cast<std::int32_t>(t + (t >= 0 ? 0.5f : -0.5f));
}

// Scratch of one rasterising thread.
struct Scratch {
  std::vector<int> c0, c1;
  std::vector<std::uint16_t> w0, w1;  // per column: 4 lanes of 256 - fx, 4 lanes of fx
  std::vector<std::uint32_t> row;
};
thread_local Scratch tScratch;

// Lerp of two texture rows: out[k] = r0[k] * (256 - f) + r1[k] * f.
void lerpRows(std::uint32_t* out, const std::uint32_t* r0, const std::uint32_t* r1, int n, std::uint32_t f) {
  int k = 0;
#if defined(SKY_GFX_SSE2)
  const __m128i z = _mm_setzero_si128();
  const __m128i wf = _mm_set1_epi16(static_cast<short>(f)), wg = _mm_set1_epi16(static_cast<short>(256 - f));
  for (; k + 4 <= n; k += 4) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + k));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + k));
    __m128i lo = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, z), wg), _mm_mullo_epi16(_mm_unpacklo_epi8(b, z), wf)), 8);
    __m128i hi = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, z), wg), _mm_mullo_epi16(_mm_unpackhi_epi8(b, z), wf)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; k < n; ++k) out[k] = lerpPx(r0[k], r1[k], f);
}

// Axis-aligned and scaled (no rotation, radial fill or soft clip): u follows x and v follows y, so
// each output row is one lerp of two texture rows and then a lerp between columns from a table.
void drawAxisQuad(const QuadPrim& q, Image& img, Win w) {
  const Image& tex = *q.tex;
  const int minX = q.src.x, maxX = q.src.x + q.src.w - 1, minY = q.src.y, maxY = q.src.y + q.src.h - 1;
  const float sw = static_cast<float>(q.src.w), sh = static_cast<float>(q.src.h);
  const float txA = q.flipX ? q.src.x + sw : static_cast<float>(q.src.x), txU = q.flipX ? -sw : sw;
  const float tyA = q.flipY ? q.src.y + sh : static_cast<float>(q.src.y), tyV = q.flipY ? -sh : sh;
  const float u = q.ia * (w.x0 + 0.5f - q.o.x);
  const float v = q.id * (w.y0 + 0.5f - q.o.y);
  int i0 = 0, i1 = w.x1 - w.x0, j0 = 0, j1 = w.y1 - w.y0;
  if (!span(u, q.ia, q.u0, q.u1, i0, i1) || !span(v, q.id, q.v0, q.v1, j0, j1)) return;
  const int n = i1 - i0;
  Scratch& sc = tScratch;
  sc.c0.resize(n);
  sc.c1.resize(n);
  sc.w0.resize(static_cast<std::size_t>(n) * 4 + 8);
  sc.w1.resize(static_cast<std::size_t>(n) * 4 + 8);
  std::int32_t sx = fixed16(txA + txU * (u + q.ia * i0) - 0.5f);
  const std::int32_t dsx = fixed16(txU * q.ia);
  int kmin = maxX, kmax = minX;
  for (int i = 0; i < n; ++i, sx += dsx) {
    int a = std::clamp(sx >> 16, minX, maxX), b = std::clamp((sx >> 16) + 1, minX, maxX);
    auto f = static_cast<std::uint16_t>((sx >> 8) & 0xFF);
    sc.c0[i] = a;
    sc.c1[i] = b;
    for (int k = 0; k < 4; ++k) {
      sc.w0[i * 4 + k] = static_cast<std::uint16_t>(256 - f);
      sc.w1[i * 4 + k] = f;
    }
    kmin = std::min(kmin, std::min(a, b));
    kmax = std::max(kmax, std::max(a, b));
  }
  sc.row.resize(static_cast<std::size_t>(tex.width()));
  std::int32_t sy = fixed16(tyA + tyV * (v + q.id * j0) - 0.5f);
  const std::int32_t dsy = fixed16(tyV * q.id);
#if defined(SKY_GFX_SSE2)
  const __m128i z = _mm_setzero_si128();
  const __m128i tv = tintVector(q.tint);
#endif
  for (int j = j0; j < j1; ++j, sy += dsy) {
    const int ty0 = std::clamp(sy >> 16, minY, maxY), ty1 = std::clamp((sy >> 16) + 1, minY, maxY);
    const std::uint32_t fy = (sy >> 8) & 0xFF;
    const std::uint32_t* t = tex.row(ty0);
    if (fy != 0 && ty0 != ty1) {
      lerpRows(sc.row.data() + kmin, tex.row(ty0) + kmin, tex.row(ty1) + kmin, kmax - kmin + 1, fy);
      t = sc.row.data();
    }
    std::uint32_t* dst = img.row(w.y0 + j) + w.x0 + i0;
    int i = 0;
#if defined(SKY_GFX_SSE2)
    for (; i + 2 <= n; i += 2) {
      __m128i a = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t[sc.c0[i]])),
                                                       _mm_cvtsi32_si128(static_cast<int>(t[sc.c0[i + 1]]))),
                                    z);
      __m128i b = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t[sc.c1[i]])),
                                                       _mm_cvtsi32_si128(static_cast<int>(t[sc.c1[i + 1]]))),
                                    z);
      __m128i wa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sc.w0.data() + i * 4));
      __m128i wb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sc.w1.data() + i * 4));
      __m128i s2 = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wa), _mm_mullo_epi16(b, wb)), 8);
      if (!q.tint.white) s2 = tint16(s2, tv);
      __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i)), z);
      __m128i o = _mm_add_epi16(s2, under16(d, s2));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(o, z));
    }
#endif
    for (; i < n; ++i) {
      std::uint32_t p = lerpPx(t[sc.c0[i]], t[sc.c1[i]], sc.w1[i * 4]);
      if (!q.tint.white) p = tintPx(p, q.tint);
      dst[i] = blendPx(dst[i], p);
    }
  }
}

void drawQuad(const QuadPrim& q, Image& img, Win w, const Soft& soft) {
  if (q.identity && !soft.on && q.radial == FillMethod::None) {
    drawIdentity(q, img, w);
    return;
  }
  if (q.axisMap && !soft.on && q.radial == FillMethod::None) {
    drawAxisQuad(q, img, w);
    return;
  }
  const Image& tex = *q.tex;
  const int minX = q.src.x, maxX = q.src.x + q.src.w - 1, minY = q.src.y, maxY = q.src.y + q.src.h - 1;
  const float sw = static_cast<float>(q.src.w), sh = static_cast<float>(q.src.h);
  // Texel position from local: tx = txA + txU * u, ty = tyA + tyV * v.
  const float txA = q.flipX ? q.src.x + sw : static_cast<float>(q.src.x), txU = q.flipX ? -sw : sw;
  const float tyA = q.flipY ? q.src.y + sh : static_cast<float>(q.src.y), tyV = q.flipY ? -sh : sh;
  const bool slow = soft.on || q.radial != FillMethod::None;
  const int n = w.x1 - w.x0;
  const Shader shade(q.tint);
  for (int y = w.y0; y < w.y1; ++y) {
    const float X = w.x0 + 0.5f - q.o.x, Y = y + 0.5f - q.o.y;
    const float u = q.ia * X + q.ib * Y, v = q.ic * X + q.id * Y;
    int i0 = 0, i1 = n;
    if (!span(u, q.ia, q.u0, q.u1, i0, i1) || !span(v, q.ic, q.v0, q.v1, i0, i1)) continue;
    std::uint32_t* dst = img.row(y) + w.x0;
    const float du = q.ia, dv = q.ic;
    // 16.16 sample positions, half a texel back so that texel centres sit on integers.
    const float fu = u + du * i0, fv = v + dv * i0;
    std::int32_t sx = fixed16(txA + txU * fu - 0.5f), sy = fixed16(tyA + tyV * fv - 0.5f);
    const std::int32_t dsx = fixed16(txU * du), dsy = fixed16(tyV * dv);
    const float softY = soft.on ? soft.fy(y + 0.5f) : 1.0f;
    for (int i = i0; i < i1; ++i, sx += dsx, sy += dsy) {
      std::uint32_t cov = 256;
      if (slow) {
        float lu = u + du * i, lv = v + dv * i;
        if (q.radial != FillMethod::None && !radialShown(q, lu, lv)) continue;
        if (soft.on) {
          cov = static_cast<std::uint32_t>(softY * soft.fx(w.x0 + i + 0.5f) * 256.0f);
          if (cov == 0) continue;
        }
      }
      const int ty0 = std::clamp(sy >> 16, minY, maxY), ty1 = std::clamp((sy >> 16) + 1, minY, maxY);
      const int tx0 = std::clamp(sx >> 16, minX, maxX), tx1 = std::clamp((sx >> 16) + 1, minX, maxX);
      const std::uint32_t* r0 = tex.row(ty0);
      const std::uint32_t* r1 = tex.row(ty1);
      shade(dst[i], r0[tx0], r0[tx1], r1[tx0], r1[tx1], (sx >> 8) & 0xFF, (sy >> 8) & 0xFF, cov);
    }
  }
}

void drawRect(const RectPrim& r, Image& img, Win w, const Soft& soft) {
  const float rad = std::min({r.radius, (r.x1 - r.x0) / 2, (r.y1 - r.y0) / 2});
  const bool plain = rad < 0.5f && !soft.on;
  for (int y = w.y0; y < w.y1; ++y) {
    std::uint32_t* dst = img.row(y);
    const float Y = y + 0.5f;
    if (plain) {
      if ((r.color >> 24) == 255) std::fill(dst + w.x0, dst + w.x1, r.color);
      else
        for (int x = w.x0; x < w.x1; ++x) dst[x] = blendPx(dst[x], r.color);
      continue;
    }
    const float softY = soft.on ? soft.fy(Y) : 1.0f;
    const float cy = std::clamp(Y, r.y0 + rad, r.y1 - rad);
    for (int x = w.x0; x < w.x1; ++x) {
      const float X = x + 0.5f;
      float c = 1;
      if (rad >= 0.5f) {
        float cx = std::clamp(X, r.x0 + rad, r.x1 - rad);
        float dx = X - cx, dy = Y - cy;
        if (dx != 0 || dy != 0) c = std::clamp(rad - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      }
      if (soft.on) c *= softY * soft.fx(X);
      auto cov = static_cast<std::uint32_t>(c * 256.0f);
      if (cov == 0) continue;
      dst[x] = blendPx(dst[x], cov >= 256 ? r.color : scalePx(r.color, cov));
    }
  }
}

std::uint32_t glyphColor(const Color& c, bool ignoreTint, const Color& tint) {
  if (ignoreTint) return premulPack({c.r, c.g, c.b, c.a * tint.a});
  return premulPack(multiply(c, tint));
}

// dst[i] = col * alpha[i] over dst[i].
void maskRow(std::uint32_t* dst, const std::uint8_t* alpha, int n, std::uint32_t col) {
  int i = 0;
#if defined(SKY_GFX_SSE2)
  const __m128i z = _mm_setzero_si128();
  const __m128i c16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(col)), z);
  for (; i + 4 <= n; i += 4) {
    std::uint32_t a4;
    std::memcpy(&a4, alpha + i, 4);
    if (a4 == 0) continue;
    __m128i cv = _mm_cvtsi32_si128(static_cast<int>(a4));
    cv = _mm_unpacklo_epi8(cv, cv);
    cv = _mm_unpacklo_epi16(cv, cv);  // each coverage byte four times
    __m128i lo = _mm_unpacklo_epi8(cv, z), hi = _mm_unpackhi_epi8(cv, z);
    lo = _mm_add_epi16(lo, _mm_srli_epi16(lo, 7));
    hi = _mm_add_epi16(hi, _mm_srli_epi16(hi, 7));
    __m128i slo = _mm_srli_epi16(_mm_mullo_epi16(c16, lo), 8), shi = _mm_srli_epi16(_mm_mullo_epi16(c16, hi), 8);
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i olo = _mm_add_epi16(slo, under16(_mm_unpacklo_epi8(d, z), slo));
    __m128i ohi = _mm_add_epi16(shi, under16(_mm_unpackhi_epi8(d, z), shi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(olo, ohi));
  }
#endif
  for (; i < n; ++i) {
    std::uint32_t cov = alpha[i];
    if (cov == 0) continue;
    cov += cov >> 7;
    dst[i] = blendPx(dst[i], cov >= 256 ? col : scalePx(col, cov));
  }
}

void drawGlyphs(const GlyphPrim& g, Image& img, Win w, const Soft& soft) {
  const TextLayout& L = *g.layout;
  const Vec2 d = g.effect.distance;
  const Vec2 all[8] = {{d.x, d.y}, {-d.x, -d.y}, {-d.x, d.y}, {d.x, -d.y}, {d.x, 0}, {-d.x, 0}, {0, d.y}, {0, -d.y}};
  int copies = 0;
  switch (g.effect.style) {
    case EffectStyle::None: break;
    case EffectStyle::Shadow: copies = 1; break;
    case EffectStyle::Outline: copies = 4; break;
    case EffectStyle::Outline8: copies = 8; break;
  }
  auto pass = [&](Vec2 off, bool effect) {
    for (const PlacedGlyph& pg : L.glyphs) {
      const GlyphBitmap& b = *pg.bitmap;
      std::uint32_t col = effect ? premulPack({g.effect.color.r, g.effect.color.g, g.effect.color.b,
                                               g.effect.color.a * g.tint.a * pg.color.a})
                                 : glyphColor(pg.color, pg.ignoreTint, g.tint);
      if ((col >> 24) == 0) continue;
      const int gx = static_cast<int>(std::lround(g.origin.x + pg.x + off.x));
      const int gy = static_cast<int>(std::lround(g.origin.y + pg.y + off.y));
      Win gw = meet(w, {gx, gy, gx + b.width, gy + b.height});
      for (int y = gw.y0; y < gw.y1; ++y) {
        const std::uint8_t* a = b.alpha.data() + static_cast<std::size_t>(y - gy) * b.width;
        std::uint32_t* dst = img.row(y);
        if (!soft.on) {
          maskRow(dst + gw.x0, a + (gw.x0 - gx), gw.x1 - gw.x0, col);
          continue;
        }
        const float softY = soft.fy(y + 0.5f);
        for (int x = gw.x0; x < gw.x1; ++x) {
          std::uint32_t cov = a[x - gx];
          if (cov == 0) continue;
          cov += cov >> 7;
          cov = static_cast<std::uint32_t>(cov * softY * soft.fx(x + 0.5f));
          dst[x] = blendPx(dst[x], cov >= 256 ? col : scalePx(col, cov));
        }
      }
    }
    for (const TextRule& r : L.rules) {
      std::uint32_t col = effect ? premulPack({g.effect.color.r, g.effect.color.g, g.effect.color.b,
                                               g.effect.color.a * g.tint.a * r.color.a})
                                 : glyphColor(r.color, r.ignoreTint, g.tint);
      float x0 = std::round(g.origin.x + r.rect.x + off.x), y0 = std::round(g.origin.y + r.rect.y + off.y);
      RectPrim rp{x0, y0, x0 + r.rect.width, y0 + r.rect.height, 0, col};
      Win rw = meet(w, pixelsOf(rp.x0, rp.y0, rp.x1, rp.y1));
      if (!rw.empty()) drawRect(rp, img, rw, soft);
    }
  };
  for (int k = 0; k < copies; ++k) pass(all[k], true);
  pass({0, 0}, false);
}

// ---- a small pool that runs bands on worker threads ----

class BandPool {
 public:
  explicit BandPool(int workers) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { loop(); });
  }
  ~BandPool() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
  }
  int workers() const { return static_cast<int>(threads_.size()); }

  // Runs job(0..count-1) once each; the caller takes part.
  void run(int count, const std::function<void(int)>& job) {
    auto batch = std::make_shared<Batch>();
    batch->job = &job;
    batch->count = count;
    {
      std::lock_guard lock(m_);
      batch_ = batch;
      ++generation_;
    }
    cv_.notify_all();
    work(*batch);
    std::unique_lock lock(m_);
    doneCv_.wait(lock, [&] { return batch->done == batch->count; });
    batch_.reset();
  }

 private:
  // One run's work. A worker that wakes late holds the old batch, whose indices are used up.
  struct Batch {
    const std::function<void(int)>* job = nullptr;
    int count = 0;
    std::atomic<int> next{0};
    int done = 0;  // under m_
  };

  void work(Batch& b) {
    int finished = 0;
    for (;;) {
      int i = b.next.fetch_add(1);
      if (i >= b.count) break;
      (*b.job)(i);
      ++finished;
    }
    if (finished) {
      std::lock_guard lock(m_);
      b.done += finished;
      if (b.done == b.count) doneCv_.notify_all();
    }
  }
  void loop() {
    std::uint64_t seen = 0;
    for (;;) {
      std::shared_ptr<Batch> b;
      {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return stop_ || (generation_ != seen && batch_); });
        if (stop_) return;
        seen = generation_;
        b = batch_;
      }
      work(*b);
    }
  }

  std::vector<std::thread> threads_;
  std::mutex m_;
  std::condition_variable cv_, doneCv_;
  std::shared_ptr<Batch> batch_;
  std::uint64_t generation_ = 0;
  bool stop_ = false;
};

}  // namespace

struct SoftwareRenderer::Impl {
  Textures& textures;
  Fonts& fonts;
  Image target;
  Color clear{0, 0, 0, 1};
  int threads = 0;
  std::unique_ptr<BandPool> pool;
  Stats stats;
  std::vector<Prim> prims;
  std::map<std::tuple<std::uint32_t, int, int>, std::unique_ptr<Image>> placeholders;
  std::set<TextureId> reportedMissing;

  Impl(Textures& t, Fonts& f, int w, int h) : textures(t), fonts(f), target(w, h) {}

  int effectiveThreads() const {
    if (threads > 0) return threads;
    // Drawing is the frame's main work while the game waits for it: all cores but one.
    unsigned hw = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(hw > 1 ? hw - 1 : 1u, 1u, 12u));
  }

  const Image* placeholderImage(std::uint32_t id, int w, int h) {
    w = std::clamp(w, 1, kMaxPlaceholderSide);
    h = std::clamp(h, 1, kMaxPlaceholderSide);
    auto key = std::make_tuple(id, w, h);
    if (auto it = placeholders.find(key); it != placeholders.end()) return it->second.get();
    auto img = std::make_unique<Image>(w, h);
    std::string name(textures.placeholderName(id));
    Color base = placeholderColor(name);
    Win all{0, 0, w, h};
    Soft none;
    float radius = std::clamp(std::min(w, h) * 0.18f, 2.0f, 16.0f);
    drawRect({0, 0, float(w), float(h), radius, premulPack({base.r * 0.55f, base.g * 0.55f, base.b * 0.55f, 1})},
             *img, all, none);
    if (w > 2 && h > 2)
      drawRect({1, 1, float(w - 1), float(h - 1), std::max(0.0f, radius - 1), premulPack(base)}, *img, all, none);
    float lum = 0.299f * base.r + 0.587f * base.g + 0.114f * base.b;
    Color ink = lum > 0.6f ? Color{0.08f, 0.08f, 0.08f, 1} : Color{1, 1, 1, 1};
    const int pad = w > 12 && h > 12 ? 3 : 1;
    if (w > 2 * pad + 2 && h > 2 * pad + 4 && !name.empty()) {
      TextStyle st;
      st.size = std::clamp(static_cast<int>(std::min(h * 0.3f, 14.0f)), 7, 14);
      st.minSize = 6;
      st.box = {float(w - 2 * pad), float(h - 2 * pad)};
      st.overflow = Overflow::ShrinkContent;
      st.align = HAlign::Center;
      st.valign = VAlign::Middle;
      st.markup = false;
      GlyphPrim g;
      g.keep = fonts.layout(name, st);
      g.layout = g.keep.get();
      g.origin = {float(pad), float(pad)};
      g.tint = ink;
      drawGlyphs(g, *img, {pad, pad, w - pad, h - pad}, none);
    }
    const Image* out = img.get();
    placeholders.emplace(key, std::move(img));
    return out;
  }

  Win quadBox(const QuadPrim& q) const {
    Vec2 pts[4] = {q.o + q.ex * q.u0 + q.ey * q.v0, q.o + q.ex * q.u1 + q.ey * q.v0, q.o + q.ex * q.u0 + q.ey * q.v1,
                   q.o + q.ex * q.u1 + q.ey * q.v1};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Vec2& p : pts) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    return {static_cast<int>(std::floor(std::max(x0, -1.0e8f))), static_cast<int>(std::floor(std::max(y0, -1.0e8f))),
            static_cast<int>(std::ceil(std::min(x1, 1.0e8f))) + 1, static_cast<int>(std::ceil(std::min(y1, 1.0e8f))) + 1};
  }

  // Local patch [lu0, lu1] x [lv0, lv1] of the sprite's frame, showing texture rectangle src.
  void addQuad(const Image* tex, IRect src, Vec2 o, Vec2 ex, Vec2 ey, float lu0, float lu1, float lv0, float lv1,
               const SpriteCmd& c, bool axis, Win clipWin, const Soft& soft, bool useFill) {
    if (src.empty() || lu1 <= lu0 || lv1 <= lv0) return;
    QuadPrim q;
    q.tex = tex;
    q.src = src;
    q.o = o + ex * lu0 + ey * lv0;
    q.ex = ex * (lu1 - lu0);
    q.ey = ey * (lv1 - lv0);
    float det = q.ex.x * q.ey.y - q.ex.y * q.ey.x;
    if (!(std::fabs(det) > 1e-6f)) return;
    q.ia = q.ey.y / det;
    q.ib = -q.ey.x / det;
    q.ic = -q.ex.y / det;
    q.id = q.ex.x / det;
    q.flipX = c.flipX;
    q.flipY = c.flipY;
    q.tint = makeTint(c.color);
    if (q.tint.a == 0) return;
    if (useFill && c.fill != FillMethod::None) {
      float f = std::clamp(c.fillAmount, 0.0f, 1.0f);
      if (f <= 0) return;
      switch (c.fill) {
        case FillMethod::Horizontal:
          if (c.fillInvert) q.u0 = 1 - f;
          else q.u1 = f;
          break;
        case FillMethod::Vertical:
          if (c.fillInvert) q.v1 = f;
          else q.v0 = 1 - f;
          break;
        default:
          if (f < 1) {
            q.radial = c.fill;
            q.amount = f;
            q.invert = c.fillInvert;
          }
          break;
      }
    }
    q.axisMap = std::fabs(q.ib) < 1e-9f && std::fabs(q.ic) < 1e-9f;
    if (axis) {
      // A sprite at its own size goes to whole pixels, as a pixel-perfect widget would: crisp, and
      // a plain copy instead of filtering.
      float w = q.ex.x, h = q.ey.y;
      if (std::fabs(w - src.w) < 1e-3f && std::fabs(h - src.h) < 1e-3f && std::fabs(q.o.x) < 1e8f &&
          std::fabs(q.o.y) < 1e8f) {
        float rx = std::round(q.o.x), ry = std::round(q.o.y);
        q.identity = true;
        q.ix = static_cast<int>(rx);
        q.iy = static_cast<int>(ry);
        q.o = {rx, ry};
      }
    }
    Prim p;
    if (q.identity) {
      p.box = {q.ix + edge(q.u0 * src.w), q.iy + edge(q.v0 * src.h), q.ix + edge(q.u1 * src.w),
               q.iy + edge(q.v1 * src.h)};
    } else {
      p.box = quadBox(q);
    }
    p.box = meet(p.box, clipWin);
    if (p.box.empty()) return;
    p.soft = soft;
    p.body = q;
    prims.push_back(std::move(p));
  }

  void prepareSprite(const SpriteCmd& c, Win clipWin, const Soft& soft) {
    if (!(c.dst.width > 0) || !(c.dst.height > 0) || !c.sprite.valid()) return;
    const Image* tex = nullptr;
    IRect src = c.sprite.src;
    Insets border = c.sprite.border;
    if (c.sprite.isPlaceholder()) {
      ++stats.placeholders;
      tex = placeholderImage(c.sprite.placeholder, static_cast<int>(std::lround(c.dst.width)),
                             static_cast<int>(std::lround(c.dst.height)));
      src = {0, 0, tex->width(), tex->height()};
      border = {};
    } else {
      tex = textures.image(c.sprite.texture);
      if (!tex) {
        ++stats.missingTextures;
        if (reportedMissing.insert(c.sprite.texture).second)
          log::warning("Draw of texture " + std::to_string(c.sprite.texture) + " that is not loaded; skipped");
        return;
      }
      IRect whole{0, 0, tex->width(), tex->height()};
      IRect s = src;
      src.x = std::clamp(s.x, 0, whole.w);
      src.y = std::clamp(s.y, 0, whole.h);
      src.w = std::min(s.x + s.w, whole.w) - src.x;
      src.h = std::min(s.y + s.h, whole.h) - src.y;
      if (src.empty()) return;
    }
    const Rect& d = c.dst;
    float rot = std::fmod(c.rotation, 360.0f);
    if (rot < 0) rot += 360.0f;
    float rad = rot * kPi / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
    // Quarter turns exactly, so that their mapping stays axis-aligned.
    float quarter = std::round(rot / 90.0f);
    if (std::fabs(rot - quarter * 90.0f) < 1e-4f) {
      static constexpr float kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
      int k = static_cast<int>(quarter) & 3;
      cs = kCos[k];
      sn = kSin[k];
    }
    const bool axis = cs == 1 && sn == 0;
    Vec2 pivot{d.x + c.pivot.x * d.width, d.y + c.pivot.y * d.height};
    auto rotate = [&](Vec2 v) { return Vec2{v.x * cs + v.y * sn, -v.x * sn + v.y * cs}; };
    Vec2 o = pivot + rotate(Vec2{d.x, d.y} - pivot);
    Vec2 ex = rotate({d.width, 0}), ey = rotate({0, d.height});

    if (!c.sliced || !border.any()) {
      addQuad(tex, src, o, ex, ey, 0, 1, 0, 1, c, axis, clipWin, soft, true);
      return;
    }
    // 9-slice: borders keep their texel size, shrunk together when the sprite is smaller.
    float bl = float(border.left), br = float(border.right), bt = float(border.top), bb = float(border.bottom);
    float sxs = (bl + br) > d.width ? d.width / (bl + br) : 1.0f;
    float sys = (bt + bb) > d.height ? d.height / (bt + bb) : 1.0f;
    float cu[4] = {0, bl * sxs / d.width, 1 - br * sxs / d.width, 1};
    float cv[4] = {0, bt * sys / d.height, 1 - bb * sys / d.height, 1};
    if (axis) {
      // Patch edges on whole pixels so neighbouring patches neither overlap nor leave gaps.
      for (float& u : cu) u = (std::round(d.x + u * d.width) - d.x) / d.width;
      for (float& v : cv) v = (std::round(d.y + v * d.height) - d.y) / d.height;
      cu[0] = cv[0] = 0;
      cu[3] = cv[3] = 1;
    }
    int tu[4] = {src.x, src.x + border.left, src.x + src.w - border.right, src.x + src.w};
    int tv[4] = {src.y, src.y + border.top, src.y + src.h - border.bottom, src.y + src.h};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        IRect patch{tu[i], tv[j], tu[i + 1] - tu[i], tv[j + 1] - tv[j]};
        float lu0 = cu[i], lu1 = cu[i + 1], lv0 = cv[j], lv1 = cv[j + 1];
        if (c.flipX) std::tie(lu0, lu1) = std::make_pair(1 - lu1, 1 - lu0);
        if (c.flipY) std::tie(lv0, lv1) = std::make_pair(1 - lv1, 1 - lv0);
        addQuad(tex, patch, o, ex, ey, lu0, lu1, lv0, lv1, c, axis, clipWin, soft, false);
      }
  }

  void prepareText(const TextCmd& c, Win clipWin, const Soft& soft) {
    GlyphPrim g;
    g.effect = c.effect;
    if (c.layout) {
      g.keep = c.layout;
    } else if (c.scale != 1) {
      if (!(c.scale > 0.01f) || !(c.scale < 100.0f)) return;  // nothing to see, or nonsense
      TextStyle st = c.style;
      st.size = std::max(1, static_cast<int>(std::lround(st.size * c.scale)));
      st.minSize = std::max(1, static_cast<int>(std::lround(st.minSize * c.scale)));
      st.box = st.box * c.scale;
      st.spacingX *= c.scale;
      st.spacingY *= c.scale;
      g.effect.distance = g.effect.distance * c.scale;
      g.keep = fonts.layout(c.text, st);
    } else {
      g.keep = fonts.layout(c.text, c.style);
    }
    g.layout = g.keep.get();
    if (!g.layout || (g.layout->glyphs.empty() && g.layout->rules.empty())) return;
    g.origin = {c.position.x - c.pivot.x * g.layout->boxSize.x, c.position.y - c.pivot.y * g.layout->boxSize.y};
    g.tint = c.tint;
    if (g.tint.a <= 0) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& pg : g.layout->glyphs) {
      x0 = std::min(x0, pg.x);
      y0 = std::min(y0, pg.y);
      x1 = std::max(x1, pg.x + pg.bitmap->width);
      y1 = std::max(y1, pg.y + pg.bitmap->height);
    }
    for (const auto& r : g.layout->rules) {
      x0 = std::min(x0, r.rect.x);
      y0 = std::min(y0, r.rect.y);
      x1 = std::max(x1, r.rect.x + r.rect.width);
      y1 = std::max(y1, r.rect.y + r.rect.height);
    }
    float ex = g.effect.style == EffectStyle::None ? 0 : std::fabs(g.effect.distance.x);
    float ey = g.effect.style == EffectStyle::None ? 0 : std::fabs(g.effect.distance.y);
    Prim p;
    p.box = meet({static_cast<int>(std::floor(g.origin.x + x0 - ex)) - 1, static_cast<int>(std::floor(g.origin.y + y0 - ey)) - 1,
                  static_cast<int>(std::ceil(g.origin.x + x1 + ex)) + 1, static_cast<int>(std::ceil(g.origin.y + y1 + ey)) + 1},
                 clipWin);
    if (p.box.empty()) return;
    p.soft = soft;
    p.body = std::move(g);
    prims.push_back(std::move(p));
  }

  void render(const DrawList& list) {
    stats = {};
    stats.commands = list.size();
    prims.clear();
    // Only between frames: the prims of a frame point at the pictures they draw.
    if (placeholders.size() >= kPlaceholderCacheLimit) placeholders.clear();
    const Win screen{0, 0, target.width(), target.height()};
    if (screen.empty()) return;
    for (std::uint32_t idx : list.drawOrder()) {
      const DrawCommand& cmd = list.commands()[idx];
      Win clipWin = screen;
      Soft soft;
      if (const ClipRect* cr = list.clip(cmd)) {
        const Rect& r = cr->rect;
        clipWin = meet(screen, pixelsOf(r.x, r.y, r.x + r.width, r.y + r.height));
        if (clipWin.empty()) continue;
        if (cr->softness.x > 0 || cr->softness.y > 0) {
          soft = {true, r.x, r.y, r.x + r.width, r.y + r.height, std::max(0.0f, cr->softness.x),
                  std::max(0.0f, cr->softness.y)};
        }
      }
      switch (cmd.kind) {
        case DrawCommand::Kind::Sprite:
          prepareSprite(list.sprite(cmd), clipWin, soft);
          break;
        case DrawCommand::Kind::Rect: {
          const RectCmd& rc = list.rect(cmd);
          if (!(rc.dst.width > 0) || !(rc.dst.height > 0)) break;
          std::uint32_t col = premulPack(rc.color);
          if ((col >> 24) == 0) break;
          Prim p;
          p.body = RectPrim{rc.dst.x, rc.dst.y, rc.dst.x + rc.dst.width, rc.dst.y + rc.dst.height,
                            std::max(0.0f, rc.radius), col};
          p.box = meet(pixelsOf(rc.dst.x, rc.dst.y, rc.dst.x + rc.dst.width, rc.dst.y + rc.dst.height), clipWin);
          p.soft = soft;
          if (!p.box.empty()) prims.push_back(std::move(p));
          break;
        }
        case DrawCommand::Kind::Text:
          prepareText(list.text(cmd), clipWin, soft);
          break;
      }
    }
    stats.primitives = prims.size();

    const int n = effectiveThreads();
    const int h = target.height();
    const std::uint32_t clearPx = Image::pack(Image::premultiply(toRgba8(clear)));
    auto band = [&](int y0, int y1) {
      std::fill(target.row(y0), target.row(y0) + static_cast<std::size_t>(y1 - y0) * target.width(), clearPx);
      for (const Prim& p : prims) {
        Win w = meet(p.box, {0, y0, target.width(), y1});
        if (w.empty()) continue;
        if (auto* q = std::get_if<QuadPrim>(&p.body)) drawQuad(*q, target, w, p.soft);
        else if (auto* r = std::get_if<RectPrim>(&p.body)) drawRect(*r, target, w, p.soft);
        else drawGlyphs(std::get<GlyphPrim>(p.body), target, w, p.soft);
      }
    };
    if (n <= 1 || h < 64) {
      band(0, h);
      return;
    }
    if (!pool || pool->workers() != n - 1) pool = std::make_unique<BandPool>(n - 1);
    const int bands = n * 3;
    const int step = (h + bands - 1) / bands;
    std::function<void(int)> job = [&](int i) { band(i * step, std::min(h, (i + 1) * step)); };
    pool->run((h + step - 1) / step, job);
  }
};

SoftwareRenderer::SoftwareRenderer(Textures& textures, Fonts& fonts, int width, int height)
    : impl_(std::make_unique<Impl>(textures, fonts, width, height)) {}
SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::resize(int width, int height) {
  if (width != impl_->target.width() || height != impl_->target.height()) impl_->target = Image(width, height);
}
int SoftwareRenderer::width() const { return impl_->target.width(); }
int SoftwareRenderer::height() const { return impl_->target.height(); }
void SoftwareRenderer::setClearColor(Color color) { impl_->clear = color; }
void SoftwareRenderer::setThreads(int threads) { impl_->threads = std::max(0, threads); }
int SoftwareRenderer::threads() const { return impl_->effectiveThreads(); }
void SoftwareRenderer::render(const DrawList& list) { impl_->render(list); }
const Image& SoftwareRenderer::image() const { return impl_->target; }
bool SoftwareRenderer::savePng(const std::filesystem::path& file) const { return gfx::savePng(impl_->target, file); }
const SoftwareRenderer::Stats& SoftwareRenderer::stats() const { return impl_->stats; }

}  // namespace eng::gfx
