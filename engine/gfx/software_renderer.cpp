/*
 * Draws a draw list into an image in memory on the CPU. The planner turns the list into
 * primitives, and raster() clears the picture and draws them, split into horizontal bands that the
 * calling thread and a small pool work through together. Each band goes through all primitives in
 * order, cut to its own rows, so drawing order holds and no two threads write the same pixel.
 * Quads, rectangles and glyphs have their own routines, which share the premultiplied pixel
 * arithmetic at the top, in SSE2 and plain forms. placeholderPicture() uses the same routines
 * outside a frame.
 */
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
#include "engine/gfx/frame_plan.h"
#include "engine/gfx/textures.h"
#include "engine/log.h"

namespace eng::gfx::plan {
namespace {

// ---- pixel arithmetic on packed premultiplied RGBA (R in the low byte) ----

inline std::uint32_t tintPx(std::uint32_t p, const Tint& t) {
  // The shift by 8 makes 256 the neutral factor: 200 * 256 >> 8 is 200 again, while 128 halves it
  // to 100.
  std::uint32_t r = ((p & 0xFF) * t.r) >> 8;
  std::uint32_t g = (((p >> 8) & 0xFF) * t.g) >> 8;
  std::uint32_t b = (((p >> 16) & 0xFF) * t.b) >> 8;
  std::uint32_t a = ((p >> 24) * t.a) >> 8;
  return r | (g << 8) | (b << 16) | (a << 24);
}

// cov in 0..256
inline std::uint32_t scalePx(std::uint32_t p, std::uint32_t cov) {
  // Two channels share one multiplication, each in a 16-bit half. The largest product, 255 * 256 =
  // 65280, still fits, so nothing carries into the neighbour.
  std::uint32_t rb = (((p & 0x00FF00FF) * cov) >> 8) & 0x00FF00FF;
  // Green and alpha were moved down by 8 first, so their products already have the result in the
  // right byte and need only the mask.
  std::uint32_t ag = (((p >> 8) & 0x00FF00FF) * cov) & 0xFF00FF00;
  return rb | ag;
}

// Source over destination: s + d * (255 - alpha) / 255. The final sum has no carry guard; it
// relies on S being premultiplied, with no channel above its alpha.
inline std::uint32_t blendPx(std::uint32_t d, std::uint32_t s) {
  std::uint32_t sa = s >> 24;
  if (sa == 255) return s;
  if (s == 0) return d;
  std::uint32_t inv = 255 - sa;
  std::uint32_t rb = (d & 0x00FF00FF) * inv;
  std::uint32_t ag = ((d >> 8) & 0x00FF00FF) * inv;
  // Division by 255 with rounding, done by adding 128 and the value's own high byte. A channel of
  // 200 under alpha 128 gives 200 * 127 = 25400, then 25400 + 128 + 99 = 25627, and >> 8 is 100
  // (exact: 99.6).
  rb = ((rb + 0x00800080 + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  ag = (ag + 0x00800080 + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
  return s + rb + ag;
}

// f in 0..256
inline std::uint32_t lerpPx(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  // The weights add up to 256, so the sum stays within 16 bits and f = 0 returns A unchanged.
  std::uint32_t rb = (a & 0x00FF00FF) * (256 - f) + (b & 0x00FF00FF) * f;
  std::uint32_t ag = ((a >> 8) & 0x00FF00FF) * (256 - f) + ((b >> 8) & 0x00FF00FF) * f;
  return ((rb >> 8) & 0x00FF00FF) | (ag & 0xFF00FF00);
}

// ---- rasterising ----

bool span(float a, float d, float lo, float hi, int& i0, int& i1) {
  // Narrows [i0, i1) to the steps i for which lo <= a + d * i < hi, and returns false when none
  // are left. With no slope the value is the same at each step, so the range is either kept whole
  // or refused.
  if (std::fabs(d) < 1e-12f) return a >= lo && a < hi;
  float tlo = (lo - a) / d, thi = (hi - a) / d;
  // Converting a float beyond the range of int is undefined, and a tiny slope gives huge
  // quotients, so they are bounded first.
  tlo = std::clamp(tlo, -1.0e8f, 1.0e8f);
  thi = std::clamp(thi, -1.0e8f, 1.0e8f);
  int imin, imax;
  if (d > 0) {
    // For a = -1.5, d = 1 and the range 0 to 4 the limits are 1.5 and 5.5, giving steps 2 to 5
    // with values 0.5 to 3.5.
    imin = static_cast<int>(std::ceil(tlo));
    imax = static_cast<int>(std::ceil(thi));
  } else {
    // Falling values reach HI first, and HI itself is excluded, hence floor + 1 on both ends. For
    // a = 4, d = -1 and the range 0 to 4 the steps are 1 to 4, with values 3 down to 0.
    imin = static_cast<int>(std::floor(thi)) + 1;
    imax = static_cast<int>(std::floor(tlo)) + 1;
  }
  i0 = std::max(i0, imin);
  i1 = std::min(i1, imax);
  return i0 < i1;
}

bool radialShown(const QuadPrim& q, float u, float v) {
  float a = radialAngle(q.radial, u, v);
  // Inverting fills from the other end: with amount 0.25 the angles up to 0.25 show normally,
  // those from 0.75 on when inverted.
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
// Blends vertically first and then horizontally, the reverse of the plain path in Shader. As each
// step drops its fraction, the two paths can differ slightly in the last bits.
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
  // Flipping the bits and subtracting -1 negates the low four lanes and leaves the high four
  // alone. With fx = 64 the weights come out as 192 and 64.
  __m128i wx = _mm_add_epi16(base, _mm_sub_epi16(_mm_xor_si128(f, neg), neg));
  __m128i h = _mm_mullo_epi16(v, wx);
  // Adds the right pixel's products to the left's. Only the low four lanes hold the result; the
  // high ones are leftovers that narrow() ignores.
  h = _mm_add_epi16(h, _mm_srli_si128(h, 8));
  return _mm_srli_epi16(h, 8);
}
inline __m128i tint16(__m128i s, __m128i t) { return _mm_srli_epi16(_mm_mullo_epi16(s, t), 8); }
// d * (255 - a) / 255 on widened channels, a the alpha lane of each pixel in s.
inline __m128i under16(__m128i d, __m128i s) {
  // Copies lane 3, the alpha, over the four lanes of each pixel.
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  __m128i m = _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a));
  // The same rounding as in blendPx, so the vector and plain blends agree.
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, _mm_set1_epi16(128)), _mm_srli_epi16(m, 8)), 8);
}
inline std::uint32_t over16(std::uint32_t d, __m128i s) {
  return narrow(_mm_add_epi16(s, under16(widen(d), s)));
}
__m128i tintVector(const Tint& t) {
  // The tint appears twice because a register holds two widened pixels.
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
    // Tinting comes before the opacity test below, since it can make an opaque pixel see-through.
    if (!t.white)
      s = _mm_packus_epi16(tint16(_mm_unpacklo_epi8(s, z), tv), tint16(_mm_unpackhi_epi8(s, z), tv));
    // Four opaque pixels replace the destination without reading it.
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
  // The last up to three pixels go one by one, so nothing past N is read or written.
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
  // The tint in vector form, built once per quad rather than per pixel.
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
    // Coverage scales alpha together with the colours, which keeps the pixel premultiplied. 256
    // means full coverage and needs no step.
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

// One texel per pixel, so nothing is sampled or clamped. W must lie within the quad's own box, or
// the source index would leave the source rectangle.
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
      // blendRow reads its source forwards only, so a mirrored row goes pixel by pixel from the
      // right end of the source.
      for (int x = w.x0; x < w.x1; ++x) {
        std::uint32_t p = src[q.src.w - 1 - (x - q.ix)];
        dst[x] = blendPx(dst[x], q.tint.white ? p : tintPx(p, q.tint));
      }
    }
  }
}

