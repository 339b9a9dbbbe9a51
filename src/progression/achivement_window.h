#pragma once
// Stand-in for the achievements window until the progression lands; that issue completes this
// class. The registry hands it out; activating its object shows it.
#include "ui/window.h"

namespace sky {

class AchivementWindow : public Window {
  SKY_COMPONENT(AchivementWindow)
};

}  // namespace sky
