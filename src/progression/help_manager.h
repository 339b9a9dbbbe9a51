#pragma once
// Stand-in for the missing-item help until the feature that owns it lands;
// that issue replaces this file.
#include "engine/object.h"
#include "engine/singleton.h"
#include "tutorial/finger_slide_tip_controller.h"

namespace sky {

class HelpManager {
 public:
  static HelpManager* Instance() { return &eng::Lazy<HelpManager>::Get(); }
  void Initialize() { initialized = true; }
  bool initialized = false;
  // The one finger tip that shows how to drag a unit out of the stock window.
  eng::Handle<FingerSlideTipController> fingerSlideTip;
};

}  // namespace sky
