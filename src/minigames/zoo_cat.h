#pragma once
// Stand-in for the zoo's cat until the mini-games land; that issue replaces this file.
#include "units/unit.h"

namespace sky {

class ZooCat : public Unit {
 public:
  bool IsZooCat() const override { return true; }
  // The hand reached the cat: it checks and takes its feed.
  virtual void Complete() {}
  // Pressed with too little feed.
  virtual void NotEnough() {}
};

}  // namespace sky
