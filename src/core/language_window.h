#pragma once
// The language choice inside the settings panel: a list of languages with a flag and a tick each
// and one choose button. Choosing another language loads its table, then saves the game, drops the
// configuration document and reloads the current scene, so everything is translated anew.
// It lives inside the settings panel, so its shown and hidden steps leave the HUD alone.
#include <string>

#include "engine/object.h"
#include "engine/templates.h"
#include "ui/window.h"

namespace eng::ui {
class Button;
class Grid;
class Label;
class ScrollView;
class Sprite;
}  // namespace eng::ui

namespace sky {

class ChooseLangItem;

class ChooseLangWindow : public Window {
  SKY_COMPONENT(ChooseLangWindow)

 public:
  static constexpr const char* kChooseButtonKey = "flash:1382952379978";

  eng::Handle<eng::GameObject> settingsWindow;  // holds the SettingsWindow
  eng::Handle<eng::ui::Label> chooseBttnLabel;
  eng::Handle<eng::ui::Button> chooseBttn;  // its click is ChooseLang
  eng::Handle<eng::ui::Grid> grid;          // holds the items (the base's grid is unused)
  eng::Handle<eng::ui::ScrollView> scrollView;
  std::string twoLettersCode;

  // Remembers the code and hides the ticks of every item.
  void SetLang(const std::string& code);
  // The choose button.
  void ChooseLang();
  // Runs once the new table is installed.
  static void ReloadScene();

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  void OnShown() override {}
  void OnHidden() override {}

 private:
  eng::Routine LayOutAtEndOfFrame();
};

class ChooseLangItem : public eng::Component {
  SKY_COMPONENT(ChooseLangItem)

 public:
  std::string langCode;
  eng::Handle<eng::ui::Sprite> langFlag;
  eng::Handle<eng::GameObject> tick;

  // The item's button (on the same object) calls it.
  void SetLang();
  void ShowTick(bool on);

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  ChooseLangWindow* window() const;
  bool started_ = false;
};

}  // namespace sky
