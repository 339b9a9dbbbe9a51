#pragma once
// A shop whose goods are priced in one special currency chosen by the opener (the daily quests',
// the clicker's, an event's): every item whose price names that currency, by "order", one row each.
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class UniqueShopItem : public eng::Component {
  SKY_COMPONENT(UniqueShopItem)
 public:
  eng::Handle<eng::ui::Label> unitsCount, itemTitle, itemCostLabel;
  eng::Handle<eng::ui::Sprite> itemSprite, priceSprite, buttonBack;
  eng::Handle<eng::GameObject> button;
  std::string itemSid;
  int itemCost = 0;
  int costSid = 0;
  int maxCount = 0;
  bool buttonActive = false;  // the yellow look: the button takes presses

  void Init(const std::string& sid, int cost, int costSid);
  // Buys through the window that made the row.
  virtual void BuyThisItem();
  void CheckButtonState();
  void CheckUnitsCount();
  void OnDisable() override;

 private:
  eng::EventToken stockToken_ = 0;
};

class UniqueShopWindow : public Window {
  SKY_COMPONENT(UniqueShopWindow)
 public:
  using WhereGo = std::function<void()>;

  static constexpr const char* kBigSprites = "BigSprites/";
  static constexpr int kColumns = 4;

  eng::Handle<eng::ui::Label> windowTitle, coinsTitle, coinsCount, goButtonLabel;
  eng::Handle<eng::ui::Sprite> priceSprite;
  // The opener's large picture, from the built-in pictures by name.
  eng::Handle<eng::ui::Texture> bigSprite;
  eng::Handle<eng::GameObject> goButton, rowsGrid;
  eng::Handle<eng::GameObject> parentTrans;
  std::vector<std::string> shopSids;
  int costSid = 0;
  WhereGo whereGo;

  void InitWindow(int costSid, const std::string& shopName, const std::string& coinsName, WhereGo whereGo,
                  const std::string& bigSpriteName, const std::string& goButtonLabelText);
  // Buys one piece of SID at COST. Checks the currency itself: a short balance buys nothing.
  bool BuyItem(const std::string& sid, int cost, eng::GameObject* row);
  void Go();
  void RefreshCoinsCount();
  // Lays the rows out and puts the list back at its start (0.1 s after the window is filled).
  void ResetGrid();
  // The ids priced in CURRENCY, by "order", then document order.
  static std::vector<std::string> ItemsFor(int currency);

  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
  // The bought item's icon bounces by ROW and flies to the top panel.
  void FlyFromRow(int sid, eng::GameObject* row);
  void ClearRows();
  eng::EventToken stockToken_ = 0;

 private:
  void BuildLook();
};

}  // namespace sky
