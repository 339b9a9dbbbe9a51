#pragma once
// Stand-in for the powder barrel until the mini-games land; that issue replaces this file.
// It holds what the drag hand and the click routing ask of it.
#include "units/unit.h"

namespace sky {

class Fireworks : public Unit {
 public:
  int blowUps = 0;
  int targetsHidden = 0;
  // Starts the timed routine "BlowUp" (the fuse was lit).
  virtual void BlowUp() { ++blowUps; }
  virtual void HideTargets() { ++targetsHidden; }
};

}  // namespace sky
