#pragma once
// Stand-in for the build shop until its subsystem lands; that issue completes this class. It holds
// what the shop's tabs hand it.
#include <string>

#include "ui/window.h"

namespace sky {

class ShopWindow : public Window {
  SKY_COMPONENT(ShopWindow)

 public:
  std::string activeGroupIds;  // the shop's group dictionary in view ("buildings", "decor" ...)
  int activeGroup = -1;
  int decorCategoriesShown = 0;

  void setActiveGroupIds(const std::string& dict) { activeGroupIds = dict; }
  void ShowDecorCategories() { ++decorCategoriesShown; }
  void SetGroupActive(int group) { activeGroup = group; }
};

}  // namespace sky
