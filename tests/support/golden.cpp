/*
 * Draws the current frame to a picture in the build folder, then either compares it with the
 * stored one or replaces the stored one.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/gfx/image_compare.h"
#include "engine/ui/frame.h"
#include "support/bundle_pictures.h"

namespace sky::test {

void ExpectFrameMatchesGolden(const std::string& name, int width, int height) {
  const auto golden = std::filesystem::path(SKY_SOURCE_DIR) / "tests/golden" / (name + ".png");
  const auto actual = std::filesystem::path(SKY_BINARY_DIR) / (name + "_actual.png");
  const auto diff = std::filesystem::path(SKY_BINARY_DIR) / (name + "_diff.png");
  // A scene test that added its unit templates by hand draws them with the bundles' own art.
  InstallBundlePictures();
  ASSERT_TRUE(eng::ui::RenderFrameToPng(actual, width, height));
  // The value must be exactly "1"; anything else compares as usual. After writing, the test is
  // marked skipped rather than passed. The skip, like the assertion above, returns from this
  // function alone, so the caller's remaining lines still run.
  if (const char* upd = std::getenv("SKY_UPDATE_GOLDEN"); upd && std::string(upd) == "1") {
    std::filesystem::create_directories(golden.parent_path());
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "golden picture written: " << golden;
  }
  auto result = eng::gfx::comparePngs(actual, golden, {}, diff);
  EXPECT_TRUE(result.match) << result.summary() << " (see " << actual << " and " << diff << ")";
}

}  // namespace sky::test
