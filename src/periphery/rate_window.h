#pragma once
// Stand-in for the rating prompt until the feature that owns it lands; that issue completes this
// class. A quest's help asks for it.
#include "engine/singleton.h"

namespace sky {

class RateWindow {
 public:
  static RateWindow* instance() { return &eng::Lazy<RateWindow>::Get(); }
  // Prepares the prompt; this stand-in counts the showings.
  void Initialization(bool needParticles, bool needCheckBox) {
    ++shown;
    particles = needParticles;
    checkBox = needCheckBox;
  }
  int shown = 0;
  bool particles = false;
  bool checkBox = false;
};

}  // namespace sky
