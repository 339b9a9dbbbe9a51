// The material tower on the home island, through the pointer stream: bought from the shop and
// placed, its record pushed so the game server knows it, the hand over it.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "engine/json.h"
#include "input/replace.h"
#include "kick_buildings/mfloors.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/window_manager.h"
#include "units/notification_sample.h"

namespace sky::test {
namespace {

// Buys unit 2895 and follows it from the shop to the island, then checks it in three places: the
// live object, the server's read-back and the local save. The steps share one tower pointer and
// its id, so the purchase must succeed before anything else is checked.
class MFloorsInPlay : public PlaythroughTest {
 protected:
  MFloorsInPlay() { keepShots_ = true; }
  // Each poll takes a reward first and tries a level-up only when there was none; false means a
  // window was still open when the wait ran out.
  static bool NoWindowLeft() {
    WindowManager* wm = WindowManager::instance();
    return RunUntil([&] {
      if (!wm->openWindows.empty() && !TakeReward()) TakeLevelUp();
      return wm->openWindows.empty();
    }, 30);
  }
  // Looks at direct children only, so a sample nested deeper does not count.
  static bool HasHand(const Unit* u) {
    for (eng::GameObject* child : u->gameObject()->children())
      if (child->GetComponent<NotificationSample>()) return true;
    return false;
  }
};

TEST_F(MFloorsInPlay, TheTowerIsBoughtPlacedAndKnownToTheServer) {
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  Stock::instance()->Add(Stock::COINS, 500, false);  // the tower's price
  auto* tower = dynamic_cast<::sky::MFloors*>(BuyAndPlace("2895", {19, 11}));
  ASSERT_TRUE(tower);
  EXPECT_EQ(tower->unitLevel, 0);
  EXPECT_EQ(tower->maxLevel, 4);
  ASSERT_TRUE(NoWindowLeft());
  UserController* uc = UserController::instance();
  // Records are keyed by this placed unit's id, not by the shop's "2895".
  const std::string id = std::to_string(tower->replace()->id);
  ASSERT_TRUE(RunUntil([&] { return eng::json::path(uc->serverUserJsonFile(), {"worlds", "81", "units", id}); }, 30))
      << "the purchase pushed the tower's record; the read-back lists it";
  BringIntoView(tower);
  RunSeconds(1);
  EXPECT_TRUE(HasHand(tower)) << "the hand over an unfinished tower";
  Shot("mfloors_placed");

  const boost::json::value saved = SavedWorld();
  // The record points into saved, which must outlive it.
  const boost::json::value* record = eng::json::path(saved, {"81", "units", id});
  ASSERT_TRUE(record);
  EXPECT_EQ(eng::json::getInt(*record, "level"), 0);
}

}  // namespace
}  // namespace sky::test
