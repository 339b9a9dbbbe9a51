#pragma once
// Stand-in for the tap game's sender until the feature that owns it lands; that issue completes
// this class. The hero 162 asks it whether to bring the sender along.
#include <limits>

#include "engine/singleton.h"
#include "save/user_controller.h"

namespace eng {
class GameObject;
}

namespace sky {

class ClickerSpawner {
 public:
  static ClickerSpawner* instance() { return &eng::Lazy<ClickerSpawner>::Get(); }
  // The player's level from which the sender comes; out of reach until the tap game lands.
  int levelFromSpawn = std::numeric_limits<int>::max();
  bool NeedInstantiateClicker() const {
    const UserController* uc = UserController::instance();
    return uc && uc->userLevel >= levelFromSpawn;
  }
  // Places the sender beside PARENT (the hero); counted until the sender exists.
  void CreateClickerSender(eng::GameObject* /*parent*/) { ++sendersCreated; }
  int sendersCreated = 0;
};

}  // namespace sky
