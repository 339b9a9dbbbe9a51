/*
 * Measures how far two pictures of equal size lie apart and can draw where they differ.
 * compareImages makes one pass over the pixels for the differing share and, when a block size is
 * set, a second over blocks; both tests must pass for a match. comparePngs loads two files, runs
 * that comparison and saves a diffImage on a mismatch. A picture that cannot be read, or sizes
 * that differ, end in an error text with match left false.
 */
#include "engine/gfx/image_compare.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <system_error>

namespace eng::gfx {
namespace {

// The bytes are promoted to int before subtracting, so 10 - 250 is -240 and abs gives 240 rather
// than a wrapped value.
int channelDelta(Rgba8 a, Rgba8 b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

}  // namespace

std::string CompareResult::summary() const {
  if (!error.empty()) return error;
  std::ostringstream s;
  s << differingPixels << " pixels differ (" << differingFraction * 100.0 << "%), largest channel difference "
    << maxChannelDelta << ", mean " << meanChannelDelta;
  if (maxBlockDelta > 0)
    s << ", largest block difference " << maxBlockDelta << " at " << worstBlockX << "," << worstBlockY;
  return s.str();
}

// Works on straight alpha, so fully transparent pixels compare equal whatever colour they were set
// from.
CompareResult compareImages(const Image& actual, const Image& expected, const CompareOptions& o) {
  CompareResult r;
  if (actual.width() != expected.width() || actual.height() != expected.height()) {
    r.error = "size differs: " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) +
              " against " + std::to_string(expected.width()) + "x" + std::to_string(expected.height());
    return r;
  }
  double sum = 0;
  for (int y = 0; y < actual.height(); ++y)
    for (int x = 0; x < actual.width(); ++x) {
      const Rgba8 a = actual.straightAt(x, y), e = expected.straightAt(x, y);
      int d = channelDelta(a, e);
      sum += std::abs(a.r - e.r) + std::abs(a.g - e.g) + std::abs(a.b - e.b) + std::abs(a.a - e.a);
      r.maxChannelDelta = std::max(r.maxChannelDelta, d);
      if (d > o.channelTolerance) ++r.differingPixels;
    }
  auto total = static_cast<double>(actual.width()) * actual.height();
  // Two empty pictures have no pixels to divide by; their share is 0, not NaN, which would fail
  // every comparison.
  r.differingFraction = total > 0 ? static_cast<double>(r.differingPixels) / total : 0;
  r.meanChannelDelta = total > 0 ? sum / (total * 4) : 0;
  // At the default limit of 0.002, a 100x100 picture still matches with 20 differing pixels and
  // fails with 21.
  r.match = r.differingFraction <= o.maxDifferingFraction;
  if (o.blockSize > 0) {
    const int b = o.blockSize;
    for (int by = 0; by < actual.height(); by += b)
      for (int bx = 0; bx < actual.width(); bx += b) {
        // The differences keep their sign, so +10 on one pixel and -10 on another cancel, while a
        // shift of the whole block adds up.
        double da[4] = {0, 0, 0, 0};
        int n = 0;
        // Blocks at the right and bottom are cut short: at width 10 and block size 4 the last
        // column holds 2 pixels a row. n counts the real pixels and is at least 1.
        for (int y = by; y < std::min(by + b, actual.height()); ++y)
          for (int x = bx; x < std::min(bx + b, actual.width()); ++x, ++n) {
            const Rgba8 a = actual.straightAt(x, y), e = expected.straightAt(x, y);
            da[0] += a.r - e.r;
            da[1] += a.g - e.g;
            da[2] += a.b - e.b;
            da[3] += a.a - e.a;
          }
        for (double d : da) {
          const double m = std::abs(d) / n;
          // Strictly greater, so among equal blocks the first in row order is reported.
          if (m > r.maxBlockDelta) {
            r.maxBlockDelta = m;
            r.worstBlockX = bx;
            r.worstBlockY = by;
          }
        }
      }
    r.match = r.match && r.maxBlockDelta <= o.blockTolerance;
  }
  return r;
}

Image diffImage(const Image& actual, const Image& expected, int tol) {
  int w = std::min(actual.width(), expected.width()), h = std::min(actual.height(), expected.height());
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba8 a = actual.straightAt(x, y), e = expected.straightAt(x, y);
      if (channelDelta(a, e) > tol) {
        out.setStraight(x, y, {255, 0, 0, 255});
      } else {
        // The brightness of the expected pixel squeezed into 170..255: black gives 170, white 255
        // / 3 + 170 = 255. The red marks stand out against such pale greys.
        auto g = static_cast<std::uint8_t>((e.r * 30 + e.g * 59 + e.b * 11) / 100 / 3 + 170);
        out.setStraight(x, y, {g, g, g, 255});
      }
    }
  return out;
}

CompareResult comparePngs(const std::filesystem::path& actual, const std::filesystem::path& expected,
                          const CompareOptions& o, const std::optional<std::filesystem::path>& diffFile) {
  CompareResult r;
  auto a = loadImage(actual);
  if (!a) {
    r.error = "cannot read " + actual.string();
    return r;
  }
  auto e = loadImage(expected);
  if (!e) {
    r.error = "cannot read " + expected.string();
    return r;
  }
  r = compareImages(*a, *e, o);
  // A size mismatch also leaves match false; the error test keeps it from producing a diff
  // picture.
  if (!r.match && r.error.empty() && diffFile) savePng(diffImage(*a, *e, o.channelTolerance), *diffFile);
  return r;
}

}  // namespace eng::gfx
