#pragma once
// Stand-in for the storehouses until the units land; their issue replaces this file. It holds what
// the stock reads of an energy storehouse.
#include "units/unit.h"

namespace sky {

class Storehouse : public Unit {
 public:
  int fantasyInStorehouse = 0;  // the energy it holds
  // The storehouse's tap; nothing to open yet.
  virtual void Clicked() {}
};

}  // namespace sky
