#pragma once
// Stand-in for the placement component until the placement lands; its issue replaces this file.
// It holds what the player state reads and writes of a unit's placement, and what the click
// routing hands it: the press and the release (a short press that stays a tap clicks the unit).
#include "core/app.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/time.h"
#include "input/raycast_to_unit.h"
#include "units/unit.h"

namespace sky {

class Replace : public IReplace {
 public:
  int id = 0;                 // placement id, unique among the island's units
  eng::Vec2 positionInGrid;   // grid column (x) and row (y)
  int rotation = 1;           // 1 or -1
  bool fromShop = false;      // being placed from the shop, not bought yet
  bool tiles = false;         // a tile painted in a line
  bool isStatic = false;
  int priceWhat = 0;
  int priceCount = 0;
  BlockState blockState = BlockState::FREE;

  BlockState GetBlockState() const override { return blockState; }
  int GetPlacementId() const override { return id; }

  // Raised with true when a unit is caught to be moved, false when the finger lets it go.
  static eng::Event<bool>& OnReplace() {
    static eng::Event<bool> e;
    static bool hooked = false;
    if (!hooked) {
      hooked = true;
      eng::Engine::RegisterStaticReset([] { e.Clear(); });
    }
    return e;
  }

  // The press and the release the click routing hands over.
  void MouseDown() { pressTime_ = eng::Time::time(); }
  void MouseUp() {
    const bool tap = pressTime_ >= 0 && eng::Time::time() - pressTime_ <= 0.2 && RaycastToUnit::instance() &&
                     RaycastToUnit::instance()->canEnter;
    pressTime_ = -1;
    if (!tap) return;
    Unit* unit = GetComponent<Unit>();
    if (!unit) unit = GetComponentInParent<Unit>();
    if (unit) unit->Clicked();
  }
  // Ends the placement of a unit not yet committed (refused when it came from the shop).
  void DeniedConfirmReplace(bool /*isDenied*/) {}
  // Lifts a new unit for placing as if bought (confirm bar attached).
  void PrepareForConstruction(bool /*fromShop*/) { fromShop = true; }

 private:
  double pressTime_ = -1;
};

}  // namespace sky
