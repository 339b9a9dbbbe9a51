#pragma once
// Stand-in for the help's camera moves until the help lands; that issue completes this class.
#include <string>

#include "engine/log.h"

namespace sky {

class Helper {
 public:
  // Moves the camera to zone SID of the current island.
  static void ZoneHelp(const std::string& sid) { eng::log::info("Helper.ZoneHelp " + sid); }
};

}  // namespace sky
