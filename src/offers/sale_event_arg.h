#pragma once
// What the top panel tells about an offer icon it has just added.
#include <string>

namespace eng {
class GameObject;
}

namespace sky {

struct SaleEventArg {
  std::string sid;  // the offer id
  eng::GameObject* Item = nullptr;  // the new icon
};

}  // namespace sky
