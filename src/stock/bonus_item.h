#pragma once
// The bonus bubble over a unit: a reward ready to take. A tap runs the unit's collect, puts the
// reward into the stock, drops its reward icons and removes the bubble, so it pays once.
#include <map>

#include "ui/cloud.h"

namespace sky {

class BonusItem : public Cloud {
  SKY_COMPONENT(BonusItem)
 public:
  std::map<int, int> sidAndCount;

  void OnFirstFrame() override;
  void MouseUp() override;
  void GuestMouseUp() override;
  // The reward taken by a building's collect: no unit collect, no puff.
  void MakeBonus();

 private:
  void Pay();
  bool paid_ = false;
};

}  // namespace sky
