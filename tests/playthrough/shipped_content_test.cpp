// The shipped configuration as a new player meets it, through the pointer stream: the mill's
// production window shows each recipe's own title and offers its queue slots at their gem prices, and
// its upgrade takes the time the configuration gives it instead of finishing at once.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <iterator>

#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/ui/label.h"
#include "engine/ui/frame.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "production/production_window.h"
#include "production/recipe_item.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "stock/stock.h"
#include "ui/window_manager.h"
#include "units/building.h"

namespace sky::test {
namespace {

namespace json = boost::json;
namespace fs = std::filesystem;

json::value ShippedFile(const std::string& relative) {
  std::ifstream in(fs::path(SKY_SOURCE_DIR) / "assets" / relative);
  auto v = eng::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  return v ? *v : json::value();
}

class ShippedContent : public PlaythroughTest {
 protected:
  // The frame as build/shipped_content/NAME.png.
  static void Picture(const std::string& name) {
    const fs::path file = fs::path(SKY_BINARY_DIR) / "shipped_content" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
};

TEST_F(ShippedContent, TheMillsRecipeTitlesSlotPricesAndUpgradeTimeAreTheConfigurations) {
  const json::value game = ShippedFile("dataJSON/game.json");
  const json::value english = ShippedFile("bundles/lang/en.json");
  const json::value& mill = game.at("storage").at("200");
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();

  Building* building = nullptr;
  for (Building* b : All<Building>())
    if (b->sid == "200" && b->replace()->blockState == IReplace::BlockState::FREE) building = b;
  ASSERT_TRUE(building) << "the new player's mill";
  ASSERT_EQ(building->unitLevel, 1);
  ASSERT_LE(building->capacity, 1) << "one queue slot open";
  BringIntoView(building);
  Tap(ScreenOfUnit(building));
  eng::Engine::RunSeconds(1);
  auto* window = WindowManager::instance()->GetTyped<ProductionWindow>("ProductionWindow");
  ASSERT_TRUE(window && window->isShown()) << "the tap opens the production window";
  Picture("production_window");

  // Each recipe under its own title, in the player's language.
  ASSERT_FALSE(window->prodItems.empty());
  for (ProductionItem* item : window->prodItems) {
    const std::string key = eng::json::getString(game.at("crafting").at(item->fId), "title");
    ASSERT_NE(eng::json::find(english, key), nullptr) << key;
    EXPECT_EQ(item->titleLabel->text(), eng::json::getString(english, key)) << "recipe " << item->fId;
  }

  // The slots past the open one are on sale at the prices of the mill's "slots".
  const json::array& slots = mill.at("slots").as_array();
  ASSERT_GE(window->queueElements.size(), 3u);
  for (std::size_t i = 1; i < window->queueElements.size() && i < slots.size(); ++i) {
    ProductionQueueItem* slot = window->queueElements[i];
    EXPECT_FALSE(slot->isOpen) << "slot " << i << " is for sale";
    const std::string price = eng::json::asString(slots[i].at("req").as_object().begin()->value());
    EXPECT_EQ(slot->priceLabel->text(), price) << "slot " << i;
    EXPECT_NE(price, "0");
  }

  // The upgrade takes the materials of level 2 and the time of the step from level 1.
  const int seconds = static_cast<int>(mill.at("devel").at("req").at("2").at("t").as_int64());
  ASSERT_GT(seconds, 0);
  for (const auto& [item, count] : mill.at("devel").at("obj").at("2").as_object())
    Stock::instance()->Add(eng::json::asInt(json::value(item)), eng::json::asInt(count), false);
  Tap(ScreenOfWidget(window->upgradeButton));
  eng::Engine::RunSeconds(1);
  auto* construct = WindowManager::instance()->GetTyped<ConstructWindow>("ConstructWindow");
  ASSERT_TRUE(construct && construct->isShown()) << "the upgrade button opens the construction window";
  EXPECT_EQ(construct->upgradeTime, seconds);
  EXPECT_EQ(construct->upgradeTimeLabel->text(), TimeConverter::timeToCuts(seconds));
  Picture("construct_window");
  ASSERT_TRUE(construct->upgradeBttnActive) << "the materials are at hand";
  const int started = Unit::Now();
  Tap(ScreenOfWidget(construct->upgradeButton.get()));
  eng::Engine::RunFrames(2);
  EXPECT_FALSE(construct->isShown());
  EXPECT_EQ(building->upgrade, started + seconds) << "the build finishes when its time has passed";
  ConstructConfirm* bubble = building->gameObject()->GetComponentInChildren<ConstructConfirm>(true);
  ASSERT_TRUE(bubble);
  eng::Engine::RunSeconds(seconds / 2.0);
  EXPECT_FALSE(bubble->ready) << "half way it is still being built";
  eng::Engine::RunSeconds(seconds / 2.0 + 2);
  EXPECT_TRUE(bubble->ready);
  Picture("upgrade_ready");
}

}  // namespace
}  // namespace sky::test