// Float to 16.16 fixed point, rounded to nearest: 1.5 becomes 98304. The clamp keeps the product
// within 32 bits, which end just below 32768.0.
inline std::int32_t fixed16(float t) {
  t = std::clamp(t, -30000.0f, 30000.0f) * 65536.0f;
  return static_cast<std::int32_t>(t + (t >= 0 ? 0.5f : -0.5f));
}

// Scratch of one rasterising thread.
struct Scratch {
  // Per output column, the left and right texture columns to blend.
  std::vector<int> c0, c1;
  std::vector<std::uint16_t> w0, w1;  // per column: 4 lanes of 256 - fx, 4 lanes of fx
  // One blended texture row, indexed by texture column.
  std::vector<std::uint32_t> row;
};
// Bands run on several threads at once, so each has its own tables. They keep their memory from
// quad to quad.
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
  // Sampling stays inside the source rectangle, so a smoothed edge picks up no texels from beyond
  // it.
  const int minX = q.src.x, maxX = q.src.x + q.src.w - 1, minY = q.src.y, maxY = q.src.y + q.src.h - 1;
  const float sw = static_cast<float>(q.src.w), sh = static_cast<float>(q.src.h);
  // A flip starts at the far edge and walks back: with src.x 10 and width 4, u = 0.25 gives 14 - 1
  // = 13 rather than 11.
  const float txA = q.flipX ? q.src.x + sw : static_cast<float>(q.src.x), txU = q.flipX ? -sw : sw;
  const float tyA = q.flipY ? q.src.y + sh : static_cast<float>(q.src.y), tyV = q.flipY ? -sh : sh;
  const float u = q.ia * (w.x0 + 0.5f - q.o.x);
  const float v = q.id * (w.y0 + 0.5f - q.o.y);
  int i0 = 0, i1 = w.x1 - w.x0, j0 = 0, j1 = w.y1 - w.y0;
  // Rows and columns are independent here, so one test per axis fixes the whole visible rectangle
  // before any table is built.
  if (!span(u, q.ia, q.u0, q.u1, i0, i1) || !span(v, q.id, q.v0, q.v1, j0, j1)) return;
  const int n = i1 - i0;
  Scratch& sc = tScratch;
  sc.c0.resize(n);
  sc.c1.resize(n);
  sc.w0.resize(static_cast<std::size_t>(n) * 4 + 8);
  sc.w1.resize(static_cast<std::size_t>(n) * 4 + 8);
  // The first visible column, half a texel back so that whole numbers mean texel centres. Later
  // columns add dsx.
  std::int32_t sx = fixed16(txA + txU * (u + q.ia * i0) - 0.5f);
  const std::int32_t dsx = fixed16(txU * q.ia);
  // The range starts inside out and closes around the columns that are really read, so that
  // lerpRows blends no others.
  int kmin = maxX, kmax = minX;
  for (int i = 0; i < n; ++i, sx += dsx) {
    int a = std::clamp(sx >> 16, minX, maxX), b = std::clamp((sx >> 16) + 1, minX, maxX);
    auto f = static_cast<std::uint16_t>((sx >> 8) & 0xFF);
    sc.c0[i] = a;
    sc.c1[i] = b;
    // Four copies, one per channel, let a load at i * 4 fetch the weights of two neighbouring
    // pixels.
    for (int k = 0; k < 4; ++k) {
      sc.w0[i * 4 + k] = static_cast<std::uint16_t>(256 - f);
      sc.w1[i * 4 + k] = f;
    }
    kmin = std::min(kmin, std::min(a, b));
    kmax = std::max(kmax, std::max(a, b));
  }
  // As wide as the texture, so c0 and c1 index this row and a texture row alike.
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
    // Exactly on a texel row, or at an edge where both rows clamp to one, the texture row is used
    // directly.
    if (fy != 0 && ty0 != ty1) {
      lerpRows(sc.row.data() + kmin, tex.row(ty0) + kmin, tex.row(ty1) + kmin, kmax - kmin + 1, fy);
      t = sc.row.data();
    }
    std::uint32_t* dst = img.row(w.y0 + j) + w.x0 + i0;
    int i = 0;
