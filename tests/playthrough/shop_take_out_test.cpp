// A unit dragged out of the shop, through the pointer stream, as a player's finger goes: left out of
// the row (the shop's rows reach the screen's left band), on past the panel's edge, then in over
// the island. The view stays where it was until the finger has come to the middle; from there the
// edge bands scroll it as for any carried unit, and never off the island's ground.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/json.h"
#include "input/camera_control.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "shop/shop_item.h"
#include "shop/shop_rules.h"
#include "shop/shop_window.h"
#include "ui/tabs.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

class ShopTakeOut : public PlaythroughTest {};

eng::Vec3 CameraAt() { return eng::Camera::main()->gameObject()->localPosition(); }

TEST_F(ShopTakeOut, TheViewStaysUntilTheFingerReachesTheIslandThenScrollsInsideItsBounds) {
  ASSERT_TRUE(StartGame());
  eng::GameObject* button = eng::FindObject("ButtonShowWindow");
  ASSERT_TRUE(button);
  Tap(ScreenOfWidget(button));
  RunSeconds(1);
  auto* shop = WindowManager::instance()->GetTyped<ShopWindow>("ShopWindow");
  ASSERT_TRUE(shop && shop->isShown());
  const std::string market = eng::json::getString(*eng::json::path(*App::GetJsonData("storage"), {ShopWindow::DOCK}), "market");
  for (int t = 0; t < int(shop->Tabs.size()); ++t)
    if (MarketOfTab(t) == market && shop->Tabs[std::size_t(t)]) Tap(ScreenOfWidget(shop->Tabs[std::size_t(t)]->gameObject()));
  RunSeconds(0.5);
  ShopItem* row = nullptr;
  for (ShopItem* r : shop->Rows())
    if (r->unitSid == ShopWindow::DOCK) row = r;
  ASSERT_TRUE(row && row->canBuy);

  const eng::Vec3 before = CameraAt();
  const eng::Vec2 at = ScreenOfWidget(row->gameObject());
  Down(at);
  RunFrames(1);
  // Out of the row and past the panel's left edge, a frame every 20 pixels; then a breath there,
  // as a finger that has just taken the unit does, and in to the island's middle.
  const eng::Vec2 outside{60, at.y}, middle{360, 640};
  DragThrough(at, {outside}, 20);
  ASSERT_FALSE(shop->isShown()) << "the unit left the shop";
  Replace* carried = nullptr;
  for (Replace* r : All<Replace>())
    if (r->fromShop && r->isActiveAndEnabled()) carried = r;
  ASSERT_TRUE(carried) << "the port is under the finger";
  RunFrames(20);
  DragThrough(outside, {middle}, 20);
  RunFrames(5);
  const eng::Vec3 reached = CameraAt();
  EXPECT_NEAR(reached.x, before.x, 1e-3) << "the view waited for the finger to reach the island";
  EXPECT_NEAR(reached.y, before.y, 1e-3);

  // From the middle, the right band scrolls the view on, up to the bound of the island's ground.
  CameraControl* control = CameraControl::instance();
  ASSERT_TRUE(control);
  DragThrough(middle, {{700, 640}}, 10);
  RunSeconds(0.5);
  EXPECT_GT(CameraAt().x, reached.x + 0.5f) << "the edge band scrolls a carried unit's view";
  RunSeconds(5);
  EXPECT_LE(CameraAt().x, control->clampRightBottom.x + 1e-3f) << "never past the island's ground";
  Up({700, 640});
  RunFrames(2);
}

}  // namespace
}  // namespace sky::test
