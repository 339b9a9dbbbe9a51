#pragma once
// The windows that show goods given from outside the island: the operator's gift (AdminGiftWindow,
// opened by a gift found in the player's server copy) and the social-network gift
// (FBGiftWindow, its three steps). The goods are in the stock before either opens; taking the
// gift only flies its icons, on a treasure island after the notice that says where they went.
#include <map>
#include <string>

#include "engine/routine.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
class ScrollView;
}  // namespace eng::ui

namespace sky {

// What both gift windows share: the gift shown and the take.
class GiftBonusWindow : public Window {
  SKY_COMPONENT(GiftBonusWindow)

 public:
  // Item id -> count.
  std::map<int, int> gifts;

  // Closes the window and drops the icons, on a treasure island after the goods-placed notice.
  void GetBonus();
  // A treasure island is loaded and the gift holds a good that is no currency.
  bool CheckWarningWindow() const;
  // The gift's icons over the camera's middle, raised by 2, with the HUD shown.
  void StockWarningCallback();

 protected:
  // The shared pop-in of a showing: sound, scale-up, camera off, listed as open.
  void ShowPopIn();
  // The shared end of a hiding: scale back, cells gone, unlisted; the base hide last and only
  // when no other window is open.
  void HideCleanUp();
  void HideBase();

 private:
  bool taken_ = false;  // this showing's bonus was taken
};

class AdminGiftWindow : public GiftBonusWindow {
  SKY_COMPONENT(AdminGiftWindow)

 public:
  static constexpr const char* kTemplateName = "AdminGiftWindow";
  static constexpr const char* kTitleKey = "flash:1382952379698";
  static constexpr const char* kDescriptionKey = "flash:1460982713166";
  static constexpr const char* kButtonKey = "flash:1382952379737";
  static constexpr float kPictureSize = 115;
  // More cells than this scroll.
  static constexpr std::size_t kCellsInView = 3;

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::ui::Label* buttonLabel = nullptr;
  eng::GameObject* takeButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::ui::ScrollView* scrollView = nullptr;
  // One cell: its first child holds the title label, its second the picture, its third the count.
  eng::GameObject* giftItem = nullptr;

  static AdminGiftWindow* instance();

  using Window::Initialization;
  void Initialize(const std::map<int, int>& giftsData);
  void CloseWindow() override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine GridRepos();
};

class FBGiftWindow : public GiftBonusWindow {
  SKY_COMPONENT(FBGiftWindow)

 public:
  static constexpr const char* kTemplateName = "FBGiftWindow";
  static constexpr const char* kCharPicture = "BigSprites/Char";
  static constexpr const char* kBackPicture = "BigSprites/Back";
  static constexpr const char* kDoneSprite = "CheckmarkBig";
  static constexpr float kDoneSize = 90;
  // Fixed texts of this window (not keys of the language tables).
  static constexpr const char* kTitle = "Подарок";
  static constexpr const char* kHelp = "Подарок от нас";
  static constexpr const char* kRegistration = "Подключи социальную сеть";
  static constexpr const char* kLevel10 = "Достигни 10 уровня";
  static constexpr const char* kLevel20 = "Достигни 20 уровня";

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* helpLabel = nullptr;
  eng::ui::Label* registrationLabel = nullptr;
  eng::ui::Sprite* registrationSprite = nullptr;
  eng::ui::Label* registrationCount = nullptr;
  eng::ui::Label* level10Label = nullptr;
  eng::ui::Sprite* level10Sprite = nullptr;
  eng::ui::Label* level10Count = nullptr;
  eng::ui::Label* level20Label = nullptr;
  eng::ui::Sprite* level20Sprite = nullptr;
  eng::ui::Label* level20Count = nullptr;
  eng::ui::Label* level20Count2 = nullptr;
  eng::ui::Texture* charTexture = nullptr;
  eng::ui::Texture* backTexture = nullptr;
  eng::GameObject* takeButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  eng::ui::Texture* loadedSprite = nullptr;

  using Window::Initialization;
  void Initialize(const std::map<int, int>& giftsData);
  void CloseWindow() override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace sky
