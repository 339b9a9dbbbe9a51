#pragma once
// The records of the order board: the order definitions of the trading partners, grouped in level
// pools, the data asset that holds the pools ("GameDataSO/Trades/trades"), and an order on the board.
//
// The asset is built by the trades converter (tools/trades_converter) from a configuration's "trades":
//   {"<pool>": {"sLvl": 1, "eLvl": 6, "eCurrID": 2514, "lNumOrd": 3,
//               "orders": {"<n>": {"ID": 1, "rew": {"<material>": 3}, "cost": 40, "aRew": {"<item>": 2}}}}}
// and read back as
//   {"eventOrdersStartLevel": 3, "eventRewardSid": 2514,
//    "poolList": [{"startLevel": 1, "endLevel": 6, "orders": [<order>], "eventOrders": [<order>]}]}
// with <order> = {"ID", "needMaterialSid", "needMaterialCount", "firstRewardSid", "firstRewardCount",
// "secondRewardSid", "secondRewardCount"}.
#include <boost/json/fwd.hpp>

#include <string>
#include <vector>

namespace sky {

struct TradeDataOrder {
  TradeDataOrder() = default;
  TradeDataOrder(int id, int needSid, int needCount, int firstSid, int firstCount, int secondSid, int secondCount)
      : ID(id), needMaterialSid(needSid), needMaterialCount(needCount), firstRewardSid(firstSid),
        firstRewardCount(firstCount), secondRewardSid(secondSid), secondRewardCount(secondCount) {}

  int ID = 0;
  int needMaterialSid = 0;
  int needMaterialCount = 0;
  int firstRewardSid = 0;
  int firstRewardCount = 0;
  int secondRewardSid = 0;
  int secondRewardCount = 0;

  bool operator==(const TradeDataOrder&) const = default;
};

// Serves the player levels from startLevel up to, not including, endLevel.
struct TradeDataPoolItem {
  int startLevel = 0;
  int endLevel = 0;
  std::vector<TradeDataOrder> orders;
  std::vector<TradeDataOrder> eventOrders;

  bool Serves(int level) const { return startLevel <= level && level < endLevel; }
};

struct TradeDataAsset {
  static constexpr const char* kAssetPath = "GameDataSO/Trades/trades";

  std::vector<TradeDataPoolItem> poolList;
  int eventOrdersStartLevel = 0;
  int eventRewardSid = 0;  // 0: there is no order event

  // The importer: the pools of a configuration's "trades" (with the "storage" its default second
  // rewards read). Throws std::runtime_error naming the pool when a pool lacks "sLvl", "eLvl" or
  // "orders", or an order its "ID", "rew" or "cost".
  void UpdateData(const boost::json::value& config);
  void GetTradePools(const boost::json::value& config);

  // The asset's own form, and back; a broken asset reads as no pools (logged).
  boost::json::value ToJson() const;
  static TradeDataAsset FromJson(const boost::json::value& v);
  // The asset's file text: one order a line, so that a changed order shows as one changed line.
  std::string ToText() const;
  // The built-in asset; empty (logged) when it is missing or broken.
  static TradeDataAsset Load();
};

// An order on the board.
struct TradeItemData {
  TradeItemData() = default;
  TradeItemData(int id, int itemSid, int itemCount, int firstRewardSid, int firstRewardCount, int secondRewardSid,
                int secondRewardCount, int openTime)
      : id(id), itemSid(itemSid), itemCount(itemCount), secondRewardSid(secondRewardSid),
        firstRewardSid(firstRewardSid), firstRewardCount(firstRewardCount), secondRewardCount(secondRewardCount),
        openTime(openTime) {}
  // The definition's values, opening at OPENTIME (Unix seconds).
  TradeItemData(const TradeDataOrder& d, int openTime)
      : TradeItemData(d.ID, d.needMaterialSid, d.needMaterialCount, d.firstRewardSid, d.firstRewardCount,
                      d.secondRewardSid, d.secondRewardCount, openTime) {}

  int id = 0;
  int itemSid = 0;
  int itemCount = 0;
  int secondRewardSid = 0;
  int firstRewardSid = 0;
  int firstRewardCount = 0;
  int secondRewardCount = 0;
  int openTime = 0;  // before it the order is closed and counts down

  bool operator==(const TradeItemData&) const = default;
};

}  // namespace sky
