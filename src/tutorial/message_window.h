#pragma once
// The tutorial's speech window. A monologue: one character's portrait, name and the quest's
// "description". A dialogue: the prince and the princess in two speech bubbles with fixed texts.
// Its button comes a moment after the text has grown in; pressing it hides the window and moves
// the tutorial on by one phase. One window serves every message and keeps what a message does not
// set (the last portrait and name, the dialogue's hint line).
#include <string>

#include "engine/math.h"
#include "engine/routine.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Widget;
}  // namespace eng::ui

namespace sky {

class MessageWindow : public Window {
  SKY_COMPONENT(MessageWindow)

 public:
  static constexpr const char* kTemplateName = "MessageWindow";
  static constexpr const char* kTapHintKey = "flash:1449657394474";
  static constexpr const char* kPrinceNameKey = "storage:162:title";
  static constexpr const char* kPrincessNameKey = "storage:163:title";
  static constexpr float kMonologGrow = 0.3f;
  static constexpr double kMonologButtonDelay = 0.305;
  static constexpr float kDialogGrow = 0.4f;
  static constexpr double kDialogButtonDelay = 0.405;

  // A speaker's portrait in the monologue, by the quest's "character".
  struct Portrait {
    const char* character;
    const char* sprite;
    float height;
    eng::Vec3 position;
    const char* nameKey;
  };
  // The row of CHARACTER, or null for any other value.
  static const Portrait* PortraitOf(const std::string& character);

  eng::GameObject* dialog = nullptr;
  eng::GameObject* firstDialog = nullptr;
  eng::GameObject* secondDialog = nullptr;
  eng::GameObject* tutorialTapText = nullptr;
  eng::GameObject* firstDialogButton = nullptr;
  eng::GameObject* secondDialogButton = nullptr;
  eng::ui::Widget* dialogFirstBackground = nullptr;
  eng::ui::Widget* dialogSecondBackground = nullptr;
  eng::ui::Sprite* firstSprite = nullptr;
  eng::ui::Sprite* secondSprite = nullptr;
  eng::GameObject* firstBack = nullptr;
  eng::GameObject* secondBack = nullptr;
  eng::ui::Label* firstTitleLabel = nullptr;
  eng::ui::Label* secondTitleLabel = nullptr;
  eng::ui::Label* firstDialogLabel = nullptr;
  eng::ui::Label* secondDialogLabel = nullptr;
  eng::GameObject* monolog = nullptr;
  eng::GameObject* monologButton = nullptr;
  eng::ui::Widget* monologBackground = nullptr;
  eng::ui::Widget* spriteBacking = nullptr;
  eng::ui::Sprite* monologSprite = nullptr;
  eng::ui::Label* monologTitleLabel = nullptr;
  eng::ui::Label* monologLabel = nullptr;

  // The registry's window (made hidden on first use); none without a registry.
  static MessageWindow* instance();

  // One character speaks the quest's "description"; the caller activates the window first.
  void InitializeMonolog(int questId);
  // The prince and the princess talk; started as the window's routine "InitializeDialog".
  eng::Routine InitializeDialog(int questId);
  void InitializeSpriteAndRect(const std::string& questId);
  // The localised text of bubble WINDOW (1 or 2) of dialogue QUESTID; empty for any other pair.
  static std::string InitializeText(int window, int questId);
  void TurnOnMonologBttn();
  void TurnOnFirstBttn();
  void TurnOnSecondBttn();
  void Click() override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace sky
