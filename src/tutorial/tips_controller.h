#pragma once
// Stand-in for the tips until the feature that owns it lands;
// that issue replaces this file.
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class TipsController : public eng::Component {
  SKY_COMPONENT(TipsController)

 public:
  void Initialize() { initialized = true; }
  bool initialized = false;
  // The finger the tips slide over the screen.
  eng::Handle<eng::GameObject> finger;
};

}  // namespace sky
