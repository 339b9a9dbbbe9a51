#pragma once
// Stand-in for the shop's material row until the shop's windows land; that issue completes this
// class. A row: the item's picture and its count label, green when the player holds enough.
#include <string>

#include "engine/math.h"

namespace eng {
class GameObject;
}

namespace sky {

class ConstructionItem {
 public:
  // A new row under PARENT at local POSITION.
  static eng::GameObject* Create(eng::GameObject* parent, int id, const std::string& label, bool isEnough,
                                 eng::Vec3 position);
};

}  // namespace sky
