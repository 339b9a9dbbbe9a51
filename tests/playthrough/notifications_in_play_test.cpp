// The local notifications of a real session: on the home island, through the pointer stream, the
// player sows the fields and feeds a hen, travels to the valley and back, and the game goes to the
// background: the notification stand-in holds the reminders and the harvest and animal
// notifications at the latest finish times. With the fields switched off, the next pause leaves
// the harvest out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/locale.h"
#include "core/unix_time.h"
#include "engine/platform/notifications.h"
#include "engine/platform/platform.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "engine/time.h"
#include "farming/animal.h"
#include "farming/field_tile.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "periphery/notification_push_manager.h"
#include "periphery/push_manager.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "shop/construct_confirm.h"
#include "shop/construct_window.h"
#include "shop/shop_window.h"
#include "stock/stock.h"
#include "trade/port.h"
#include "ui/hold_window.h"
#include "ui/window_manager.h"
#include "input/replace.h"
#include "world/travel_window.h"

namespace sky::test {
namespace {

class NotificationsInPlay : public PlaythroughTest {
 protected:
  NotificationsInPlay() { keepShots_ = true; }
  // "body @ seconds" of each scheduled notification, in id order.
  static std::vector<std::string> Scheduled() {
    std::vector<std::string> out;
    for (const auto& n : eng::Platform::LocalNotifications()->Scheduled())
      out.push_back(n.body + " @ " + std::to_string(std::llround(n.delaySeconds)));
    return out;
  }
  static std::string Expect(const char* key, std::int64_t seconds) {
    return Locale::e_(key) + " @ " + std::to_string(seconds);
  }
  static void Pause(bool paused) {
    eng::Application::SetPaused(paused);
    RunFrames(1);
  }
};

TEST_F(NotificationsInPlay, APauseAnnouncesTheLatestHarvestAndAnimals) {
  ASSERT_TRUE(StartGame());
  ASSERT_TRUE(NotificationPushManager::instance()) << "the loader made the planner";

  // ---- The dock, which the travel needs, bought and built ----
  ASSERT_TRUE(BuildDock());

  // ---- Sow every free field ----
  std::vector<FieldTile*> fields;
  for (FieldTile* f : All<FieldTile>())
    if (f->replace()->blockState == IReplace::BlockState::FREE) fields.push_back(f);
  ASSERT_GE(fields.size(), 2u);
  BringIntoView(fields[0]);
  Tap(ScreenOfUnit(fields[0]));
  RunSeconds(1);
  auto* window = dynamic_cast<ProductFieldWindow*>(WindowManager::instance()->GetWindow("ProductFieldWindow"));
  ASSERT_TRUE(window && window->gameObject()->activeSelf());
  ASSERT_FALSE(window->prodItems.empty());
  DragSeedOver(window->prodItems.front().get(), fields);
  int harvestAt = 0;
  for (FieldTile* f : fields) {
    ASSERT_TRUE(f->growing());
    harvestAt = std::max(harvestAt, f->crafted);
  }
  RunSeconds(1);
  TakeReward();

  // ---- Feed a hen ----
  Animal* hen = nullptr;
  for (Animal* a : All<Animal>())
    if (a->sid == "301" && a->replace()->blockState == IReplace::BlockState::FREE) hen = a;
  ASSERT_TRUE(hen);
  ASSERT_TRUE(RaiseAndDragHand(hen)) << "the feeding hand shows";
  ASSERT_TRUE(hen->producing());
  const int henAt = hen->crafted;
  RunSeconds(1);
  TakeReward();
  TakeLevelUp();

  // ---- The valley and home again: the home island's times are the ones that count ----
  // The valley opens from level 2, which the main play-through reaches by its harvests and boxes.
  uc->userLevel = std::max(uc->userLevel, 2);
  ASSERT_TRUE(TravelTo("112", nullptr)) << "stuck in " << eng::SceneManager::ActiveSceneName();
  ASSERT_TRUE(TravelTo("81", "HomeButton")) << "stuck in " << eng::SceneManager::ActiveSceneName();
  ASSERT_EQ(UnitPushManager::instance()->timeCrafted.GetTime("HarvestComplete"), harvestAt);
  ASSERT_EQ(UnitPushManager::instance()->timeCrafted.GetTime("AllAnimalsCompleteProduct"), henAt);

  // ---- The game goes to the background ----
  const std::int64_t now = UnixTime::instance()->GetNowTime();
  ASSERT_GT(harvestAt, now) << "the fields still grow";
  Pause(true);
  std::vector<std::string> planned = Scheduled();
  const std::vector<std::string> reminders = {Expect("flash:1455530768959", 21600),
                                              Expect("flash:1455530799670", 86400),
                                              Expect("flash:1455531057407", 259200)};
  std::vector<std::string> expected = reminders;
  expected.push_back(Expect("flash:1455530173483", harvestAt - now));
  if (henAt > now) expected.push_back(Expect("flash:1455530703398", henAt - now));
  EXPECT_EQ(planned, expected);
  for (const auto& n : eng::Platform::LocalNotifications()->Scheduled())
    EXPECT_EQ(n.title, Locale::e_("flash:1455547306133"));
  Pause(false);
  EXPECT_TRUE(Scheduled().empty()) << "back in the game, the notifications are cancelled";

  // ---- The fields switched off: the next pause leaves the harvest out ----
  eng::Prefs::SetInt(PushStateBridgeModel::kFieldsKey, 0);
  PushStateBridgeModel::instance()->UpdatePushesList();
  const std::int64_t later = UnixTime::instance()->GetNowTime();
  Pause(true);
  expected = reminders;
  if (henAt > later) expected.push_back(Expect("flash:1455530703398", henAt - later));
  EXPECT_EQ(Scheduled(), expected);
  Pause(false);
}

}  // namespace
}  // namespace sky::test
