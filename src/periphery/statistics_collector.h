#pragma once
// Stand-in for the statistics collector until the feature that owns it lands; that issue replaces
// this file.
#include <string>
#include <vector>

#include "engine/singleton.h"

namespace sky {

enum class StatisticType { Total = 0, Action = 1, Object = 2, FB = 3, Session = 4, Crafts = 5, Video = 6 };

class StatisticsCollector {
 public:
  static StatisticsCollector* instance() { return &eng::Lazy<StatisticsCollector>::Get(); }
  // The platform name the statistics and the profile report.
  static const char* GetPlatform() { return "Android"; }
  // Adds VALUE at PATH of today's log; nothing is written yet, the entries are only kept.
  void AddToStat(StatisticType type, int value, const std::vector<std::string>& path, int /*count*/,
                 bool /*needMerge*/) {
    entries.push_back({type, value, path});
  }
  struct Entry {
    StatisticType type;
    int value;
    std::vector<std::string> path;
  };
  std::vector<Entry> entries;
};

}  // namespace sky
