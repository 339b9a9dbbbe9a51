// The event window and the event shop as a player meets them, the local server's clock inside the
// festival's dates, every step a tap through the pointer stream: a level-1 player's event button
// announces the festival shop, whose go button opens it, and a decoration is bought; at level 2 the
// button opens the event window, where a missing material is bought for gems, two missions are
// completed, one is skipped for gems and the last completed: the final reward lands, the cooldown
// counts down, and once the clock has passed it the window shows fresh missions. The stock and the
// saved "event" agree throughout.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <vector>

#include "core/unix_time.h"
#include "engine/json.h"
#include "events/event_icon_manager.h"
#include "events/event_message_window.h"
#include "events/event_shop.h"
#include "events/event_system_manager.h"
#include "events/event_system_window.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "stock/stock.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// 15 January 2027, inside the shipped festival's and shop's dates.
constexpr std::int64_t kFestivalDay = 1'800'000'000;

class EventWindowInPlay : public PlaythroughTest {
 protected:
  EventWindowInPlay() {
    keepShots_ = true;
    serverArgs_ = {"--time", std::to_string(kFestivalDay)};
  }
  static void TakeWindows() {
    while (TakeReward() || TakeLevelUp()) RunSeconds(0.5);
  }
  static void TapWidget(eng::GameObject* go) {
    ASSERT_TRUE(go && go->activeInHierarchy()) << (go ? go->name() : "none");
    Tap(ScreenOfWidget(go));
    RunSeconds(0.3);
  }
  static void TapButton() {
    eng::GameObject* button = EventIconManager::instance()->eventButton;
    TapWidget(button);
    RunSeconds(0.6);  // the window grows to its size
  }
  static EventItem* Row(int i) {
    EventSystemWindow* w = EventSystemWindow::instance();
    return w && i < static_cast<int>(w->missionsItem.size()) ? w->missionsItem[static_cast<std::size_t>(i)].get() : nullptr;
  }
  // The rewards can level the player up or finish a quest: their windows are taken and the event
  // window opened again from the button.
  static void BackToTheEventWindow() {
    RunSeconds(1);
    TakeWindows();
    EventSystemWindow* w = EventSystemWindow::instance();
    if (!w->isShown()) TapButton();
  }
  // Gives everything mission I asks for.
  void Cover(int i) {
    for (const auto& [sid, count] : EventSystemManager::instance()->GetNeedMaterials(i))
      if (Held(sid) < count) Stock::instance()->Add(sid, count - Held(sid));
  }
};

