#pragma once
// The mega field window: a row of the crops the mega field can grow, the picked crop's picture, name
// and growth time, a count raised and lowered by 1 and by 10 between 0 and 50, what that count costs,
// and a grow button that pays and plants. The controller holds the choice and plants; the view on
// the same object shows it; a MegaFieldItem is one crop of the row.
#include <string>
#include <utility>
#include <vector>

#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class ScrollView;
}  // namespace eng::ui

namespace sky {

class MegaFieldWindow;
class Unit;

class MegaFieldWindowController : public Window {
  SKY_COMPONENT(MegaFieldWindowController)
 public:
  static constexpr int kMaxCount = 50;
  // The crop every opening picks when the field lists it.
  static constexpr const char* kDefaultCrop = "149";

  eng::Handle<MegaFieldWindow> megaFieldWindow;
  eng::Handle<Unit> pickedUnit;
  std::vector<std::pair<int, int>> priceSidCount;  // the crop's price times the count, in order
  std::string pickedRecipeSid;
  int pickedCount = 0;
  int maxCount = kMaxCount;

  using Window::Initialization;
  void Initialization() override;
  void PickItem(const std::string& sid);
  void IncreaseCount();
  void DecreaseCount();
  void IncreaseCount10();
  void DecreaseCount10();
  // The grow button: tests the price, pays it and plants the picked count.
  void ProductItem();
  void ChangePriceSidCount(const std::string& sid);
  // The crop an opening picks for UNIT: crop 149 when the configuration has it, else the first
  // crop the field lists ("" when none).
  static std::string FirstCrop(const Unit& unit);
  // The crops UNIT's "devel"."open" groups list, hidden ones left out, in order.
  static std::vector<std::string> ListedCrops(const Unit& unit);

  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void CountChanged(int delta, bool applies);
};

class MegaFieldWindow : public Window {
  SKY_COMPONENT(MegaFieldWindow)
 public:
  eng::ui::Label* choosePlantLabel = nullptr;
  eng::ui::Label* growLabel = nullptr;
  eng::ui::Label* growCostLabel = nullptr;
  eng::ui::Label* productButtonLabel = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* itemLabel = nullptr;
  eng::Handle<eng::ui::ScrollView> scroll;
  eng::Handle<eng::GameObject> leftArrow, rightArrow;
  std::string megaFieldItem;  // the crop item's template; a plain one is made without it
  eng::ui::Label* growCountLabel = nullptr;
  eng::ui::Sprite* pickedSprite = nullptr;
  eng::ui::Label* timeLabel = nullptr;
  eng::ui::Label* coinsNeed = nullptr;
  eng::ui::Label* nectarNeed = nullptr;
  // Buttons, bound at the first frame.
  eng::Handle<eng::GameObject> minus10Button, minusButton, plusButton, plus10Button, growButton, closeButton;
  eng::Handle<Unit> pickedUnit;
  int itemsInScroll = 0;

  using Window::Initialization;
  void Initialize();
  void ChangeViewSprite(const std::string& pickSid);
  void ChangeViewProperties(const std::string& pickSid, int count, int allTime,
                            const std::vector<std::pair<int, int>>& sidCount);
  void UpdateScrollArrows(float value);
  void GetLocales();
  // Which arrows a scroll VALUE shows for N crops: {left, right}; nullopt where one keeps its state.
  struct Arrows {
    int left = -1, right = -1;  // 1 shown, 0 hidden, -1 unchanged
  };
  static Arrows ArrowsFor(int n, float value, int visibleCount);

  void Awake() override;
  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine ScrollReposition();
  eng::GameObject* MakeItem();
  MegaFieldWindowController* controller() const;
};

class MegaFieldItem : public eng::Component {
  SKY_COMPONENT(MegaFieldItem)
 public:
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Sprite* itemSprite = nullptr;
  std::string sid;

  void Initialize(const std::string& sid);
  void OnClick();
  void Awake() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

// The picture of crop SID: the sprite of its last output when it has one, else its own.
std::string CropPicture(const std::string& sid);

}  // namespace sky
