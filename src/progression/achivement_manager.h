#pragma once
// Stand-in for the achievements until the feature that owns it lands;
// that issue replaces this file.
#include <boost/json/fwd.hpp>

#include <optional>

#include "engine/singleton.h"

namespace sky {

class AchivementManager {
 public:
  static AchivementManager* instance() { return &eng::Lazy<AchivementManager>::Get(); }
  // GAMEDATA is the configuration's "ach", LOADDATA the saved "achivements"; either may be null.
  void LoadAchivements(const boost::json::value* /*gameData*/, const boost::json::value* /*loadData*/) {}
  // Nothing held: the saved achievements are kept as they are.
  std::optional<boost::json::value> achivementsSaveData() const;
  // Counts COUNT for the achievements whose first mission targets SID; nothing counts yet.
  void CheckAction(const char* /*controller*/, const char* /*event*/, int /*sid*/, int /*count*/) {}
};

}  // namespace sky
