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
  std::vector<std::string> itemHelps;
};

}  // namespace sky
