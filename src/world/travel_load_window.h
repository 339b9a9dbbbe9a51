#pragma once
// The balloon that covers a change of island: it flies in over the island being left, survives the
// scene change, flies away in the new scene and removes itself. The only window that lives across
// a scene load.
#include <string>
#include <vector>

#include "engine/math.h"

#include "engine/routine.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Texture;
}  // namespace eng::ui

namespace sky {

class TravelLoadWindow : public Window {
  SKY_COMPONENT(TravelLoadWindow)

 public:
  static constexpr const char* kTemplateName = "TravelLoadWindow";
  static constexpr const char* kCloneName = "TravelLoadWindow_clone";

  // A move that carries the balloon or a companion in (played backwards when it flies away).
  struct PositionTween {
    eng::Handle<eng::GameObject> target;
    eng::Vec3 from, to;
    float delay = 0.1f, duration = 1;
    bool enabled = true;
  };
  // The window's fade: forward when it comes, in reverse when it goes.
  struct AlphaTween {
    float delay = 0.5f, duration = 0.5f;
  };

  eng::ui::Texture* baloonSprite = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::GameObject* sprite = nullptr;
  eng::GameObject* collider = nullptr;  // the touch blocker
  std::vector<PositionTween> tweenObjects;  // the balloon's own flight when the template gives none
  AlphaTween tweenAlpha;

  // The scene's loading window, created from its template (null without a registry).
  static TravelLoadWindow* Get();
  // The window that is carrying a travel (the detached one), or null.
  static TravelLoadWindow* Travelling();

  using Window::Initialization;
  void Initialization(const std::string& islandId);
  void UnparentWindow();
  void KillClone();

  void VisitFields(eng::FieldVisitor& v) override;
  void OnDestroy() override;

 private:
  eng::Routine FlyHere();
  eng::Routine FlyAway();
  void PlayTweens();
  // Fades the window in (forward) or out.
  void PlayAlpha(bool forward);
  eng::EventToken loadedToken_ = 0;
};

}  // namespace sky
