#pragma once
// Stand-in for the sliding finger tip until the tutorial lands; that issue completes this class. It
// remembers how it was set up and whether it runs; UnHandle removes it.
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class FingerSlideTipController : public eng::Component {
  SKY_COMPONENT(FingerSlideTipController)
 public:
  eng::Handle<eng::GameObject> target;
  eng::Handle<eng::GameObject> finger;
  eng::Vec3 from{}, to{}, scaleFrom{1, 1, 1}, scaleTo{1, 1, 1};
  eng::Vec3 localPosition{};
  bool handled = false;

  void Initialization(eng::GameObject* onObject, eng::GameObject* fingerTemplate, eng::Vec3 fromPos, eng::Vec3 toPos,
                      eng::Vec3 fromScale, eng::Vec3 toScale) {
    target = onObject;
    finger = fingerTemplate;
    from = fromPos;
    to = toPos;
    scaleFrom = fromScale;
    scaleTo = toScale;
  }
  void Handle(const std::string& = "") { handled = true; }
  void UnHandle() {
    handled = false;
    eng::Destroy(this);
  }
};

}  // namespace sky
