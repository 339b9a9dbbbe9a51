#pragma once
// Stand-in for the window of gifts between friends until the gifts feature lands; its issue
// completes this class. The friend cells report their taps here.
#include <algorithm>
#include <string>
#include <vector>

#include "ui/window.h"

namespace sky {

class GiftWindow : public Window {
  SKY_COMPONENT(GiftWindow)

 public:
  // The friends chosen to receive the gift, by user id.
  std::vector<std::string> chosen;

  // A tapped cell: its friend joins the chosen ones, or leaves them when already chosen.
  void AddRemoveFriend(const std::string& userId) {
    auto it = std::find(chosen.begin(), chosen.end(), userId);
    if (it == chosen.end())
      chosen.push_back(userId);
    else
      chosen.erase(it);
  }
};

}  // namespace sky
