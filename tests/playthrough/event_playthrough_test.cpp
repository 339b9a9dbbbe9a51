// The seasonal event as a player meets it, the local server's clock inside its dates: a new player
// of level 1 sees nothing of it; within a second of reaching level 2 the HUD's event button shows
// the event's icon and its countdown, fields sown and harvested through the pointer stream drop the
// event's materials into the stock, the button's mark lights once a mission is covered, and a
// restart keeps the options and the drops.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <vector>

#include "engine/json.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "events/event_icon_manager.h"
#include "events/event_system_manager.h"
#include "farming/field_tile.h"
#include "farming/plant_item.h"
#include "farming/product_field_window.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/reward_button.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {
namespace json = boost::json;

// 15 January 2027, inside the shipped event's dates.
constexpr std::int64_t kEventDay = 1'800'000'000;

class EventPlaythrough : public PlaythroughTest {
 protected:
  EventPlaythrough() {
    keepShots_ = true;
    serverArgs_ = {"--time", std::to_string(kEventDay)};
  }
  static eng::GameObject* Button() { return EventIconManager::instance()->eventButton; }
  static std::vector<int> Options() {
    std::vector<int> out;
    for (const EventRequestData* m : EventSystemManager::instance()->missions) out.push_back(m->currentMissionReq.value_or(-1));
    return out;
  }
  static std::vector<FieldTile*> FreeFields() {
    std::vector<FieldTile*> fields;
    for (FieldTile* f : All<FieldTile>())
      if (f->replace()->blockState == IReplace::BlockState::FREE) fields.push_back(f);
    std::sort(fields.begin(), fields.end(), [](FieldTile* a, FieldTile* b) { return a->replace()->id < b->replace()->id; });
    return fields;
  }
  static void TakeWindows() {
    while (TakeReward() || TakeLevelUp()) RunSeconds(0.5);
  }
};

TEST_F(EventPlaythrough, ALevelTwoPlayerHarvestsEventMaterialsAndTheButtonShowsTheEvent) {
  ASSERT_TRUE(StartGame());
  EventSystemManager* events = EventSystemManager::instance();
  EXPECT_FALSE(events->isActiveEvent) << "a new player is below the event's level";
  TakeWindows();
  uc->userLevel = 2;
  RunSeconds(1.2);
  ASSERT_TRUE(events->isActiveEvent) << "level 2 on the home island, inside the dates";
  eng::GameObject* button = Button();
  ASSERT_TRUE(button && button->activeInHierarchy()) << "the event button shows within a second of the level";
  ASSERT_TRUE(RestartGame());
  RunSeconds(2);
  TakeWindows();
  events = EventSystemManager::instance();
  ASSERT_TRUE(events->isActiveEvent) << "and from the start of the next session";
  button = Button();
  ASSERT_TRUE(button && button->activeInHierarchy());
  const RewardButton* rb = button->GetComponent<RewardButton>();
  EXPECT_EQ(rb->icon->spriteName(), "EventLanternIco");
  const std::string days = std::to_string((2114380800 - kEventDay) / 86400);
  EXPECT_EQ(rb->timerLabel->text().rfind(days, 0), 0u) << rb->timerLabel->text();
  eng::GameObject* mark = button->Find("ico");
  ASSERT_TRUE(mark);
  EXPECT_FALSE(mark->activeSelf()) << "no mission is covered yet";
  Shot("event_button");

  // The first mission's material is made to drop from every field: the first material of the
  // fields' table at once, the second after the first missed.
  const int wanted = events->GetNeedMaterials(0).front().first;
  ASSERT_TRUE(wanted == 2811 || wanted == 2812) << wanted;
  int calls = 0;
  events->random = [&calls, wanted](int lo, int hi) { return wanted == 2811 || calls++ % 2 == 1 ? lo : hi; };
  const int before = Held(wanted);

  std::vector<FieldTile*> fields = FreeFields();
  ASSERT_GE(fields.size(), 3u);
  for (int round = 0; round < 2 && Held(wanted) < before + 3; ++round) {
    ASSERT_TRUE(BringIntoView(fields[0]));
    Tap(ScreenOfUnit(fields[0]));
    RunSeconds(1);
    auto* planting = WindowManager::instance()->GetTyped<ProductFieldWindow>("ProductFieldWindow");
    ASSERT_TRUE(planting && planting->gameObject()->activeSelf()) << "the planting window opens";
    DragSeedOver(planting->prodItems.front().get(), fields);
    RunSeconds(1);
    TakeWindows();
    RunSeconds(61);
    ASSERT_TRUE(BringIntoView(fields[0]));
    ASSERT_TRUE(HarvestWithHand(fields)) << "the gathering hand shows";
    RunSeconds(2);
    TakeWindows();
  }
  EXPECT_GE(Held(wanted), before + 3) << "the harvest dropped the event's materials";
  EXPECT_TRUE(events->IsEnoughToCompleteSomeMission());
  EXPECT_TRUE(mark->activeSelf()) << "a covered mission lights the mark";
  Shot("event_drops");

  const std::vector<int> options = Options();
  const int lanterns = Held(2811), candles = Held(2812);
  ASSERT_TRUE(RestartGame());
  RunSeconds(2);
  EXPECT_EQ(Options(), options) << "the options outlive the restart";
  EXPECT_EQ(Held(2811), lanterns);
  EXPECT_EQ(Held(2812), candles);
  const json::value saved = SavedUser();
  json::array expected;
  for (int o : options) expected.push_back(o);
  EXPECT_EQ(eng::json::serialize(saved.at("event").at("missionsRandomIndex")), eng::json::serialize(expected));
  EXPECT_EQ(StoredCount(saved, wanted), Held(wanted));
  TakeWindows();
  EXPECT_TRUE(Button()->GetComponent<RewardButton>()->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace sky::test
