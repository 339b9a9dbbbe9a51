#pragma once
// Components that change how much of a sprite or panel is seen: sprite fades, a fade played at each
// showing, a switch-off after a fade out, an alpha ramp written into pixels, and soft clipping
// through material values.
#include <array>
#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace eng::ui {
class Tweener;
class Sprite;
class TweenAlpha;
}  // namespace eng::ui

namespace sky {

class AlphaCoro : public eng::Component {
  SKY_COMPONENT(AlphaCoro)
 public:
  eng::Routine FadeOutSprite(eng::GameObject* go, float speed);
  eng::Routine FadeInSprite(eng::GameObject* go, float speed);
  void Start() override;
};

class UIFadeController : public eng::Component {
  SKY_COMPONENT(UIFadeController)
 public:
  eng::Handle<eng::ui::Tweener> tween;
  eng::Handle<eng::ui::Sprite> sprite;
  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

class DisableAfterFade : public eng::Component {
  SKY_COMPONENT(DisableAfterFade)
 public:
  eng::Handle<eng::ui::TweenAlpha> tweenAlpha;
  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
};

class AlphaMask : public eng::Component {
  SKY_COMPONENT(AlphaMask)
 public:
  // Mip levels of the picture it rewrites (level 0 first); the asset loader fills them.
  std::vector<std::vector<eng::Color>> mipLevels;
  // Gives pixel i of a level the alpha of a running sum growing by 0.000005 per pixel.
  static void ApplyRamp(std::vector<eng::Color>& pixels);
  void Start() override;
};

class MyClippingArea : public eng::Component {
  SKY_COMPONENT(MyClippingArea)
 public:
  eng::Vec2 soft{0, 0};
  std::array<float, 4> cr{0, 0, 0, 0};
  static constexpr const char* ClipRange[4] = {"_ClipRange0", "_ClipRange1", "_ClipRange2", "_ClipRange4"};
  static constexpr const char* ClipArgs[4] = {"_ClipArgs0", "_ClipArgs1", "_ClipArgs2", "_ClipArgs3"};

  void SetClipping(int index, std::array<float, 4> cr, float angle);
  void RemoveClipping();
  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
