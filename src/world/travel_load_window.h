#pragma once
// The balloon that covers a change of island: it flies in over the island being left, survives the
// scene change, flies away in the new scene and removes itself. The only window that lives across
// a scene load.
#include <string>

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

  eng::ui::Texture* baloonSprite = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::GameObject* sprite = nullptr;
  eng::GameObject* collider = nullptr;  // the touch blocker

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
  eng::EventToken loadedToken_ = 0;
};

}  // namespace sky