TEST_F(EventWindowInPlay, TheShopAtLevelOneThenTheMissionsTheFinalRewardAndTheCooldown) {
  ASSERT_TRUE(StartGame());
  TakeWindows();
  RunSeconds(1.5);
  EventShopManager* shop = EventShopManager::instance();
  ASSERT_TRUE(shop && shop->IsActive()) << "the festival shop is open at level 1";
  eng::GameObject* button = EventIconManager::instance()->eventButton;
  ASSERT_TRUE(button && button->activeInHierarchy()) << "the shop shows on the event button";

  TapButton();
  EventMessageWindow* message = EventMessageWindow::instance();
  ASSERT_TRUE(message && message->isShown()) << "the first tap announces the shop";
  EXPECT_EQ(message->sid, "2999");
  Shot("event_shop_announcement");
  TapWidget(message->goButton);
  RunSeconds(0.6);
  EventShopWindow* window = EventShopWindow::instance();
  ASSERT_TRUE(window && window->isShown()) << "its go button opens the shop";
  Stock::instance()->Add(Stock::KINGCOINS, 20);
  RunFrames(1);
  const int coins = Held(Stock::KINGCOINS);
  EventShopItem* cheapest = nullptr;
  for (eng::GameObject* row : window->objectsToClear)
    if (auto* item = row ? row->GetComponent<EventShopItem>() : nullptr) cheapest = item;
  ASSERT_TRUE(cheapest);
  EXPECT_EQ(cheapest->itemSid, "2998") << "the cheapest comes last";
  Shot("event_shop");
  TapWidget(cheapest->button.get());
  EXPECT_EQ(Held(2998), 1);
  EXPECT_EQ(Held(Stock::KINGCOINS), coins - cheapest->itemCost);
  TapWidget(window->closeButton);
  EXPECT_FALSE(window->isShown());
  TapButton();
  EXPECT_TRUE(window->isShown()) << "the next tap opens the shop at once";
  TapWidget(window->closeButton);

  // Level 2: the festival takes the button.
  uc->userLevel = 2;
  RunSeconds(1.5);
  TakeWindows();
  EventSystemManager* events = EventSystemManager::instance();
  ASSERT_TRUE(events->isActiveEvent);
  Stock::instance()->Add(Stock::GEMS, 100);
  const int missions = static_cast<int>(events->missions.size());
  ASSERT_EQ(missions, 4);
  Cover(0);
  const int missing = events->GetNeedMaterials(0).front().first;
  Stock::instance()->Take(missing, 1);
  TapButton();
  EventSystemWindow* w = EventSystemWindow::instance();
  ASSERT_TRUE(w && w->isShown()) << "the button opens the event window";
  ASSERT_EQ(w->missionsItem.size(), 4u);
  EXPECT_FALSE(w->InCooldownView());
  Shot("event_window");

  int gems = Held(Stock::GEMS);
  EventMaterialItem* short0 = Row(0)->items.front();
  ASSERT_EQ(short0->sid, missing);
  TapWidget(short0->buyButton);
  EXPECT_EQ(Held(Stock::GEMS), gems - 5) << "one for 5 gems";
  ASSERT_TRUE(Row(0)->completeButton->activeSelf()) << "now every material is enough";
  TapWidget(Row(0)->completeButton);
  EXPECT_TRUE(events->isCompleteConcreteMission(0));
  BackToTheEventWindow();
  Cover(1);
  TapWidget(Row(1)->completeButton);
  EXPECT_TRUE(events->isCompleteConcreteMission(1));
  BackToTheEventWindow();
  gems = Held(Stock::GEMS);
  ASSERT_FALSE(events->IsEnoughToCompleteConcreteMission(2)) << "the skip shows for a mission still short";
  TapWidget(Row(2)->skipButton);
  EXPECT_TRUE(events->isCompleteConcreteMission(2));
  BackToTheEventWindow();
  EXPECT_EQ(Held(Stock::GEMS), gems - events->GetMissionSkipCost(2)) << "skipped for gems";
  Shot("event_window_three_done");

  const SidCounts finalReward = events->GetRewardForEvent();
  std::vector<int> before;
  for (const auto& [sid, count] : finalReward) before.push_back(Held(sid));
  Cover(3);
  std::vector<int> covered;
  for (const auto& [sid, count] : finalReward) covered.push_back(Held(sid));
  const SidCounts lastReward = events->GetRewardByIndex(3);
  TapWidget(Row(3)->completeButton);
  EXPECT_TRUE(events->isComplete) << "the last mission finishes the cycle";
  EXPECT_FALSE(w->isShown()) << "and closes the windows";
  for (std::size_t i = 0; i < finalReward.size(); ++i) {
    int expected = covered[i] + finalReward[i].second;
    for (const auto& [sid, count] : lastReward)
      if (sid == finalReward[i].first) expected += count;
    for (const auto& [sid, count] : events->GetNeedMaterials(3))
      if (sid == finalReward[i].first) expected -= count;
    EXPECT_EQ(Held(finalReward[i].first), expected) << "the final reward landed: " << finalReward[i].first;
  }
  RunSeconds(3);
  TakeWindows();

  TapButton();
  ASSERT_TRUE(w->isShown());
  EXPECT_TRUE(w->InCooldownView());
  const int left = w->leftTime;
  RunSeconds(2);
  EXPECT_LT(w->leftTime, left) << "the cooldown counts down";
  Shot("event_cooldown");
  json::value saved = SavedUser();
  EXPECT_EQ(saved.at("event").at("isComplete").to_number<int>(), 1);
  EXPECT_TRUE(saved.at("event").at("missionsRandomIndex").as_array().empty());
  EXPECT_EQ(saved.at("event").at("coldawnFinishTime").to_number<std::int64_t>(), events->coldawnFinishTime);
  EXPECT_EQ(StoredCount(saved, Stock::GEMS), Held(Stock::GEMS));
  TapWidget(w->closeButton);

  // The clock passes the cooldown: fresh missions.
  UnixTime::instance()->serverTime = events->coldawnFinishTime + 1;
  RunSeconds(1.5);
  EXPECT_FALSE(events->isComplete);
  TapButton();
  ASSERT_TRUE(w->isShown());
  EXPECT_FALSE(w->InCooldownView());
  EXPECT_EQ(w->missionsItem.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(events->isCompleteConcreteMission(i));
  Shot("event_fresh_missions");
  saved = SavedUser();
  EXPECT_EQ(saved.at("event").at("isComplete").to_number<int>(), 0);
  EXPECT_EQ(saved.at("event").at("missionsRandomIndex").as_array().size(), 4u);
  EXPECT_TRUE(saved.at("event").at("completedMissionsIndex").as_array().empty());
}

}  // namespace
}  // namespace sky::test
