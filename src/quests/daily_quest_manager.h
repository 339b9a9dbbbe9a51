#pragma once
// Stand-in for the daily quests until the feature that owns it lands;
// that issue replaces this file.
#include <cstddef>
#include <string>
#include <deque>

#include "engine/singleton.h"

namespace eng {
class GameObject;
}

namespace sky {

class DailyQuestManager {
 public:
  static DailyQuestManager* instance() { return &eng::Lazy<DailyQuestManager>::Get(); }
  void LoadQuests() { ++loads; }
  int loads = 0;
  // The daily quests keep their own keys ("dailyQuests", "dailyQuestStage"); nothing to store yet.
  void SaveDailyQuestsData() {}

  // The stage of the daily quests; none runs before they land.
  int stage = 0;
  // Whether the hero 162 brings the daily quests' sender onto its island.
  bool NeedInstantiateFurry() const { return stage > 0; }
  // Places the sender beside PARENT (the hero); counted until the sender exists.
  void CreateSender(eng::GameObject* /*parent*/) { ++sendersCreated; }
  int sendersCreated = 0;

  // One action report as the feed hands it on, before any quest sees it. No stage runs yet, so the
  // latest reports are only kept.
  struct Report {
    std::string controller, event, fId;
    int count = 0;
  };
  static constexpr std::size_t kReportsKept = 64;
  void CheckAction(const std::string& controller, const std::string& event, const std::string& fId, int count) {
    if (reports.size() >= kReportsKept) reports.pop_front();
    reports.push_back({controller, event, fId, count});
  }
  std::deque<Report> reports;
};

}  // namespace sky
