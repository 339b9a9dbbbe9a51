#pragma once
// PutAnDrag: puts a unit under the finger and starts placing it at once, as if it had been bought;
// confirming takes one of that item from the stock.
#include <string>

#include "engine/math.h"

namespace eng {
class GameObject;
}

namespace sky {

class PutAnDrag {
 public:
  static PutAnDrag& Instance();
  // The new unit, or null when the pointer is over no world or the unit cannot be made.
  eng::GameObject* PutThenDrag(const std::string& unitSid);
  // The same at a world point (on the plane of the world layer).
  eng::GameObject* PutAt(const std::string& unitSid, eng::Vec3 point);
};

}  // namespace sky
