#pragma once
// Stand-in for the one-time construction unit until its kind lands; that issue completes this
// class. It counts the rewards collected from it.
#include "units/unit.h"

namespace sky {

class Single : public Unit {
 public:
  // Collects the reward bubble of the unit.
  void GetReward() { ++rewardsTaken; }
  int rewardsTaken = 0;
};

}  // namespace sky
