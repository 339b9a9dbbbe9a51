#pragma once
// Stand-in for the stock offer of the timed offers until their feature lands; that issue completes
// it. It shows the notice that the stock is full of what a treasure island pays, with one OK.
#include <functional>

namespace sky {

class ActionsStock {
 public:
  static constexpr const char* kTitleKey = "flash:1382952379735";
  static constexpr const char* kMessageKey = "flash:1455716210064";
  static constexpr const char* kStorehouseSid = "161";  // the stock's picture
  // Freezes the camera, shows the notice and calls CALLBACK once when it closes.
  void CreateHoldWindow(std::function<void()> callback);
};

}  // namespace sky
