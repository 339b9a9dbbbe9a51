#pragma once
// The interface reward icon: a widget of the top panel's layer that bounces and flies to its
// counter (coins, energy, experience, gems, or the stock button). Like the map icon it only shows
// goods already added; losing it loses nothing.
#include <array>

#include "engine/math.h"
#include "engine/routine.h"
#include "engine/tween/tween.h"
#include "ui/cloud.h"

namespace sky {

class CollectedItem : public Cloud {
  SKY_COMPONENT(CollectedItem)
 public:
  static constexpr float kBounceTime = 0.4f;
  static constexpr float kFlightTime = 3.f;

  eng::Handle<eng::GameObject> shine;
  int sid = 0;
  eng::Vec2 point{};
  bool achievement = false;
  std::array<eng::Vec3, 3> path{};
  float tweenModWidth = 80;
  float tweenModHeights = 50;
  eng::Vec3 initPos{};
  int posXAdd = 1;
  bool isFliedAway = false;
  // 1 or -1 force the bounces' side; any other value draws it at each bounce.
  int direction = 0;

  // A new icon of SID under PARENT (the top panel's object when null): the template's, or a plain
  // picture widget without one.
  static CollectedItem* Create(int sid, eng::GameObject* parent);
  // A copy of TEMPLATE (an icon object of a window's own template) under PARENT; Create without one.
  static CollectedItem* Copy(eng::GameObject* tmpl, int sid, eng::GameObject* parent);
  // A reward icon of SID made at the interface element SOURCE: 1.6 times its size, moved under the top
  // panel where it stands, drawn over the windows with its shine on. The caller starts its boom.
  static CollectedItem* AtElement(int sid, eng::GameObject* source);

  void OnFirstFrame() override {}
  eng::Routine boom(bool top, eng::Vec3 endPos, float firstWaiting, int leftRight);
  void Fly();
  void FlyAway() override;

  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void Bounce(int stage);
  void ShowPicture(float box);
  void TakeTarget();
  void BuildPath();
  int Side();
  eng::Tween move_;
};

}  // namespace sky
