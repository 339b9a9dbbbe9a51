#pragma once
// FingerClickTipController: a tapping finger at a local position on a scene object, shown at once
// with the kind its template sets, until UnHandle removes it and the controller.
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "tutorial/tip_controller.h"

namespace sky {

class Tip;

class FingerClickTipController : public TipController {
  SKY_COMPONENT(FingerClickTipController)
 public:
  eng::Handle<Tip> tip;

  void Initialize(eng::GameObject* obj, const std::string& finger, eng::Vec3 localPos);
  // The finger (when it is still there) and the controller go.
  void UnHandle() override;
};

}  // namespace sky
