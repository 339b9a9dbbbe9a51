#pragma once
// The finished den's window: its name, the workers busy "/" all, its picture, and the button that
// leads the player to a free worker or, with none free, to the shop that sells workers. A tap or a
// drag over it closes it.
#include "engine/math.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class Factory;

class FactoryWindow : public Window {
  SKY_COMPONENT(FactoryWindow)
 public:
  static constexpr float kPictureWidth = 185, kPictureHeight = 175;

  eng::Handle<eng::ui::Sprite> homeSprite;
  eng::Handle<eng::ui::Label> titleLabel, furryCountLabel, buttonLabel;
  eng::Handle<eng::GameObject> button;  // runs PickResource
  eng::Vec2 delta{0.15f, 0.1f};         // the drag that closes the window, as fractions of the screen

  using Window::Initialization;
  // Fills the window for the picked den.
  void Initialization() override;
  void PickResource();

  void Awake() override;
  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace sky
