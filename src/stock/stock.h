#pragma once
// The player's stock: one count per item id for every good, currency, decor piece and unit kept in
// store, with the capacity, the energy refill level, the ship's hold and the shop's levels. Every
// feature adds and takes goods here; an add runs what the rest of the game relies on (the top
// panel's counters, the quest and achievement reports, the rating, the energy storehouses and the
// level-ups that experience brings).
//
// Currencies always count in the global stock. While a treasure island is loaded every other count
// is the island's own, so its goods never mix with the home stock.
#include <boost/json/fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "periphery/statistics_collector.h"

namespace sky {

class Storehouse;

struct StockAddEventArgs {
  int SID = 0;
  int Count = 0;  // the amount added, or minus the amount taken
};

class Stock : public eng::Component {
 public:
  static constexpr int FANTASY = 2;  // energy
  static constexpr int COINS = 3;
  static constexpr int EXP = 4;
  static constexpr int FANT = 5;  // gems
  static constexpr int GEMS = FANT;
  static constexpr int FURRY = 164;         // workers
  static constexpr int GUESTFANTASY = 285;  // guest energy, spent for actions on a friend's island
  static constexpr int MANURE = 2017;
  static constexpr int KINGCOINS = 2023;
  static constexpr int MFLOORS_STAR = 2074;
  static constexpr int KEKSCOINS = 2245;
  static constexpr int SILVERCLICKERCOINS = 2350;
  static constexpr double kQuestReportDelay = 1.5;

  // The two count tables; which one an access uses depends on the treasure-island flag at the call.
  class StockDictionary {
   public:
    std::map<int, int> globalStock;
    std::map<int, int> islandStock;

    // The count in use; an id the chosen table lacks is entered with 0.
    int& operator[](int sid);
    bool ContainsKey(int sid) const;
    // A new entry in the table the flag selects; throws when the id is present.
    void Add(int sid, int count);
    void Remove(int sid);
    std::map<int, int> GetStock() const;
    std::map<int, int> GetStockByWorldState(int isTreasureIsland) const {
      return isTreasureIsland == 1 ? islandStock : globalStock;
    }
    void Clear() { globalStock.clear(); }
  };

  static Stock* instance();

  // ---- Counts ----
  // The count, 0 when absent (a currency never stored is entered with 0).
  int GetMaterialCount(int sid) const;
  // PUTTOGLOBALSTOCK puts a non-currency item into the home stock while a treasure island is loaded.
  void Add(int sid, int count, bool putToGlobalStock = false);
  // The add of goods taken from the ship hold or a sample on the map; NEWMATERIALS says whether
  // goods other than coins, gems and experience are reported as new.
  void Add(int sid, int count, bool& isPlaced, bool newMaterials);
  void AddAll(const std::map<int, int>& addSidCount);
  // Takes COUNT; a short count empties the item (callers check first with CheckMaterial). A negative
  // count, in either direction, is refused with a log line: it would make goods from nothing.
  void Take(int sid, int count);
  void TakeAll(const std::map<int, int>& removeSidCount);
  // Sets the count (negative becomes 0) without any event.
  void SetStockValue(int sid, int value);
  // Removes the entry; energy, coins, experience and gems are never removed.
  void RemoveKeyFromStock(int sid);
  std::map<int, int> GetStock(bool = false) const { return sidAndCount.GetStock(); }
  std::map<int, int> GetStockByWorldState(int isTreasureIsland) const {
    return sidAndCount.GetStockByWorldState(isTreasureIsland);
  }
  bool CheckMaterial(int sid) const;
  bool CheckMaterial(int sid, int count) const;
  // Every pair covered; workers are compared with the free workers.
  bool CheckMaterial(const std::map<int, int>& need) const;
  static bool IsCurrency(int sid);
  // The item id to count pairs of a level's "bonus" or "extra" (WHAT) in the configuration's levels
  // table; a pair that is no count is skipped with a log line.
  static std::map<int, int> LevelPairs(const boost::json::value* levelEntry, const char* what, int level);
  int efirLimit() const { return efirLimit_; }
  void setEfirLimit(int v);
  bool Consider(int) const { return false; }
  bool IsPlaced(int count) const { return limit >= value + count || count == 0; }