#if defined(SKY_GFX_SSE2)
    // Two pixels per round: their left and right texels are gathered from the tables, weighted and
    // blended over the destination.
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
    // Takes the odd last pixel, or the whole row without SSE2.
    for (; i < n; ++i) {
      std::uint32_t p = lerpPx(t[sc.c0[i]], t[sc.c1[i]], sc.w1[i * 4]);
      if (!q.tint.white) p = tintPx(p, q.tint);
      dst[i] = blendPx(dst[i], p);
    }
  }
}

// Picks the cheapest routine that fits: a straight copy, then the scaled one, then the general
// loop below for turned quads, radial fills and soft clips.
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
    // The inverse mapping is worked out once per row at the first pixel's centre; along the row u
    // and v change by fixed steps.
    const float X = w.x0 + 0.5f - q.o.x, Y = y + 0.5f - q.o.y;
    const float u = q.ia * X + q.ib * Y, v = q.ic * X + q.id * Y;
    int i0 = 0, i1 = n;
    // Both tests narrow the same range, so what remains is the stretch of this row inside the
    // turned quad.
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
        // The radial test works on quad coordinates, not on the fixed-point texel positions. Those
        // advance in the loop header, so skipped pixels do not throw them off.
        float lu = u + du * i, lv = v + dv * i;
        if (q.radial != FillMethod::None && !radialShown(q, lu, lv)) continue;
        if (soft.on) {
          // Horizontal and vertical fades multiply: 0.5 and 0.5 give a coverage of 64 out of 256.
          cov = static_cast<std::uint32_t>(softY * soft.fx(w.x0 + i + 0.5f) * 256.0f);
          if (cov == 0) continue;
        }
      }
      // The shift rounds down for negative values too: a position of -0.5 gives texels -1 and 0,
      // both clamped to the edge when the source starts at 0.
      const int ty0 = std::clamp(sy >> 16, minY, maxY), ty1 = std::clamp((sy >> 16) + 1, minY, maxY);
      const int tx0 = std::clamp(sx >> 16, minX, maxX), tx1 = std::clamp((sx >> 16) + 1, minX, maxX);
      const std::uint32_t* r0 = tex.row(ty0);
      const std::uint32_t* r1 = tex.row(ty1);
      shade(dst[i], r0[tx0], r0[tx1], r1[tx0], r1[tx1], (sx >> 8) & 0xFF, (sy >> 8) & 0xFF, cov);
    }
  }
}

