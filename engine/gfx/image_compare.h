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
};

struct CompareResult {
  bool match = false;
  std::string error;  // a picture missing or of another size
  std::size_t differingPixels = 0;
  double differingFraction = 0;
  int maxChannelDelta = 0;
  std::string summary() const;
};

CompareResult compareImages(const Image& actual, const Image& expected, const CompareOptions& options = {});
// Writes the diff picture to diffFile when the pictures do not match.
CompareResult comparePngs(const std::filesystem::path& actual, const std::filesystem::path& expected,
                          const CompareOptions& options = {},
                          const std::optional<std::filesystem::path>& diffFile = std::nullopt);
Image diffImage(const Image& actual, const Image& expected, int channelTolerance);

}  // namespace eng::gfx
