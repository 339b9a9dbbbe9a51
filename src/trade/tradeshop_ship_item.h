#pragma once
// One boat of the market window: its state comes from the boats the market owns and the trip the
// server reports. Not owned: locked, or for sale (the gem price of the level that adds it). Owned
// and away: the countdown of the trip, and the cargo's slots. Owned and home: it can be sent.
#include <boost/json/value.hpp>

#include <optional>
#include <string>

#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class TradeShop;
class TradeshopWindow;
class Unit;

class TradeshopShipItem : public eng::Component {
  SKY_COMPONENT(TradeshopShipItem)
 public:
  static constexpr int RETURN_TIME = 21600;
  enum class State { Locked, ForSale, Away, Home };

  std::string shipId;  // "1" to "3", from the template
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

  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
