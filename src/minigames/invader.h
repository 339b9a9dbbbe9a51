#pragma once
// Stand-in for the invader until the mini-games land; that issue replaces this file.
#include "units/unit.h"

namespace sky {

class Invader : public Unit {
 public:
  // The hand reached the invader: it checks and takes its feed.
  virtual void Complete() {}
  // Pressed with too little feed.
  virtual void NotEnough() {}
};

}  // namespace sky
