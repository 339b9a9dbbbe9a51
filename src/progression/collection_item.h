#pragma once
// One collection in the collections window: its title, the first two rewards, a tile per element
// and the exchange buttons, shown while every element is held. An exchange takes one of each
// element and pays the reward with flying icons.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/templates.h"
#include "engine/ui/events.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

// The tile of one element: its picture, its name and the count held.
class CollectionItemElment : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(CollectionItemElment)

 public:
  static constexpr float kPictureBox = 94;
  static constexpr float kTipSeconds = 60;
  // Tiles from this index on open their tooltip to the other side.
  static constexpr int kFlipFrom = 3;

  int sid = 0;
  int arr_ind = 0;
  int count = 0;
  bool held = false;
  eng::ui::Label* elementNameLabel = nullptr;
  eng::ui::Label* countLabel = nullptr;
  eng::ui::Sprite* itemSprite = nullptr;

  void Initialization(int sid, int index);
  void UpdateItem();
  void SetActive(bool isHeld);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnPress(bool pressed) override;

 private:
  eng::Color templateColor_ = eng::Color::white();
  bool initialized_ = false;
};

class CollectionItem : public eng::Component {
  SKY_COMPONENT(CollectionItem)

 public:
  static constexpr const char* kRewardKey = "flash:1382952380000";
  static constexpr const char* kExchangeKey = "flash:1382952380010";
  static constexpr const char* kExchangeAllKey = "flash:1482752457138";
  static constexpr float kRewardBox = 52;
  // Exchange-all flies the icons of this many sets; later sets are paid without them.
  static constexpr int kFlyingSets = 7;
  static constexpr float kFirstWait = 1.5f;

  int sid = 0;
  bool top = false;
  int PageNumber = 0;
  std::vector<std::pair<int, int>> rewardSidCount;    // the first two rewards, in order
  std::vector<std::pair<int, int>> elementsSidCount;  // element -> count held, in element order
  std::vector<CollectionItemElment*> elements;
  bool canExchange = false;

  eng::GameObject* buyedItem = nullptr;
  eng::GameObject* collectionElementTemplate = nullptr;
  eng::GameObject* exchangeButton = nullptr;
  eng::ui::Label* exchangeButtonLabel = nullptr;
  eng::GameObject* exchangeAllButton = nullptr;
  eng::ui::Label* exchangeAllButtonLabel = nullptr;
  eng::GameObject* mark = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* rewardLabel = nullptr;
  eng::GameObject* rewardGlow = nullptr;
  eng::ui::Sprite* firstSprite = nullptr;
  eng::ui::Label* firstCountLabel = nullptr;
  eng::ui::Sprite* secondSprite = nullptr;
  eng::ui::Label* secondCountLabel = nullptr;
  eng::GameObject* grid = nullptr;

  // ELEMENTS is element -> collection, in element order; only those of SID get tiles.
  void Initialization(int sid, const std::vector<std::pair<int, int>>& elementMap, bool top);
  void UpdateItem();
  bool IsCollectionEnabled();
  void ExchangeCollection();
  void ExchangeAllCollection();
  void MakeExchangeCollection();
  // Pays REWARD into the stock; with FLY, a reward icon flies to the HUD for every entry.
  void MakeFly(const std::vector<std::pair<int, int>>& reward, bool fly = true);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;

 private:
  bool built_ = false;
};

}  // namespace sky
