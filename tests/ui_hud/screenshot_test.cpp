// The island scene with the HUD, drawn at 720 x 1280 and compared with the stored picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/gfx/image_compare.h"
#include "engine/ui/frame.h"
#include "hud_fixture.h"
#include "save/features/stock.h"
#include "ui/hud_hooks.h"
#include "ui/reward_button.h"
#include "ui/top_panel.h"

namespace sky::test {
namespace {

class HudScreenshot : public HudTest {};

TEST_F(HudScreenshot, MatchesTheStoredPicture) {
  config = R"({"quests": {"1": {"dream": ["81"]}, "2": {"dream": ["81"]}},
               "sales": {"7": {"order": "1"}}})";
  HudHooks::get().openQuests = [] { return std::map<std::string, int>{{"1", 0}, {"2", 0}}; };
  coins = 1250;
  gems = 40;
  energy = 35;
  experience = 75;
  LoadIsland();
  top->UpdateSalesScroll({{"7", "sales"}});
  top->CheckAchLabel(2);
  top->rewardButton->AddRequest(0, true, "YellowBttnSliced", [] {}, {}, true, true, "12:00");
  RunSeconds(1.5);
  const std::string name = "hud_island";
  const auto golden = std::filesystem::path(SKY_SOURCE_DIR) / "tests/golden" / (name + ".png");
  const auto actual = std::filesystem::path(SKY_BINARY_DIR) / (name + "_actual.png");
  const auto diff = std::filesystem::path(SKY_BINARY_DIR) / (name + "_diff.png");
  ASSERT_TRUE(eng::ui::RenderFrameToPng(actual, 720, 1280));
  if (const char* upd = std::getenv("SKY_UPDATE_GOLDEN"); upd && std::string(upd) == "1") {
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "golden picture written: " << golden;
  }
  auto result = eng::gfx::comparePngs(actual, golden, {}, diff);
  EXPECT_TRUE(result.match) << result.summary() << " (see " << actual << " and " << diff << ")";
}

}  // namespace
}  // namespace sky::test
