#pragma once
// One boat of the market window: its state comes from the boats the market owns and the trip the
// server reports. Not owned: locked, or for sale (the gem price of the level that adds it). Owned
// and away: the countdown of the trip, and the cargo's slots. Owned and home: it can be sent.
// Each state offers the one button that fits it.
#include <boost/json/value.hpp>

#include <array>
#include <optional>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "engine/tween/tween.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class TradeShop;
class TradeshopWindow;
class Unit;

class TradeshopShipItem : public eng::Component {
  SKY_COMPONENT(TradeshopShipItem)
 public:
  static constexpr int RETURN_TIME = 21600;
  static constexpr int kPictureHeight = 182;
  static constexpr float kFadeSeconds = 0.4f;
  static constexpr double kPeekSeconds = 1;
  static constexpr const char* kButtonSound = "39_SoundsFX_Sound_1v2_SoundsFX_Sound_1v2";
  enum class State { Locked, ForSale, Away, Home };

  std::string shipId;  // "1" to "3", from the template
  eng::ui::Sprite* shipSprite = nullptr;
  std::string loadedSprite;  // the boat picture loaded for the item
  eng::Handle<eng::GameObject> sendButton, getButton, openButton, speedButton;
  eng::ui::Label* sendButtonLabel = nullptr;
  eng::ui::Label* getButtonLabel = nullptr;
  eng::ui::Label* openButtonLabel = nullptr;
  eng::ui::Label* speedButtonLabel = nullptr;
  eng::ui::Label* openButtonCost = nullptr;
  eng::Handle<eng::GameObject> lockObject;
  eng::ui::Label* messageLabel = nullptr;
  eng::ui::Label* timeLabel = nullptr;
  eng::Vec3 timeLabelPeek{0, 40, 0};  // where the countdown moves while the cargo shows
  eng::Handle<eng::GameObject> itemsGrid;  // the slot icons; faded in and out as one
  std::array<eng::ui::Sprite*, 3> itemsSprite{};

  int leftTime = 0;
  int openCost = 0;
  std::optional<boost::json::value> shipData;  // the trip, none when the boat is home
  bool isOpen = false;
  bool needBuy = false;
  bool canPlay = true;
  bool allSold = false;  // every slot of the trip is sold
  State state = State::Locked;
  eng::Handle<TradeshopWindow> tradeshopWindow;

  // SERVERTIME the server's second; SHIPDATA the trip or null for a boat at home.
  void Initialization(int serverTime, const boost::json::value* shipData, TradeshopWindow* window, Unit* tradeshop);
  int ShipNumber() const;

  void BuyShip();
  void SendShip();
  void SpeedUpShip();
  void GetFromShip();
  void OnClick();
  void PlayForward();
  void PlayReverse();
  eng::Routine Tick();

  // The button shown now (the one of the four that is active), or none.
  eng::GameObject* ShownButton() const;
  bool ItemsShown() const;  // the slot icons are faded in
  // The picture named for this boat's id ("BigSprites/BoatIcon_red" for "1"), empty for another id.
  static std::string PictureOf(const std::string& shipId);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ButtonOn(eng::GameObject* button);
  void ShowTime();
  void FadeItems(bool in, float seconds);
  void SetTapArea(bool on);
  eng::Tween fade_;
  eng::Vec3 timeLabelHome_{};
  bool timeHomeKnown_ = false;
};

}  // namespace sky
