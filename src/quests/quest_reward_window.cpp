#include "quests/quest_reward_window.h"

#include "stock/stock.h"

namespace sky {

eng::Routine QuestRewardWindow::waitToClosePrewiousRewardWindow(std::string /*qId*/, std::map<int, int> bonuses,
                                                                bool /*dailycs*/) {
  if (Stock* stock = Stock::instance()) stock->RecieveReward(bonuses);
  co_return;
}

}  // namespace sky
