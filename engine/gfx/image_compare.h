#pragma once
// Picture comparison for screenshot tests: per-pixel with a tolerance per channel, reporting the
// fraction of pixels that differ; on failure a diff picture shows them in red over a faded copy.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/gfx/image.h"

namespace eng::gfx {

struct CompareOptions {
  int channelTolerance = 8;           // a pixel differs when a channel differs by more than this
  double maxDifferingFraction = 0.002;  // the pictures match while at most this share of pixels differs
  // With a block size, the pictures are also seen as blocks of that many pixels a side: they
  // match only while no block's mean colour differs by more than blockTolerance in a channel. Two
  // renderers that filter a little apart stay close on every block; a picture drawn wrong or
  // missing moves the blocks it covers.
  int blockSize = 0;
  double blockTolerance = 0;
};

struct CompareResult {
  bool match = false;
  std::string error;  // a picture missing or of another size
  std::size_t differingPixels = 0;
  double differingFraction = 0;
  int maxChannelDelta = 0;
  double meanChannelDelta = 0;  // over every channel of every pixel
  double maxBlockDelta = 0;     // the largest block difference, with a block size
  int worstBlockX = 0, worstBlockY = 0;  // its top-left pixel
  std::string summary() const;
};

CompareResult compareImages(const Image& actual, const Image& expected, const CompareOptions& options = {});
// Writes the diff picture to diffFile when the pictures do not match.
CompareResult comparePngs(const std::filesystem::path& actual, const std::filesystem::path& expected,
                          const CompareOptions& options = {},
                          const std::optional<std::filesystem::path>& diffFile = std::nullopt);
Image diffImage(const Image& actual, const Image& expected, int channelTolerance);

}  // namespace eng::gfx
