#pragma once
// The game's one help card: a title, three pictures each with a line of text, and an OK button.
// Features open it with a help type that picks the pictures and texts.
#include <string>

#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class TerritoryHelpWindow : public Window {
  SKY_COMPONENT(TerritoryHelpWindow)

 public:
  eng::ui::Label* title = nullptr;
  eng::ui::Label* firstLabel = nullptr;
  eng::ui::Label* secondLabel = nullptr;
  eng::ui::Label* thirdLabel = nullptr;
  eng::ui::Label* okButton = nullptr;
  eng::GameObject* okBttn = nullptr;
  // Pictures by name show in the sprites, pictures from the resources in the textures beside them.
  eng::ui::Sprite* firstSprite = nullptr;
  eng::ui::Sprite* secondSprite = nullptr;
  eng::ui::Sprite* thirdSprite = nullptr;
  eng::ui::Texture* firstTexture = nullptr;
  eng::ui::Texture* secondTexture = nullptr;
  eng::ui::Texture* thirdTexture = nullptr;

  // Fills the card for HELPTYPE; an unknown type (or one whose data is missing) changes nothing, so
  // the card keeps what it showed last: at first the home island's help of the freezers.
  void Init(const std::string& helpType);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace sky
