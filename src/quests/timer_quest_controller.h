#pragma once
// Stand-in for the clocks of timer and target quests until the timed quests land; that issue
// completes this class. It tells the timed kinds apart; no timed quest is valid yet, so none opens.
#include <string>

namespace sky {

class TimerQuestController {
 public:
  // Whether the configured quest is a timer or a target quest (false when it is not configured).
  bool IsSpecial(const std::string& qId) const;
  // Whether the quest's time window holds the server's now.
  bool IsQuestValid(const std::string& /*qId*/) const { return false; }
  // Opens a timed quest inside its window.
  void OpenQuest(const std::string& /*qId*/) {}
  // Ends the controller's subscriptions with the engine that owns it.
  void OnDestroy() {}
};

}  // namespace sky
