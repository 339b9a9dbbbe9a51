#pragma once
// The generic question: a title, a message, an optional item picture and one or two buttons whose
// captions and meanings the opener chooses. When it closes it reports the button and its item id
// through a static event that every subscriber hears and through the dialog's own callbacks.
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ui/events.h"
#include "ui/simple_args.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

struct ChoiceDialog;
struct DialogClose;
class WindowManager;

struct ButtonHoldWindow {
  std::string Title;  // already translated
  SimpleArgs::button handlerArg = SimpleArgs::button::OK;
  ButtonHoldWindow(std::string title, SimpleArgs::button arg) : Title(std::move(title)), handlerArg(arg) {}
};

class HoldWindow : public Window, public eng::ui::PointerHandler {
  SKY_COMPONENT(HoldWindow)

 public:
  using closeDelegate = CloseDelegate;
  using onMarketPurchase = std::function<void()>;
  using CloseEvent = eng::Event<eng::GameObject*, const SimpleArgs&>;

  static constexpr int MAX_WIDTH = 240;
  static constexpr int MAX_HEIGHT = 240;
  static constexpr float SCALE = 1.05f;
  // Where the generated buttons stand: one alone, or the first two of several.
  static constexpr eng::Vec3 kSingleButtonPos{13.1f, -154.87f, 0};
  static constexpr eng::Vec3 kFirstButtonPos{90, -154, 0};
  static constexpr eng::Vec3 kSecondButtonPos{-115, -154.8688f, 0};

  eng::ui::Label* titleWindow = nullptr;
  eng::ui::Label* descriptionText = nullptr;
  eng::ui::Sprite* spriteDefault = nullptr;
  eng::ui::Sprite* sprite = nullptr;
  eng::ui::Sprite* outline = nullptr;
  eng::GameObject* buttonGO = nullptr;  // the button template of a showing
  eng::GameObject* closeBttn = nullptr;
  std::vector<ButtonHoldWindow> buttons;
  std::vector<eng::Handle<eng::GameObject>> buttonsGO;
  std::vector<closeDelegate> holdDel;
  std::string sid;

  // Raised whenever any choice dialog closes; it outlives dialogs and scenes.
  static CloseEvent& CloseSimpleEvent();
  // Whether a handler with SEARCHDEL's target and method is subscribed (false for a null target).
  static bool IsEventHandlerRegistered(const eng::HandlerKey& searchDel);

  using Window::Initialization;
  // Fills and lays out the dialog; the last argument is not used.
  void Initialization(const std::string& Title, const std::string& Message, const std::vector<ButtonHoldWindow>& buttons,
                      const std::string& spriteID, const std::string& sid);

  void AddCallback(const closeDelegate& m);
  // Removes M only when a callback with the same target and method is there.
  void RemoveCallback(const closeDelegate& m);
  bool checkDelegate(const closeDelegate& m) const;
  void ClearDelegate() { holdDel.clear(); }

  // Generated buttons call Click with their value; the bound buttons report CANCEL, HOLD and OK.
  void Click(SimpleArgs::button arg);
  void CloseWindow() override;
  void HoldClick() { Click(SimpleArgs::button::HOLD); }
  void OKClick() { Click(SimpleArgs::button::OK); }

  // Pressing the dialog freezes the camera, releasing frees it (both without the fade).
  void OnPress(bool isDown) override;

  static void MakePixelPerfect(eng::ui::Sprite* picture);
  void SpriteDefaultTurnOn(bool turn);

  // Shows App's choice dialog: ONCLOSE runs once, when this showing closes.
  static void ShowOnce(WindowManager* wm, const ChoiceDialog& dialog, std::function<void(const DialogClose&)> onClose);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void CreateButton(const ButtonHoldWindow& record, eng::Vec3 position);
  void DestroyButtons();
};

// The dialog plus or minus a callback; they return the dialog so that a removal can be written as
// an assignment to WindowManager::holdWindow.
HoldWindow* operator+(HoldWindow& dialog, const CloseDelegate& m);
HoldWindow* operator-(HoldWindow& dialog, const CloseDelegate& m);

}  // namespace sky
