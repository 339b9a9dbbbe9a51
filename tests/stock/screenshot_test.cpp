// A reward drop over the island, drawn at 720 x 1280 and compared with the stored picture.
#include <gtest/gtest.h>

#include "support/golden.h"

#include "engine/camera.h"
#include "engine/device.h"
#include "stock/bonus_item_resource.h"
#include "stock/treasures.h"
#include "stock_fixture.h"
#include "ui/sprite_renderer.h"

namespace sky::test {
namespace {

class StockScreenshot : public StockTest {};

TEST_F(StockScreenshot, ARewardDropOverTheIsland) {
  eng::Device::SetScreenSize(720, 1280);
  LoadIsland();
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->setTag("MainCamera");
  camGo->setPosition({0, 0, -10});
  camGo->AddComponent<eng::Camera>()->orthographicSize = 4;
  auto* ground = eng::GameObject::Create("Island");
  auto* g = ground->AddComponent<SpriteRenderer>();
  g->sprite = "island_ground";
  g->bounds = {-3, -2.5f, 6, 3};
  auto* farm = eng::GameObject::Create("Farm");
  farm->setPosition({0, -0.5f, 0});
  auto* f = farm->AddComponent<SpriteRenderer>();
  f->sprite = "farm";
  f->bounds = {-1, 0, 2, 1.6f};
  f->order = 10;
  BonusItemResource::Seed(7);
  Treasures::instance()->InstantiateBonus({{3, 100}, {50, 3}}, {0, 1.2f, 0}, true);
  RunSeconds(1.35);  // the coins bounced, the wood just out
  ExpectFrameMatchesGolden("stock_reward_drop", 720, 1280);
}

}  // namespace
}  // namespace sky::test
