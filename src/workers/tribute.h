#pragma once
// Stand-ins for the payout buildings until the timed buildings land; that issue replaces this
// file. They hold what the extended speed-up window and the construction window read of them.
#include <string>

#include "units/unit.h"

namespace sky {

class Tribute : public Unit {};

// A tribute house that pays only until its event ends.
class TimerTribute : public Tribute {
 public:
  // The event's end in Unix seconds: the entry's "tendAndroid" (0 without one).
  int GetEndTime() const;
};

class WalkenTribute : public Unit {
 public:
  // The treasure id of the current level; empty when the configuration has none.
  std::string GetTreasureByCurrentLevel() const { return treasure; }
  void OpenConstructWindow() { ++constructWindowOpened; }
  std::string treasure;
  int constructWindowOpened = 0;
};

}  // namespace sky
