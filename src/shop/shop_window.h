#pragma once
// The build shop: seven tabs of market groups filled once per scene from "storage", shown as a list
// of recycled rows (ShopItem). Features point at one item with HighlightItem, which puts it on top of
// its group with a glow until the shop opens again.
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "shop/shop_rules.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class ScrollView;
}  // namespace eng::ui

namespace sky {

class ChangeButtonSprite;
class ShopItem;
class UIObjectsPool;

class ShopWindow : public Window {
  SKY_COMPONENT(ShopWindow)
 public:
  static constexpr const char* DOCK = "789";
  static constexpr const char* MAIN_LOCATION = "81";
  static constexpr int kRows = 7;

  static constexpr float kTitleShownX = -580;  // the title plate's place while the shop is open
  static constexpr float kTitleHiddenX = 500;

  // Punched when the slide-in ends; each opening starts from their first look.
  std::vector<eng::GameObject*> backgrounds, tweenPositions;
  std::vector<ChangeButtonSprite*> Tabs;
  eng::Handle<eng::ui::Label> titleLabel, descriptionLabel;
  eng::Handle<eng::GameObject> title, mainGrid, decorCategory, closeCollider;
  float cellHeight = 190;
  std::string groupName;
  std::map<std::string, std::vector<int>> groups;  // market code -> ids in display order
  std::vector<int> activeGroup;
  eng::Handle<UIObjectsPool> pool;
  float gridPositionMinY = 0, gridPositionMaxY = 0, prevPosY = 0;
  bool moveDown = true;
  float minLimitY = 190, maxLimitY = 0;
  int pickedSid = 0;
  int startGroup = 4;
  int sidMarketGroup = 4;
  bool needGlow = false;
  bool needUpdate = false;
  int needGlowItemIndex = -1;
  std::vector<int> allItems;
  eng::Handle<eng::GameObject> activeCategory;

  bool isInitialize() const { return isInitialize_; }
  // The active group becomes the ids of the group named DICT ("buildings", "decor" ...), for the tabs.
  void setActiveGroupIds(const std::string& dict);
  void SetTab(int ind);
  void SetGroupActive(int group);
  void HighlightItem(int id, int tab);
  eng::Routine Highlight(int id, int tab);
  const std::vector<int>& GetAllItems() const { return allItems; }
  void ResetScroll();
  void SwitchGrids(bool enableMainGrid);
  void ShowDecorCategories();
  void ShowWindow() override;
  void HideWindow() override;
  void CloseWindow() override { HideWindow(); }
  // The rows of the ring in list order.
  std::vector<ShopItem*> Rows() const;
  // The groups filled now (also called by the first frame's routine).
  void FillGroups();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void BuildLook();
  void BuildSearchField(eng::GameObject* root);
  eng::Routine Fill();
  eng::ui::ScrollView* scroll() const;
  void TweenFinish();
  void ShopTutorialWindowOpen();
  void ShopTutorialWindowClose();
  // The tutorial's finger on the top row, from the row towards the island.
  void Invoked();
  static constexpr double kTutorialFingerDelay = 0.1;
  static constexpr eng::Vec3 kTutorialFingerTo{-445, -96, 0};
  static constexpr eng::Vec3 kTutorialFingerAt{30, -66, 0};
  bool isInitialize_ = false;
  bool filling_ = false;
};

}  // namespace sky
