#pragma once
// Stand-in for the item help until the help lands; that issue completes this class. It remembers
// the items it was asked to lead the player to.
#include <string>
#include <vector>

#include "engine/singleton.h"

namespace sky {

class Helper {
 public:
  static Helper* Instance() { return &eng::Lazy<Helper>::Get(); }
  // Leads the player to where item SID comes from.
  static void ItemDoubleHelp(const std::string& sid) { Instance()->itemHelps.push_back(sid); }
  // Moves the camera to zone SID of the current island.
  static void ZoneHelp(const std::string& sid) { Instance()->zoneHelps.push_back(sid); }
  std::vector<std::string> itemHelps;
  std::vector<std::string> zoneHelps;
};

}  // namespace sky