void drawRect(const RectPrim& r, Image& img, Win w, const Soft& soft) {
  // No more than half the shorter side: a 100 x 10 rectangle with radius 20 gets 5. This also
  // keeps the bounds of the clamps below in order.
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
    // Clamping the pixel centre to the rectangle shrunk by the radius gives the nearest arc
    // centre; within the shrunken part the distance is zero and coverage stays full.
    const float cy = std::clamp(Y, r.y0 + rad, r.y1 - rad);
    for (int x = w.x0; x < w.x1; ++x) {
      const float X = x + 0.5f;
      float c = 1;
      if (rad >= 0.5f) {
        float cx = std::clamp(X, r.x0 + rad, r.x1 - rad);
        float dx = X - cx, dy = Y - cy;
        // A ramp one pixel wide across the outline: with radius 8, a distance of 7.5 is full, 8 is
        // half and 8.5 is nothing.
        if (dx != 0 || dy != 0) c = std::clamp(rad - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      }
      if (soft.on) c *= softY * soft.fx(X);
      auto cov = static_cast<std::uint32_t>(c * 256.0f);
      if (cov == 0) continue;
      dst[x] = blendPx(dst[x], cov >= 256 ? r.color : scalePx(r.color, cov));
    }
  }
}

// dst[i] = col * alpha[i] over dst[i].
void maskRow(std::uint32_t* dst, const std::uint8_t* alpha, int n, std::uint32_t col) {
  int i = 0;
#if defined(SKY_GFX_SSE2)
  const __m128i z = _mm_setzero_si128();
  const __m128i c16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(col)), z);
  for (; i + 4 <= n; i += 4) {
    std::uint32_t a4;
    // memcpy reads four coverage bytes at any alignment.
    std::memcpy(&a4, alpha + i, 4);
    if (a4 == 0) continue;
    __m128i cv = _mm_cvtsi32_si128(static_cast<int>(a4));
    cv = _mm_unpacklo_epi8(cv, cv);
    cv = _mm_unpacklo_epi16(cv, cv);  // each coverage byte four times
    __m128i lo = _mm_unpacklo_epi8(cv, z), hi = _mm_unpackhi_epi8(cv, z);
    // Stretches 0..255 to 0..256 so that full coverage is neutral under the shift by 8: 255
    // becomes 256, 127 stays 127.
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
    // The same stretch as in the vector loop.
    cov += cov >> 7;
    dst[i] = blendPx(dst[i], cov >= 256 ? col : scalePx(col, cov));
  }
}

