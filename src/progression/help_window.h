#pragma once
// The unit info window: an item's title and its three help pages (a picture and a text each, from
// the item's "help" entry), and a go button that closes the window and runs the caller's action.
#include <functional>
#include <vector>

#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class HelpWindow : public Window {
  SKY_COMPONENT(HelpWindow)
 public:
  static constexpr const char* kTemplateName = "HelpWindow";
  // The width every help picture is scaled to, keeping its aspect.
  static constexpr int kPictureWidth = 170;

  eng::ui::Label* goLabel = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  // Each holder has a press tooltip and the page's picture beneath it.
  std::vector<eng::GameObject*> clickTip;
  std::vector<eng::ui::Label*> itemLablels;
  eng::GameObject* goButton = nullptr;
  std::function<void()> clickMethod;
  bool needSwitchInterface = false;

  using Window::Initialization;
  // Fills the window for item SID. A "help" entry that lacks a page fills the pages it has and
  // empties the others; an item without "help" leaves the pages as they were.
  void Initialization(int sid, bool needSwitchInterface, std::function<void()> clickMethod);
  void ClickButtonGo();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace sky
