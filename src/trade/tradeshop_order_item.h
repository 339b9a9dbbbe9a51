#pragma once
// One other player's boat on the market's orders panel: the owner's photo, name and level, and the
// three slots of the boat's shopping list. An open slot the player can fill has a live sell button;
// selling pushes the stock, then sends "pbuy", and the reply says what is taken and paid.
#include <boost/json/value.hpp>

#include <array>
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "trade/server_messages.h"

namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

struct SimpleArgs;

class TradeshopOrderItem : public eng::Component {
  SKY_COMPONENT(TradeshopOrderItem)
 public:
  static constexpr int kSlots = 3;
  static constexpr const char* kController = "Tradeshop";
  // The journal's kind of a sale; its key is the owner's id, "/" and the slot index.
  static constexpr const char* kSaleKind = "Tradeshop/pbuy";
  static constexpr const char* kSoldKey = "flash:1396612413334";
  static constexpr const char* kEmptyKey = "flash:1407829337190";
  static constexpr const char* kSellKey = "flash:1382952380277";
  static constexpr const char* kErrorTitleKey = "flash:1382952379744";
  static constexpr const char* kErrorMessageKey = "flash:1416840433180";
  static constexpr const char* kUsableLook = "YellowBttn50";
  static constexpr const char* kUnusableLook = "GreyBttn50";
  static constexpr const char* kSellSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  static constexpr float kPictureSide = 80;

  eng::ui::Texture* photo = nullptr;
  eng::ui::Label* levelLabel = nullptr;
  // Per slot, in slot order; a sell button's object is named after its slot ("1" to "3").
  std::array<eng::Handle<eng::GameObject>, kSlots> sellButton;
  std::array<eng::Handle<eng::GameObject>, kSlots> itemObject;
  std::array<eng::ui::Sprite*, kSlots> itemsSprite{};
  std::array<eng::ui::Label*, kSlots> countLabel{};
  std::array<eng::ui::Label*, kSlots> costLabel{};
  std::array<eng::ui::Label*, kSlots> buyedLabel{};
  std::array<eng::ui::Label*, kSlots> emptyLabel{};

  std::string userId;  // the owner: the order's key in the "users" reply
  std::string aka;
  std::string photoLink;
  int userLevel = 0;
  std::array<int, kSlots> sid{}, count{}, cost{};
  // The slots this player's sales filled while the page shows: the server answers a sale asked
  // again as the first time, and it is taken and paid once.
  std::array<bool, kSlots> soldHere{};
  boost::json::value orderData;
  // The fields of the last "pbuy", as the server got them.
  RequestFields request;

  void Initialization(const std::string& userId, const boost::json::value& orderData);
  // The counts and the sell buttons from the stock, at every stock change.
  void RefreshItem();
  // A sell button's press; GO is the button's object.
  void SellItem(eng::GameObject* go);
  void SellItemWebRequest(const server_messages::NamedArgs& h);
  void SellItemDataPost_RequestComplete(const std::string& reply, const server_messages::NamedArgs& h);
  void Sold(const std::string& answerString, int number);
  // A sale into this order whose answer never came: asked again when the order shows the slot
  // sold with the same goods (the server answers its seller's sale as before), else forgotten.
  void SettleAwaitedSales();
  void CreateErrorWindow();
  void HoldWindow_CloseSimpleEvent(eng::GameObject* sender, const SimpleArgs& args);

  // The slot index a sell button's object name stands for ("2" gives 1), or none.
  static std::optional<int> SlotOf(const std::string& buttonName);
  bool SellUsable(int i) const;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  const boost::json::value* Slot(int i) const;
  void ShowHave(int i);
  void ShowSoldUnlessOpen(int i);
  void Unsubscribe();
  std::optional<eng::EventToken> stockSubscription_;
};

}  // namespace sky
