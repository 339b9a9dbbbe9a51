#pragma once
// Stand-in for the farm contest until the feature that owns it lands;
// that issue replaces this file.
#include <string>
#include <vector>

#include "engine/singleton.h"

namespace sky {

class FarmContestManager {
 public:
  static FarmContestManager* instance() { return &eng::Lazy<FarmContestManager>::Get(); }
  void Initialization() {}
  // Opens the contest's main window; this stand-in counts the requests.
  void OpenMainWindow() { ++mainWindowOpens; }
  int mainWindowOpens = 0;
  // The contest's three help pages: picture names and text keys (none until the contest loads).
  std::vector<std::string> helpPictures;
  std::vector<std::string> helpTexts;
};

}  // namespace sky
