#pragma once
// The shopping list written before a boat sails: a catalogue of the goods that may be asked for,
// six a page; an editor for the count and the price per piece of the goods selected; the list's
// three slots. The send button sends the boat with the list; its coins are paid when the server
// takes the trip.
#include <boost/json/fwd.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "trade/tradeshop_pages.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class SharpScroll;
class TradeshopWindow;

// One catalogue item: its goods' picture; a tap selects it.
class TradeshopBuyItem : public eng::Component {
  SKY_COMPONENT(TradeshopBuyItem)
 public:
  eng::ui::Sprite* itemSprite = nullptr;
  int sid = 0;
  void Initialization(int sid);
  void OnClick();
  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
};

class TradeshopBuyWindow : public Window {
  SKY_COMPONENT(TradeshopBuyWindow)
 public:
  static constexpr int kPerPage = 6;
  static constexpr float kPageWidth = 390;
  static constexpr const char* kEmptySlotKey = "flash:1407829337190";
  static constexpr const char* kHintKey = "flash:1403870467181";
  static constexpr const char* kFullKey = "flash:1401373627393";

  // One slot of the list; as JSON its fields go in this order.
  struct TradeshopItemData {
    int sold = 0;
    int sid = 0;
    int count = 0;
    int idslot = 0;
    int cost = 0;  // count x price per piece
  };

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* sendBttnLabel = nullptr;
  eng::ui::Label* buyBttnLabel = nullptr;
  eng::ui::Label* hintLabel = nullptr;
  FontColors normFont{eng::Color{0.37f, 0.22f, 0.02f, 1}, eng::Color::white()};
  FontColors greyFont{eng::Color{0.3f, 0.3f, 0.3f, 1}, eng::Color{0.85f, 0.85f, 0.85f, 1}};

  eng::Handle<eng::GameObject> itemsGrid;
  eng::Handle<eng::GameObject> buyItemContainer;
  eng::Handle<eng::GameObject> buyItem;
  eng::Handle<SharpScroll> sharpScroll;
  TradeshopPages pages;
  bool firstTime = true;

  // A sell or put button: yellow with its collider when USABLE, grey without it otherwise.
  static void SetButtonLook(eng::GameObject* button, bool usable);

  std::array<eng::ui::Sprite*, 3> pickedSprites{};
  std::array<eng::ui::Label*, 3> countLabel{};
  std::array<eng::ui::Label*, 3> emptiesLabel{};
  std::array<eng::Handle<eng::GameObject>, 3> removeButtons;

  eng::ui::Sprite* pickedItemSprite = nullptr;
  eng::ui::Label* pickedItemCountLabel = nullptr;
  eng::ui::Label* pickedItemCostLabel = nullptr;
  eng::Handle<eng::GameObject> plusBttn, minusBttn;  // each holds the count's and the price's button
  eng::Handle<eng::GameObject> countPlus, countMinus, pricePlus, priceMinus;
  eng::Handle<eng::GameObject> buyBttn, sendBttn, closeButton;

  eng::Handle<eng::GameObject> earlyClicked;
  int pickedNumber = 0;
  int pickedItemSid = 0;
  int pickedItemCount = 0;
  int pickedItemOneCost = 0;
  int pickedItemAllCost = 0;
  int minCost = 0;
  int maxCost = 0;
  std::array<std::optional<TradeshopItemData>, 3> itemsData;
  int allItemsCost = 0;

  // The goods the list may ask for, in the configuration's order: not among the excluded ids,
  // visible, of material kind "0", with a price and a cost above 0, shown in the stock.
  static std::vector<int> Catalogue(const boost::json::value& storage);
  // The pages a catalogue of N goods fills: every good is on one, at least one page.
  static int PageCount(int n);
  // The highest price per piece asked for goods whose price is PRICE: half as much again, rounded up.
  static int MaxCost(int price);
  // The list as the server takes it: three elements, null for an empty slot.
  static std::string ItemsJson(const std::array<std::optional<TradeshopItemData>, 3>& items);

  void Initialization() override;
  void SelectItem(int sid, eng::GameObject* clickedObject);
  void IncreaseCount();
  void DecreaseCount();
  void IncreasePrice();
  void DecreasePrice();
  void PickItem();
  void RemoveItem(eng::GameObject* go);
  void SendShip();
  void DeniedItem(int) {}
  void ScrollNextStep() { pages.ScrollNextStep(); }
  void ScrollPrevStep() { pages.ScrollPrevStep(); }
  void ScrollTo(int pageNumber) { pages.ScrollTo(pageNumber); }
  void UpdatePageNumber(float containerXPosition) { pages.UpdatePageNumber(containerXPosition); }
  bool BuyUsable() const;
  bool SendUsable() const;

  void CloseWindow() override;
  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void CheckFullOrEmpty();
  void CanSendOrNot();
  void ShowEditor();
  void SetUsable(eng::GameObject* button, eng::ui::Label* label, bool usable);
  void ShowEmptySlot(int i);
  TradeshopWindow* Market() const;
  void InitScroll();
};

}  // namespace sky
