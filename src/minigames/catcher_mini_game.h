#pragma once
// Stand-in for the catcher mini-game until the feature that owns it lands; that issue completes
// this class. A quest's help asks it for the game's shop.
#include "engine/singleton.h"

namespace sky {

class CatcherMiniGame {
 public:
  static CatcherMiniGame* instance() { return &eng::Lazy<CatcherMiniGame>::Get(); }
  // Opens the special-currency shop of the game; this stand-in counts the requests.
  static void OpenShopWindow() { ++instance()->shopOpens; }
  int shopOpens = 0;
};

}  // namespace sky
