#pragma once
// The loot tables: a treasure id (a building's or recipe's "treasure") names a group of drop
// tables, and a roll turns it into items. Callers add the drop to the stock themselves.
//
// The data asset "GameDataSO/Treasures/treasure" is read as
//   {"treasures": {"<group>": [{"dataId": "<table>", "item": [...], "count": [...], "probability": [...],
//                               "trys": [...], "additionalItems": [...], "additionalItemsCount": [...]}]}}
// and built by the treasure converter (tools/treasure_converter) from a configuration's "treasures":
//   {"<group>": {"<table>": {"item": [...], "count": [...], "probability": [...], "try": [...],
//                            "randomMaterial": {"<item id>": <count>}}}}
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace sky {

struct TreasureData {
  TreasureData() = default;
  TreasureData(std::vector<std::string> item, std::vector<std::string> count, std::vector<std::string> probability,
               std::vector<std::string> trys, std::string dataId, std::vector<int> additionalItems,
               std::vector<int> additionalItemsCount)
      : dataId(std::move(dataId)), item(std::move(item)), count(std::move(count)), probability(std::move(probability)),
        trys(std::move(trys)), additionalItems(std::move(additionalItems)),
        additionalItemsCount(std::move(additionalItemsCount)) {}

  std::string dataId;
  // One entry per row, decimal texts.
  std::vector<std::string> item, count, probability, trys;
  // The table's extra items: one of them joins every roll.
  std::vector<int> additionalItems, additionalItemsCount;
};

struct TreasureRoot {
  std::vector<TreasureData> treasuresData;
  // The first table whose dataId is TREASUREID, or null.
  const TreasureData* GetTreasure(std::string_view treasureId) const;
};

struct TreasureAsset {
  std::map<std::string, TreasureRoot, std::less<>> treasures;
  // Reads the asset's JSON form; entries of the wrong shape are skipped with a warning.
  static TreasureAsset FromJson(const boost::json::value& v);
  boost::json::value ToJson() const;
  // The asset's file text: one group a line, so a changed table shows as a changed line.
  std::string ToText() const;
  // The importer: rebuilds the groups from a configuration document's "treasures". Throws when a
  // table is not of that layout.
  void UpdateData(const boost::json::value& config);
};

// The prime-time watch: during fixed hours of the day collection drops get a higher chance. Nothing
// starts it, so every roll has a bonus of 0.
class TreasurePrimeTime {
 public:
  struct PrimeTimeData {
    struct Data {
      int startTime = 0, finishTime = 0;  // seconds after the start of the UTC day
    };
    std::vector<Data> primeData;
    bool isPrimeTime = false;
    bool IsPrimeTime(std::int64_t today, std::int64_t now);
    std::int64_t GetNearestPrimeTime(std::int64_t today, std::int64_t now) const;
  };

  explicit TreasurePrimeTime(const boost::json::value* storage) : storageData(storage) {}
  virtual ~TreasurePrimeTime() { Dispose(); }

  std::optional<PrimeTimeData> primeTimeData;
  const boost::json::value* storageData = nullptr;
  bool isPrimeTime = false;
  std::int64_t leftTime = 0;

  int CalculateAdditionalChance(int itemSid) const;
  // Reads "options" -> "primeTime" (a JSON text of [{"from": "...", "to": "..."}]).
  void LoadData();
  void CheckPrimeTime();
  void WaitPrime(std::int64_t finishTime);
  void Tick();
  void UpdateTime();
  void SubscribeOnTimeSync();
  void StartPrimeTime(bool enable) { isPrimeTime = enable; }
  void CheckForPush() const;
  virtual void Dispose();

 private:
  eng::EventToken tickToken_ = 0, syncToken_ = 0;
};

class Treasures : public eng::Component {
 public:
  static constexpr const char* kAssetPath = "GameDataSO/Treasures/treasure";
  static Treasures* instance();

  TreasureAsset treasures;
  // Collection id (decimal text) -> its pieces.
  std::map<std::string, std::vector<int>, std::less<>> collections;
  std::unique_ptr<TreasurePrimeTime> primeTime;
  // Uniform draw from 0 to N - 1; tests put their own.
  std::function<int(int n)> random;

  // Loads the asset (a missing or broken one leaves no tables, logged) and readies the collection
  // index, so rolls work before the first frame.
  void LoadTreasure();
  // Rebuilds the collection index from the configuration's "storage".
  void BuildCollections();

  // A drop, or none when the group is missing (or the data is broken, logged).
  std::optional<std::map<int, int>> Generate(std::string_view treasure, bool needAdditional = false);
  // Exactly one item of the group's own table; empty (logged) for a missing group or table.
  std::map<int, int> GenerateOneItem(std::string_view treasure);
  // The group's own table unrolled.
  std::map<int, int> GetItemsFromTreasure(std::string_view treasure);
  // The row's probability of SID in the group's own table, -1 without such a row.
  int GetProbabilitySidFromTreasure(std::string_view treasure, int sid);

  // ---- Reward icons ----
  // Map icons for every pair at a world position, pair after pair; SHOWHUD adds a "+N" text.
  // Runs on this service, so it outlives the caller.
  void InstantiateBonus(const std::map<int, int>& bonusSidCount, eng::Vec3 position, bool showHUD);
  // Interface icons for every pair at an interface element, flying to the top panel; SHOWHUD is
  // not used. The caller starts the routine on its own window, so the drop stops with it.
  static eng::Routine InstantiateBonus(std::map<int, int> bonusSidCount, eng::Handle<eng::GameObject> parent,
                                       bool showHUD);
  // A bank pack's icons of one item: 10 to 50 by pack size 1 to 6, none for another size.
  void BankWindowDrop(int dropSize, int sid, eng::Vec3 position);
  // How many map icons an amount gets, and the pause between them.
  static int IconCount(int sid, int amount);
  static double IconPause(int icons) { return icons <= 4 ? 0.1 : 1.0 / icons; }
  // The icons a window makes itself for an amount.
  static int FindDropCount(int count, bool isExp);
  static float CalculateDivider(int count);
  // The spent goods entering a unit: falling from above it, or askance from its upper right.
  static void GenerateFallingObjects(const std::map<int, int>& dict, eng::GameObject* parent);
  static void GenerateAskanceObjects(const std::map<int, int>& dict, eng::GameObject* parent);

  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine InstantiateBonusRoutine(std::map<int, int> bonusSidCount, eng::Vec3 position, bool showHUD);
  eng::Routine BankWindowDropRoutine(int icons, int sid, eng::Vec3 position);
  int Draw(int n);
  const TreasureData* OwnTable(std::string_view treasure) const;
};

}  // namespace sky
