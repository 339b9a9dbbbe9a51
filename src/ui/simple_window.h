#pragma once
// The generic notice: a title, a message, one picture and one button. One shared instance per scene
// (WindowManager::simpleWindow). Its close events tell the opener which button closed it.
#include <string>

#include "engine/event.h"
#include "ui/simple_args.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class SimpleWindow : public Window {
  SKY_COMPONENT(SimpleWindow)

 public:
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* messageLabel = nullptr;
  eng::GameObject* toShopBttn = nullptr;
  eng::ui::Label* toShopLabel = nullptr;
  eng::GameObject* upgradeBttn = nullptr;
  eng::ui::Label* upgradeLabel = nullptr;
  eng::GameObject* okBttn = nullptr;
  eng::ui::Label* okButtonLabel = nullptr;
  eng::GameObject* constrBttn = nullptr;
  eng::ui::Label* constrLabel = nullptr;
  eng::ui::Sprite* defaultSprite = nullptr;
  eng::ui::Sprite* sprite = nullptr;
  eng::ui::Sprite* outline = nullptr;
  FontColors normFont{{0.45f, 0.25f, 0.05f, 1}, {1, 1, 1, 1}};
  FontColors greyFont{{0.3f, 0.3f, 0.3f, 1}, {0.85f, 0.85f, 0.85f, 1}};
  bool openBankAfterClose = false;
  eng::GameObject* getRewBttn = nullptr;
  eng::ui::Label* getRewLabel = nullptr;
  eng::GameObject* closeBttn = nullptr;
  eng::Handle<eng::GameObject> tower;
  eng::Handle<eng::GameObject> forUnitUpgrade;
  eng::Handle<Window> windowToOpen;
  std::string searchSidAfterClose;

  int MAX_WIDTH = 240;
  int MAX_HEIGHT = 240;
  float SCALE = 1.05f;

  // Sender: the window's object.
  eng::Event<eng::GameObject*, const SimpleArgs&> CloseSimpleEvent;
  eng::Event<eng::GameObject*, const SimpleArgs&> CloseSimpleEventLevel;

  using Window::Initialization;
  // The ordinary notice; INCOMESPRITE is an item id, or "", "tip_fur", "top_fur" for the default
  // picture. "&" in MESSAGE becomes a line break.
  void Initialization(const std::string& title, const std::string& message, const std::string& incomeSprite,
                      bool needAdditionalBttns, const std::string& searchSidAfterClose);
  // The get-reward form; INCOMESPRITE a sprite name or "" for the default picture.
  void InitializationForSingle(const std::string& title, const std::string& message, eng::GameObject* tower,
                               const std::string& incomeSprite);
  void InitializationForUpgrade(const std::string& title, const std::string& message, eng::GameObject* toUpgrade,
                                const std::string& incomeSprite);
  // Shows WINDOW (the purchase window) when this one closes.
  void OpenWindowAfter(Window* window) { windowToOpen = window; }

  // Button handlers.
  void CloseOkWindow();
  void CloseWindow() override;
  void GetRewardFromSingle();
  void UpgradeUnit();
  void SearchStorehouseInShop();
  void OpenStorehouse();
  void OpenMarket();
  void OpenBankWindow();

  // Fits a picture so that its longer side becomes MAXSIDE.
  void MakePixelPerfect(eng::ui::Sprite* picture, int maxSide = 0) const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void ShowDefault(const std::string& name);
  void ShowItemPicture(const std::string& id, int maxSide);
  void CheckSearchedMaterial(const std::string& sid);
  void CloseAsCancel();
};

}  // namespace sky
