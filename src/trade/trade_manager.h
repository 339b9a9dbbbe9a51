#pragma once
// The order board of the trading partners: at most nine open or closed orders, drawn from the level
// pools of the trade asset, up to three of them paying the event currency while the order event is
// on. The player state loads the board when an island scene starts ("trades2" of "User") and saves
// it at every save; the trade building, its window and cards show it, sell and swap its orders.
#include <boost/json/fwd.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "trade/trade_data.h"

namespace sky {

// The board's orders by id, in a stable order that players see (marks, cards, the save): a new
// order takes the place of the order removed last, or goes to the end when no place is free.
class TradeBoard {
 public:
  bool Contains(int id) const { return index_.contains(id); }
  const TradeItemData* Find(int id) const;
  // Adds ITEM under its id; false, and nothing changed, when that id is on the board.
  bool Add(const TradeItemData& item);
  bool Remove(int id);
  void SetOpenTime(int id, int openTime);
  int Count() const { return static_cast<int>(index_.size()); }
  // The orders in board order.
  std::vector<TradeItemData> Orders() const;
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& p : places_)
      if (p) f(*p);
  }

 private:
  std::vector<std::optional<TradeItemData>> places_;
  std::vector<std::size_t> freed_;  // the place freed last at the back
  std::map<int, std::size_t> index_;
};

class TradeManager : public eng::Component {
  SKY_COMPONENT(TradeManager)

 public:
  static constexpr int MAX_ORDERS = 9;
  static constexpr int EVENT_ORDERS = 3;

  // The scene's board, or null when the scene has none.
  static TradeManager* instance();

  std::optional<TradeBoard> activeOrders;  // none until the first load or draw
  int lastKey = 0;                         // the order added last
  bool isActiveBonusEventValute = true;    // set at the first frame from the asset
  int activeEventOrdersCount = 0;          // as last counted, at most EVENT_ORDERS
  TradeDataAsset tradeDataAsset;
  // Uniform draw from 0 to N - 1 among the candidates; tests put their own.
  std::function<int(int n)> random;

  // The board from the player's saved "trades2" (the asset loaded first).
  void LoadTrades();
  // The same from the member SAVED ("trades2"; null when the document has none).
  void LoadTrades(const boost::json::value* saved);
  void LoadTradeData();
  // {order id: openTime} in board order, as "trades2" stores it.
  boost::json::value GetSaveData() const;
  // Adds up to ORDERCOUNT drawn orders opening ADDTIME seconds from now. The level is read from the
  // player state; USERLEVEL is not used.
  void CreateOrder(int orderCount, int userLevel, int addTime);
  std::optional<TradeDataOrder> GetOrder();
  void RemoveOrder(int ID);
  // Opens order ID at OPENTIME (a speed-up); nothing for an order not on the board.
  void SetOpenTime(int ID, int openTime);
  // Whether no order on the board wants material SID.
  bool CheckSid(int sid) const;
  void SetEventOrdersCount();
  // Swaps ordinary orders for the missing event orders once the player reached the event level.
  void CheckForEventOrders();
  const TradeDataOrder* GetTradeOrderByID(int ID) const;

  // The orders in board order (none without a board), and one of them by id.
  std::vector<TradeItemData> Orders() const;
  const TradeItemData* Order(int id) const;
  int Count() const { return activeOrders ? activeOrders->Count() : 0; }
  bool IsEventOrder(const TradeItemData& order) const { return order.secondRewardSid == tradeDataAsset.eventRewardSid; }
  // Whether CheckForEventOrders waits for a level-up.
  bool WaitsForLevelUp() const { return levelToken_ != 0; }

  void Start() override;
  void OnDestroy() override;

 private:
  static int PlayerLevel();
  static int Now();
  void Subscribe();
  void Unsubscribe();
  eng::EventToken levelToken_ = 0;
};

// The component types of the trade features, for the templates and scenes that use them.
void RegisterTradeComponents();

}  // namespace sky
