#pragma once
// FingerSlideTipController: a sliding finger on a unit (or a widget). On an animal it shows only
// while the collect hand is out for the hen's feed (item 135), unless it was set up with scales.
// The help's shared slot (HelpManager::fingerSlideTip) holds one; whoever ends the hint unhandles it.
#include <string>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "progression/helper.h"
#include "tutorial/tip_controller.h"

namespace sky {

class Tip;

class FingerSlideTipController : public TipController {
  SKY_COMPONENT(FingerSlideTipController)
 public:
  static constexpr const char* kFeedSid = "135";

  eng::Handle<eng::GameObject> unit;
  std::string fingerTemplate;
  eng::Handle<eng::GameObject> finger;  // the finger put when the collect hand came
  eng::Vec3 from{}, to{};

  // The finger last put (callers may move it).
  Tip* tip() const { return tip_.get(); }

  void Initialize(eng::GameObject* onUnit, const std::string& fingerTip, eng::Vec3 fromPos, eng::Vec3 toPos);
  void Initialize(eng::GameObject* onUnit, const std::string& fingerTip, eng::Vec3 fromPos, eng::Vec3 toPos,
                  eng::Vec3 scaleFrom, eng::Vec3 scaleTo);
  void Handle(eng::Object* param = nullptr, const std::string& sid = "") override;
  void UnHandle() override;
  void OnDestroy() override;

  // An Animal on the object or one of its children.
  static bool HasAnimal(const eng::GameObject* go);

 private:
  void handCreated();
  void handDestroyed();
  void unsubscribe();
  Tip* put(HashList args);
  eng::Handle<Tip> tip_;
  eng::EventToken createToken_ = 0, destroyToken_ = 0;
};

}  // namespace sky
