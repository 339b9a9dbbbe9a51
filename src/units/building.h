#pragma once
// Stand-in for the buildings until the units land; their issue replaces this file. Its collect
// does only what a building without product bubbles does: it takes its bonus bubble.
#include "units/unit.h"

namespace sky {

class Building : public Unit {
 public:
  void Collect(bool isConstruct) override;
};

}  // namespace sky
