// The island scene with the HUD, drawn at 720 x 1280 and compared with the stored picture.
#include <gtest/gtest.h>

#include "support/golden.h"

#include <cstdlib>
#include <filesystem>

#include "engine/ui/frame.h"
#include "events/event_icon_manager.h"
#include "hud_fixture.h"
#include "offers/sales_manager.h"
#include "quests/quest_manager.h"
#include "stock/stock.h"
#include "ui/reward_button.h"
#include "ui/top_panel.h"

namespace sky::test {
namespace {

class HudScreenshot : public HudTest {};

TEST_F(HudScreenshot, MatchesTheStoredPicture) {
  config = R"({"quests": {"1": {"type": "0", "character": "1", "dream": ["81"]},
                          "2": {"type": "0", "character": "4", "dream": ["81"]}},
               "sales": {"7": {"order": "1", "duration": "24"}}})";
  buildScene = [] {
    QuestManager::instance()->openQuests.Set("1", QuestItemData());
    QuestManager::instance()->openQuests.Set("2", QuestItemData());
  };
  coins = 1250;
  gems = 40;
  energy = 35;
  experience = 75;
  LoadIsland();
  // A sale started an hour ago: its icon counts its day down.
  SalesManager::instance()->offers = Offers({{"7", "sales"}}, serverTime - 3600);
  top->UpdateSalesScroll(SalesManager::instance()->offers);
  top->CheckAchLabel(2);
  top->rewardButton->AddRequest(0, true, "RewardIco", [] {}, {}, true, true, "12:00");
  // A timed event with five hours left, something of it ready to do.
  EventIconManager* event = EventIconManager::instance();
  event->Initialization(serverTime + 5 * 3600, [] { return true; }, {});
  event->OnIcon();
  event->SetMark(true);
  RunSeconds(1.5);
  sky::test::ExpectFrameMatchesGolden("hud_island", 720, 1280);
}

}  // namespace
}  // namespace sky::test
