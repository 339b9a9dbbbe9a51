#pragma once
// Stand-in for the collections window until the progression lands; that issue completes this
// class. The registry hands it out; activating its object shows it.
#include "ui/window.h"

namespace sky {

class CollectionWindow : public Window {
  SKY_COMPONENT(CollectionWindow)
};

}  // namespace sky
