// The video hall in a real session, through the pointer stream: bought from the shop and put down,
// a tap opens its window with the first level's goods; the show button plays a video of the local
// advertising service, which ends watched: the gift window opens with three chests; a tap on one
// reveals the reward, the window closes by itself and the icons fly; the stock holds the goods and
// the save the first of five levels and the series' end at the next UTC midnight.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <map>
#include <string>

#include "core/unix_time.h"
#include "engine/json.h"
#include "engine/platform/platform.h"
#include "engine/platform/rewarded_video.h"
#include "engine/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "input/replace.h"
#include "offers/ads_building.h"
#include "offers/ads_gift_window.h"
#include "offers/ads_windows.h"
#include "playthrough_fixture.h"
#include "stock/collected_item.h"
#include "stock/stock.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

namespace json = boost::json;

class AdsBuildingInPlay : public PlaythroughTest {
 protected:
  AdsBuildingInPlay() { keepShots_ = true; }
};

TEST_F(AdsBuildingInPlay, AVideoWatchedInTheHallPaysTheChestsGoodsAndStartsTheSeries) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  Stock* stock = Stock::instance();
  stock->Add(Stock::COINS, 500, false);

  auto* hall = dynamic_cast<AdsBuilding*>(BuyAndPlace("3620", {17, 15}));
  ASSERT_TRUE(hall) << "the shop sells the video hall";
  RunFrames(2);
  EXPECT_TRUE(hall->canWatch);
  EXPECT_EQ(hall->maxLevel, 5);
  ASSERT_TRUE(BringIntoView(hall));
  Tap(VisiblePointOf(hall));
  RunSeconds(0.8);
  WindowManager* wm = WindowManager::instance();
  auto* window = wm->GetTyped<AdsBuildingWindow>(AdsBuildingWindow::kTemplateName);
  ASSERT_TRUE(window && window->isShown()) << "a tap on the hall opens its window";
  EXPECT_EQ(window->countLabel->text(), "0/5");
  Shot("ads_building_window");

  std::map<int, int> before;
  for (int sid : {2, 3, 10, 21, 50}) before[sid] = Held(sid);
  const int shown = eng::Platform::LocalAds()->Shown();
  Tap(ScreenOfWidget(window->showButton));
  auto* gift = wm->GetTyped<AdsGiftWindow>(AdsGiftWindow::kTemplateName);
  ASSERT_TRUE(RunUntil([&] { return gift && gift->isShown() && gift->pickItems.size() == 3; }, 5))
      << "the watched video opens the gift window";
  EXPECT_EQ(eng::Platform::LocalAds()->Shown(), shown + 1);
  EXPECT_FALSE(window->isShown()) << "the reward flow closed the hall's window";
  EXPECT_EQ(hall->unitLevel, 1);
  const std::map<int, int> reward = gift->gifts;
  EXPECT_EQ(reward.size(), 3u) << "three different goods of the first level";
  RunSeconds(0.7);
  Shot("ads_gift_chests");

  Tap(ScreenOfWidget(gift->pickItems[1]->gameObject()));
  RunFrames(2);
  EXPECT_TRUE(gift->isPicked);
  EXPECT_EQ(gift->pickId, 1);
  ASSERT_TRUE(RunUntil([&] { return gift->pickItems.size() == 3 && gift->pickItems[1]->itemSprite->gameObject()->activeSelf(); }, 6))
      << "the picked chest opens";
  RunSeconds(0.4);
  Shot("ads_gift_reveal");
  ASSERT_TRUE(RunUntil([&] { return !gift->isShown(); }, 4)) << "the window closes by itself";
  int icons = 0;
  for (CollectedItem* c : eng::FindObjectsOfType<CollectedItem>()) icons += c->gameObject()->activeInHierarchy();
  EXPECT_EQ(icons, std::min(reward.begin()->second, AdsGiftWindow::kMaxIcons)) << "the first good's icons fly";
  RunSeconds(4);
  TakeReward();
  TakeLevelUp();
  for (const auto& [sid, count] : reward) EXPECT_GE(Held(sid), before[sid] + count) << "item " << sid;

  const int midnight = static_cast<int>(UnixTime::instance()->GetTommorowTime());
  const json::value world = SavedWorld();
  const json::value* record = eng::json::path(world, {"81", "units", std::to_string(hall->replace()->id)});
  ASSERT_TRUE(record);
  EXPECT_EQ(eng::json::getInt(*record, "level"), 1);
  EXPECT_EQ(eng::json::getInt(*record, "upgrade"), midnight) << "the series ends at the next UTC midnight";
  Shot("ads_after_reward");
}

}  // namespace
}  // namespace sky::test
