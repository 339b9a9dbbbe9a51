#pragma once
// Stand-in for the offer-set window until the offers land; that issue completes this class.
#include "ui/window.h"

namespace sky {

class SalesSetsWindow : public Window {
  SKY_COMPONENT(SalesSetsWindow)
};

}  // namespace sky
