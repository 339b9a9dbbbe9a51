// The item help as a player meets it, through the pointer stream: a double tap on a crop in the
// stock window closes the window and brings the camera to a field, which shows its help.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "farming/field_tile.h"
#include "playthrough_fixture.h"
#include "stock/stock.h"
#include "stock/stock_item.h"
#include "ui/top_panel.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/window.h"

namespace sky::test {
namespace {

constexpr int kWheat = 10;

class ItemHelpInPlay : public PlaythroughTest {};

TEST_F(ItemHelpInPlay, ADoubleTapOnACropInTheStockLeadsTheCameraToAField) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  while (TakeReward() || TakeLevelUp()) {}
  Stock* stock = Stock::instance();
  // The player has one wheat left and needs more.
  if (Held(kWheat) == 0) stock->Add(kWheat, 1, false);

  TopPanel* top = TopPanel::instance();
  ASSERT_TRUE(top && top->stock);
  Tap(ScreenOfWidget(top->stock));
  RunSeconds(1.5);
  Window* window = WindowManager::instance()->GetWindow("StockWindow");
  ASSERT_TRUE(window && window->isShown()) << "the HUD's stock button opens the stock";
  StockItem* wheat = nullptr;
  for (StockItem* item : All<StockItem>())
    if (item->materialSid == std::to_string(kWheat) && item->gameObject()->activeInHierarchy()) wheat = item;
  ASSERT_NE(wheat, nullptr) << "the stock lists the wheat";
  Shot("stock_before_help");

  const eng::Vec3 before = eng::Camera::main()->gameObject()->position();
  DoubleTap(ScreenOfWidget(wheat->gameObject()));
  RunSeconds(2.5);
  EXPECT_FALSE(window->isShown()) << "the help closes the stock";
  App* app = App::instance();
  ASSERT_TRUE(app->pickedUnit);
  FieldTile* field = app->pickedUnit->GetComponentInChildren<FieldTile>();
  ASSERT_NE(field, nullptr) << "wheat grows on a field";
  const eng::Vec3 after = eng::Camera::main()->gameObject()->position();
  EXPECT_GT(std::abs(after.x - before.x) + std::abs(after.y - before.y), 0.01f) << "the camera moved";
  EXPECT_NEAR(after.x, field->gameObject()->position().x, 0.5f) << "over the field";
  Shot("field_shows_its_help");
}

}  // namespace
}  // namespace sky::test
