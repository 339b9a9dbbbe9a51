#pragma once
// Stand-in for the tapping finger tip until the tutorial's tips land; that issue completes this
// class. Initialize puts a finger made from the template on the object at a local position and
// keeps it as `tip`; UnHandle removes the finger and the controller.
#include <string>

#include "core/templates_manager.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class FingerClickTipController : public eng::Component {
  SKY_COMPONENT(FingerClickTipController)
 public:
  eng::Handle<eng::GameObject> tip;
  // The pause between two taps of the finger.
  float HandDelay = 0.5f;

  void Initialize(eng::GameObject* obj, const std::string& finger, eng::Vec3 localPos) {
    if (!obj || finger.empty()) return;
    if (eng::GameObject* made = TemplatesManager::Create(finger, obj)) {
      made->setLocalPosition(localPos);
      tip = made;
    }
  }
  void Handle() {}
  void UnHandle() {
    if (eng::GameObject* t = tip.get()) eng::Destroy(t);
    tip = {};
    eng::Destroy(this);
  }
};

}  // namespace sky
