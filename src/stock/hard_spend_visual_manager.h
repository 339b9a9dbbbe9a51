#pragma once
// Gems spent show their amount at the button the player pressed: a "-N" that falls away and fades.
// One element per spend, taken from a pool of finished ones.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng {
class ParticleEmitter;
}
namespace eng::ui {
class Label;
class Sprite;
class TweenAlpha;
}  // namespace eng::ui

namespace sky {

class HardSpendElement : public eng::Component {
  SKY_COMPONENT(HardSpendElement)
 public:
  eng::Handle<eng::ui::Label> countText;
  eng::Handle<eng::ui::Sprite> gemSprite;
  eng::Handle<eng::ParticleEmitter> particle;
  // The fades that make the element disappear within its life.
  std::vector<eng::ui::TweenAlpha*> alphas;  // on the element's own widgets
  float lifeTime = 1.5f;

  void Visual(int count);
  void SetActionMethod(std::function<void(HardSpendElement*)> fn) { freeFunction_ = std::move(fn); }
  void FreeElement();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 private:
  eng::Routine Life();
  std::function<void(HardSpendElement*)> freeFunction_;
};

class HardSpendVisualManager : public eng::Component {
  SKY_COMPONENT(HardSpendVisualManager)
 public:
  // The element template ("" builds a plain "-N" label).
  std::string hardSpenVisualGO;
  std::deque<eng::Handle<HardSpendElement>> freeElements;
  static inline eng::Vec3 lastTouchPosition{};
  // Buttons wider than this are panels and backgrounds, not the pressed button.
  static constexpr float kMaxButtonWidth = 250;

  void VisualHardSpend(int count);
  void FreeElement(HardSpendElement* element);
  // Updates lastTouchPosition from the pointer: the first button of a sane size under it.
  static void GetButtonPos();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

 private:
  HardSpendElement* CreateElement();
  eng::EventToken spendToken_ = 0;
};

}  // namespace sky
