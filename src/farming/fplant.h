#pragma once
// Stand-in for the fed plant until the farming lands; that issue replaces this file.
#include "engine/object.h"

namespace sky {

class Fplant : public eng::Component {
 public:
  int feedSid = 0;  // the item the plant is fed with
};

}  // namespace sky