  // ---- Queries and payments ----
  // Throws when the configuration lacks SID.
  static bool IsMaterial(int sid);
  static bool VisibleInStock(int sid);
  // The stock's goods with a count above 0 that the stock window lists.
  std::map<int, int> GetFilterStock(bool withoutCurrency, bool withoutCollections) const;
  // Pays COUNT of energy, coins or gems; a shortage opens the purchase or bank window and takes nothing.
  bool IsEnoughBuyValute(int count, int valuteSid, StatisticType statisticType, const std::string& secondController,
                         const std::string& firstController);
  // Spends one guest action (free ones first); without any opens the purchase window.
  void MakeGuestAction(bool& canMake);
  void OpenStock();
  // Opens nothing: highlights TARSID in the stock window (the caller opened it).
  void OnHelp(const std::vector<int>& tarSid);
  void ShowStorehouseInShop();
  void OpenStorehouseToUpgrade();
  // Adds every pair with Add(sid, count, false) before returning.
  void RecieveReward(const std::map<int, int>& reward);
  // One frame later, the top panel counts everything again.
  eng::Routine initStockRefresh();

  // ---- Records ----
  // Adds the counts of a saved record to the table the flag selects; no events. Throws (keeping what
  // was read) on a key or count that is no integer or an id already present.
  void LoadStock(const boost::json::value& data);
  void LoadShop(const boost::json::value& data);
  void LoadShip(const boost::json::value& data);

  // ---- Events ----
  static eng::Event<>& OnUpdate();
  static eng::Event<>& AddEfir();
  static eng::Event<int>& OnHardSpend();
  eng::Event<Stock*, const StockAddEventArgs&> StockAddEvent;
  eng::Event<Stock*, const StockAddEventArgs&> StockMinusEvent;

  // Mutable: reading a currency never stored enters it with 0, as the counts' indexer does.
  mutable StockDictionary sidAndCount;
  int limit = 0;
  int value = 0;
  int shipValue = 0;
  int shipLimit = 0;
  int freeGuestFantasy = 0;
  int fantasyForStorehouse = 0;
  std::map<int, int> shipSidAndCount;
  std::map<int, int> shopData;
  // The record last given to LoadStock (null before the first load).
  std::shared_ptr<const boost::json::value> stockData;
  std::vector<eng::Handle<Storehouse>> fantasyStorehouses;

  void Start() override;
  void OnDestroy() override;

  // The stock button's badge: the number of goods placed from the stock window.
  int DraggedMaterialsInStock() const;

 private:
  void RatingStep(int sid, int count);
  struct QuestReport {
    int sid, count;
  };
  // The quest reports wait 1.5 s; a batch waits in one routine.
  void NewGoodsReports(int sid, int count, std::vector<QuestReport>* batch = nullptr);
  void AchievementReport(int sid, int count);
  // What follows a count change of an add: the reports, the storehouses, the level-ups, StockAddEvent.
  enum class EnergyReport { Achievement, NewGoods, None };
  void AfterAdd(int sid, int count, EnergyReport energy, bool goodsAreNew, std::vector<QuestReport>* batch);
  eng::Routine checkAction(std::vector<QuestReport> reports);
  void LevelUps();
  static bool Refused(const char* operation, int sid, int count);
  void FillStorehouses(int amount);
  void DrainStorehouses(int amount);
  void AddCount(int sid, int count);
  void CheckDraggedMaterialsInStock();

  int efirLimit_ = 99999;
  bool levelingUp_ = false;
  eng::EventToken badgeToken_{};
};

}  // namespace sky
