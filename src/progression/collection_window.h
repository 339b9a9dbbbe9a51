#pragma once
// The collections window: every visible collection on horizontal pages, two a page, with page
// buttons and arrows. Exchangeable collections move to the front shortly after it shows; the item
// help opens it on a given collection or on the one whose reward holds an item. Built once, at its
// first showing, and kept for the scene.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "progression/collection_item.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
}

namespace sky {

class CollectionWindow : public Window {
  SKY_COMPONENT(CollectionWindow)

 public:
  static constexpr const char* kTitleKey = "flash:1382952379800";
  static constexpr const char* kPageSprite = "PageBttn";
  static constexpr const char* kPageActiveSprite = "PageBttnActive";
  static constexpr const char* kArrowSound = "30_SoundsFX_Sound_2_SoundsFX_Sound_2";
  static constexpr int kPerPage = 2;
  // The page jumps of the item help, by the collection they look for.
  static constexpr int kSotiCollection = 194, kEssenceCollection = 2101, kJewelryCollection = 193;

  // The scene's window (built from its template when none is cached); null without a registry.
  static CollectionWindow* instance();

  std::vector<std::pair<int, int>> collectionMaterials;  // element -> collection, visible ones only
  std::vector<int> collections;
  std::map<int, std::vector<CollectionItem*>> RewardCollectionItem;
  std::vector<eng::GameObject*> containersTransform;
  std::vector<CollectionItem*> itemsSort;
  std::vector<eng::GameObject*> allButtons;
  eng::GameObject* currentPageButton = nullptr;
  int openPage = 0;
  float containerStepX = 874;
  bool isFilled = false;
  std::string highlight_sid;
  std::function<void()> _initialized;

  eng::GameObject* collectionContainerTemplate = nullptr;
  eng::GameObject* collectionTemplate = nullptr;
  eng::GameObject* pageButtonTemplate = nullptr;
  eng::GameObject* pageButtonGrid = nullptr;
  std::vector<eng::GameObject*> closeColliders;
  eng::GameObject* center = nullptr;
  eng::GameObject* tween = nullptr;
  eng::GameObject* nextButton = nullptr;
  eng::GameObject* prevButton = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::GameObject* scroll = nullptr;

  // Builds the pages (the first frame of the first showing does it).
  void Build();
  void SetItemsOrderInScroll();
  void ResortItemsInScroll() { SetItemsOrderInScroll(); }
  void ScrollTo(int page);
  void ScrollNextStep();
  void ScrollPrevStep();
  void ScrollToByGo(eng::GameObject* pageButton);
  void UpdatePageNumber(float x);
  void UpdateButtonColor(int page);
  void HighlightReward(const std::string& sid);
  eng::Routine InvokedScrollToSotiPage();
  eng::Routine InvokedScrollToEssencePage();
  eng::Routine InvokedScrollToJewelryPage();
  void EnableCloseColliders();
  int pageCount() const { return int(containersTransform.size()); }

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  eng::Routine ScrollToCollection(int collectionId);
  void SetRewardCollectionDic(CollectionItem* item);
  void UpdateArrows();
  void CenterOnPage(int page);
  void SwitchCloseColliders(bool on);
};

}  // namespace sky