void drawGlyphs(const GlyphPrim& g, Image& img, Win w, const Soft& soft) {
  const TextLayout& L = *g.layout;
  // One pass draws the whole text at an offset: glyphs first, then the rules over them. passColor
  // picks the colour for an effect pass or the text itself.
  auto pass = [&](Vec2 off, bool effect) {
    for (const PlacedGlyph& pg : L.glyphs) {
      const GlyphBitmap& b = *pg.bitmap;
      std::uint32_t col = passColor(g, pg.color, pg.ignoreTint, effect);
      if ((col >> 24) == 0) continue;
      // Glyph bitmaps are copied without scaling, so each origin is rounded to a whole pixel.
      const int gx = static_cast<int>(std::lround(g.origin.x + pg.x + off.x));
      const int gy = static_cast<int>(std::lround(g.origin.y + pg.y + off.y));
      Win gw = meet(w, {gx, gy, gx + b.width, gy + b.height});
      for (int y = gw.y0; y < gw.y1; ++y) {
        // Bitmap rows follow each other without padding, b.width bytes apart.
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
      std::uint32_t col = passColor(g, r.color, r.ignoreTint, effect);
      // Only the position is rounded; width and height keep their fractions, and pixelsOf turns
      // the result into a pixel window.
      float x0 = std::round(g.origin.x + r.rect.x + off.x), y0 = std::round(g.origin.y + r.rect.y + off.y);
      RectPrim rp{x0, y0, x0 + r.rect.width, y0 + r.rect.height, 0, col};
      Win rw = meet(w, pixelsOf(rp.x0, rp.y0, rp.x1, rp.y1));
      if (!rw.empty()) drawRect(rp, img, rw, soft);
    }
  };
  const int copies = effectCopies(g.effect.style);
  // All effect copies go down before the text, so none of them covers a letter.
  for (int k = 0; k < copies; ++k) pass(effectOffset(g.effect.distance, k), true);
  pass({0, 0}, false);
}

// ---- a small pool that runs bands on worker threads ----

class BandPool {
 public:
  // With no workers the pool still functions, since run() does the work on the calling thread.
  explicit BandPool(int workers) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { loop(); });
  }
  ~BandPool() {
    {
      // Setting the flag under the lock keeps a worker from checking it, missing the notification
      // and then sleeping on.
      std::lock_guard lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    // A worker ends only after finishing its current batch, and the members it uses must outlive
    // it.
    for (auto& t : threads_) t.join();
  }
  int workers() const { return static_cast<int>(threads_.size()); }

  // Runs job(0..count-1) once each; the caller takes part.
  void run(int count, const std::function<void(int)>& job) {
    auto batch = std::make_shared<Batch>();
    // A plain pointer to the caller's function is enough: run() returns only after the last job
    // has ended, and a latecomer finds no index left and does not touch it.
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
    // The caller may run out of indices while workers are still busy. Taking the lock also makes
    // the pixels they wrote visible here.
    doneCv_.wait(lock, [&] { return batch->done == batch->count; });
    // Without a batch, a worker that slept through this run goes back to waiting.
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
      // The atomic step hands each index to exactly one thread, so faster threads simply take
      // more.
      int i = b.next.fetch_add(1);
      if (i >= b.count) break;
      (*b.job)(i);
      ++finished;
    }
    if (finished) {
      // Finished jobs are reported in one go per thread, which takes the lock once instead of once
      // per job.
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
        // The generation keeps a worker from picking up the same batch twice; the loop ends its
        // wait on a new batch or on shutdown.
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

Image placeholderPicture(Fonts& fonts, std::string_view name, int w, int h) {
  Image img(w, h);
  Color base = placeholderColor(name);
  Win all{0, 0, w, h};
  Soft none;
  // 18 percent of the shorter side: 64 x 64 gives 11.52.
  float radius = std::clamp(std::min(w, h) * 0.18f, 2.0f, 16.0f);
  drawRect({0, 0, float(w), float(h), radius, premulPack({base.r * 0.55f, base.g * 0.55f, base.b * 0.55f, 1})}, img,
           all, none);
  // The lighter body goes over the dark shape one pixel in, leaving a border. A picture up to 2
  // pixels wide or high has no room for it.
  if (w > 2 && h > 2)
    drawRect({1, 1, float(w - 1), float(h - 1), std::max(0.0f, radius - 1), premulPack(base)}, img, all, none);
  // Perceived brightness, green counting most; a bright ground gets dark lettering.
  float lum = 0.299f * base.r + 0.587f * base.g + 0.114f * base.b;
  Color ink = lum > 0.6f ? Color{0.08f, 0.08f, 0.08f, 1} : Color{1, 1, 1, 1};
  const int pad = w > 12 && h > 12 ? 3 : 1;
  // Too small a picture, or an empty name, stays without a label.
  if (w > 2 * pad + 2 && h > 2 * pad + 4 && !name.empty()) {
    TextStyle st;
    // 30 percent of the height, within 7 to 14: height 32 gives 9.
    st.size = std::clamp(static_cast<int>(std::min(h * 0.3f, 14.0f)), 7, 14);
    st.minSize = 6;
    st.box = {float(w - 2 * pad), float(h - 2 * pad)};
    st.overflow = Overflow::ShrinkContent;
    st.align = HAlign::Center;
    st.valign = VAlign::Middle;
    st.markup = false;
    GlyphPrim g;
    // KEEP owns the layout, and the bare pointer drawGlyphs reads is valid as long as G lives.
    g.keep = fonts.layout(name, st);
    g.layout = g.keep.get();
    g.origin = {float(pad), float(pad)};
    g.tint = ink;
    drawGlyphs(g, img, {pad, pad, w - pad, h - pad}, none);
  }
  return img;
}

}  // namespace eng::gfx::plan

namespace eng::gfx {

// All state of the renderer. The plan, the pool and the target persist between frames so they can
// be reused.
struct SoftwareRenderer::Impl {
  Textures& textures;
  Fonts& fonts;
  Image target;
  Color clear{0, 0, 0, 1};
  int threads = 0;
  std::unique_ptr<plan::BandPool> pool;
  Stats stats;
  plan::Planner planner;
  plan::Plan frame;

  Impl(Textures& t, Fonts& f, int w, int h) : textures(t), fonts(f), target(w, h), planner(t, f) {}

  int effectiveThreads() const {
    if (threads > 0) return threads;
    // Drawing is the frame's main work while the game waits for it: all cores but one.
    unsigned hw = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0, which counts as one thread. 8 cores give 7 threads and 32
    // give the limit of 12.
    return static_cast<int>(std::clamp(hw > 1 ? hw - 1 : 1u, 1u, 12u));
  }

  void render(const DrawList& list) {
    stats = {};
    stats.commands = list.size();
    if (target.width() <= 0 || target.height() <= 0) {
      // Without pixels there is nothing to plan, and the previous frame's primitives must not
      // linger.
      frame.prims.clear();
      return;
    }
    planner.build(list, list.drawOrder(), target.width(), target.height(), 0, frame);
    stats.primitives = frame.counts.primitives;
    stats.placeholders = frame.counts.placeholders;
    stats.missingTextures = frame.counts.missingTextures;
    raster(frame.prims, 0, frame.prims.size());
  }

  // Clears the picture and draws prims [first, last).
  void raster(const std::vector<plan::Prim>& prims, std::size_t first, std::size_t last) {
    const int n = effectiveThreads();
    const int h = target.height();
    const std::uint32_t clearPx = Image::pack(Image::premultiply(toRgba8(clear)));
    auto band = [&](int y0, int y1) {
      // Each band clears its own rows, in a single fill that relies on the image's rows lying back
      // to back.
      std::fill(target.row(y0), target.row(y0) + static_cast<std::size_t>(y1 - y0) * target.width(), clearPx);
      for (std::size_t i = first; i < last; ++i) {
        const plan::Prim& p = prims[i];
        // A primitive crossing several bands is drawn by each of them, cut to that band's rows.
        plan::Win w = plan::meet(p.box, {0, y0, target.width(), y1});
        if (w.empty()) continue;
        if (auto* q = std::get_if<plan::QuadPrim>(&p.body)) plan::drawQuad(*q, target, w, p.soft);
        else if (auto* r = std::get_if<plan::RectPrim>(&p.body)) plan::drawRect(*r, target, w, p.soft);
        else plan::drawGlyphs(std::get<plan::GlyphPrim>(p.body), target, w, p.soft);
      }
    };
    // For a low picture, handing out bands is not worth it, and the calling thread draws it whole.
    if (n <= 1 || h < 64) {
      band(0, h);
      return;
    }
    // The caller is the nth thread. The pool is created at first need and replaced when the thread
    // count changes.
    if (!pool || pool->workers() != n - 1) pool = std::make_unique<plan::BandPool>(n - 1);
    // Three bands per thread let those with little to draw take over from those with crowded ones.
    const int bands = n * 3;
    const int step = (h + bands - 1) / bands;
    std::function<void(int)> job = [&](int i) { band(i * step, std::min(h, (i + 1) * step)); };
    // The count follows from the rounded-up step, not from BANDS: height 100 with 12 threads gives
    // 36 bands wanted, a step of 3 and 34 jobs, the last one a single row high.
    pool->run((h + step - 1) / step, job);
  }
};

SoftwareRenderer::SoftwareRenderer(Textures& textures, Fonts& fonts, int width, int height)
    : impl_(std::make_unique<Impl>(textures, fonts, width, height)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::resize(int width, int height) {
  // A new size drops the old picture; the same size keeps its pixels.
  if (width != impl_->target.width() || height != impl_->target.height()) impl_->target = Image(width, height);
}
int SoftwareRenderer::width() const { return impl_->target.width(); }
int SoftwareRenderer::height() const { return impl_->target.height(); }
void SoftwareRenderer::setClearColor(Color color) { impl_->clear = color; }
// Zero, or anything below it, leaves the choice to effectiveThreads().
void SoftwareRenderer::setThreads(int threads) { impl_->threads = std::max(0, threads); }
int SoftwareRenderer::threads() const { return impl_->effectiveThreads(); }
void SoftwareRenderer::render(const DrawList& list) { impl_->render(list); }
// Refers to the target itself, so the next render() draws over it and resize() may replace its
// pixels.
const Image& SoftwareRenderer::image() const { return impl_->target; }
bool SoftwareRenderer::savePng(const std::filesystem::path& file) const { return gfx::savePng(impl_->target, file); }
// Figures of the latest render(), which resets them at its start.
const SoftwareRenderer::Stats& SoftwareRenderer::stats() const { return impl_->stats; }

}  // namespace eng::gfx
