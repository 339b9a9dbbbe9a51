#pragma once
// Asks before a lifted unit that is not a decoration is deleted for good; no puts it back.
#include <string>

#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class ConfirmReplace;

class WarningDeleteWindow : public Window {
  SKY_COMPONENT(WarningDeleteWindow)

 public:
  static constexpr float kPictureSide = 120;

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* messageLabel = nullptr;
  eng::ui::Label* deleteLabel = nullptr;
  eng::ui::Label* noLabel = nullptr;
  eng::ui::Sprite* sprite = nullptr;
  eng::GameObject* deleteBttn = nullptr;
  eng::GameObject* noBttn = nullptr;
  eng::GameObject* closeBttn = nullptr;
  eng::Handle<ConfirmReplace> panel;  // the delete button that opened the window

  void Initialization(ConfirmReplace* button, const std::string& unitName, const std::string& incomeSprite);
  // The picture size for a source of W x H pixels: 120 on the longer side.
  static eng::Vec2 FitPicture(float w, float h);
  void DeleteUnit();
  void CloseWindowAfterDelete();
  void NotDeleteUnit() { CloseWindow(); }
  void CloseWindow() override;
  void InvokedDisableCamera();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

// Registers the placement's components for templates and scenes.
void RegisterPlacementComponents();

}  // namespace sky
