#pragma once
// The bookkeeping behind the local notifications: the catalogue of notification templates (one per
// push type, registered by the first unit of each class that starts in a run) with the hand-over to
// the operating system, the registry of live units per island and unit type, the player's four
// notification categories, and the due time of each push type.
//
// Everything lives for the run; only the category switches are stored.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"

namespace sky {

class Unit;

// How the units of one island decide a push type's due time.
enum class PushTypeComparerAlghoritm : std::int32_t { MAX = 0, MIN = 1, Null = 2 };
// Which units take part.
enum class PushTypeCheckComparer : std::int32_t { MINING = 0, CUKE = 1, TOMATO = 2, Null = 3 };

struct PushTypeComparer {
  PushTypeComparerAlghoritm type = PushTypeComparerAlghoritm::MAX;
  PushTypeCheckComparer checkCondition = PushTypeCheckComparer::MINING;
  // "alghoritm:" type " comparer:" checkCondition.
  std::string ToString() const;
};

// A notification template, or a planned notification.
struct PushArgs {
  std::string body, shortBody;
  // Milliseconds from the moment of planning.
  std::int64_t delay = 0;
  PushTypeComparer typeComparerer;
  // The registry key of the units whose times decide it; empty for notifications of no unit.
  std::string unitType;
  std::string ToString() const;
};

// The farm units' pushes: the island's latest finishing unit, every unit taking part.
inline constexpr PushTypeComparer kFarmPushComparer{PushTypeComparerAlghoritm::MAX, PushTypeCheckComparer::Null};

// What the local notifications read of a unit whose finish time they announce.
class IPushUnit {
 public:
  virtual ~IPushUnit() = default;
  // One flag per implementing class: its push type is in the catalogue.
  virtual bool AddToPushManagerTrigger() const = 0;
  virtual void SetAddToPushManagerTrigger(bool v) = 0;
  virtual void AddToPushManager() = 0;
  virtual void DeleteFromManager() = 0;
  // Server time (Unix seconds) at which this unit's notification is due; 0 for none.
  virtual int CalculateTime(const std::string& pushType) = 0;
  virtual std::string GetUnitType() = 0;
};

// The due time of each push type.
class PushTimes {
 public:
  void AddTime(const std::string& pushType, std::int32_t time);
  std::int32_t GetTime(const std::string& type) const;
  void ResetTime(const std::string& type);
  std::vector<std::string> GetAllPushTypes() const;

 private:
  std::vector<std::pair<std::string, std::int32_t>> _times;
};

// One registered unit: its object, and the part of it that answers for its times (looked up once,
// so the recomputation on every add stays cheap).
struct PushUnitEntry {
  eng::Handle<eng::GameObject> go;
  eng::Handle<eng::Component> part;
  eng::Handle<Unit> unit;
  IPushUnit* push = nullptr;
  // The unit's object still exists, with its unit and push parts.
  IPushUnit* Live() const { return go && part && unit ? push : nullptr; }
};

// The units of one type on one island, in registration order, without duplicates.
class ConcreteUnitList {
 public:
  void AddGOToList(eng::GameObject* go);
  void DeleteGOFromList(eng::GameObject* go);
  void DeleteGOFromList(int index);
  bool CheckGO(const eng::GameObject* go) const;
  // Null for an index outside the list (or an object that is gone).
  eng::GameObject* GetGOFromList(int index) const;
  // Drops the objects that no longer exist.
  void CheckNull();
  int Count() const { return static_cast<int>(goList.size()); }

  std::vector<PushUnitEntry>::const_iterator begin() const { return goList.begin(); }
  std::vector<PushUnitEntry>::const_iterator end() const { return goList.end(); }

  std::vector<PushUnitEntry> goList;
};

// The registry of one island.
class ConcreteIslandUnitDic {
 public:
  void AddGO(eng::GameObject* go);
  void AddGO(eng::GameObject* go, const std::string& type);
  void DeleteGO(eng::GameObject* go);
  void DeleteGO(eng::GameObject* go, const std::string& type);
  ConcreteUnitList* GetConcreteUnitList(const std::string& type);
  // The type whose list holds GO, or "".
  std::string GetGO(const eng::GameObject* go) const;
  bool CheckGO(const eng::GameObject* go) const;
  void ChangeType(const std::string& unitPrevType, const std::string& unitNewType, eng::GameObject* go);
  // Moves GO when its stored type is no longer its own.
  void CheckNewTypeGO(eng::GameObject* go);
  void CheckNull();

  std::vector<std::pair<std::string, ConcreteUnitList>> unitObjectsDic;
  std::vector<std::string> unitTypesList;
};

// The live units whose timers run, per island (scene) and unit type.
class UnitPushManager {
 public:
  static UnitPushManager* instance();

  void AddUnit(eng::GameObject* go);
  void DeleteUnit(eng::GameObject* go);
  // The units of TYPE on the island of the active scene; null when it has none.
  ConcreteUnitList* GetUnits(const std::string& type);
  void ResetTime(const std::string& type);
  // The registry of an island, null when nothing registered there.
  ConcreteIslandUnitDic* Island(const std::string& sceneName);

  // The due time of each push type over the islands of the run.
  PushTimes timeCrafted;
  std::vector<std::pair<std::string, ConcreteIslandUnitDic>> unitObjectsDic;
};

// The player's notification categories (the settings' four switches).
class PushStateBridgeModel {
 public:
  static constexpr const char* kAnimalKey = "animalPushesbool";
  static constexpr const char* kGoldenKey = "goldenPushesbool";
  static constexpr const char* kFieldsKey = "fieldsPushesbool";
  static constexpr const char* kPetsKey = "petsPushesbool";

  static PushStateBridgeModel* instance();
  void UpdatePushesList() { ReadFromSavePushes(); }
  void ReadFromSavePushes();
  // False only for a unit type whose category is switched off.
  bool CheckPushesType(const std::string& unitType) const;
  // The category key of a unit type, or null for a type outside the categories.
  static const char* CategoryOf(const std::string& unitType);

  std::vector<std::string> disabledPushTypes;
};

// The catalogue and the hand-over point of every planned notification.
class PushManager {
 public:
  // Keeps the first template of a push type.
  static void AddPush(const std::string& pushType, const PushArgs& pushEvent);
  static std::vector<std::string> GetPushes();
  static const PushArgs* GetPushArgs(const std::string& type);
  static void SetDelay(const std::string& type, std::int64_t delay);
  // Hands the template over when its unit type's category is on.
  static void StartPush(const std::string& type);

  static void DefaultPush(const PushArgs& args);
  static void DefaultPushVibro1(const PushArgs& args);
  static void DefaultPushVibro2(const PushArgs& args);
  static void DefaultPushVibro3(const PushArgs& args);
  static void CancelClearNotifications();
  static void ResetAppBadgeIcon();

  // ---- The planner's notifications (delays in milliseconds) ----
  static void RandomPushSixHours(std::int64_t delay);
  static void RandomPushOneDay(std::int64_t delay);
  static void RandomPushThreeDays(std::int64_t delay);
  static void RandomPushOneDayVibro1(std::int64_t delay);
  static void RandomPushOneDayVibro2(std::int64_t delay);
  static void RandomPushOneDayVibro3(std::int64_t delay);
  static void BigSalePushMessage(std::int64_t delay);
  // The offer's own texts are not used: the sales and bulks have their fixed ones.
  static void SalesPushMessage(std::int64_t delay, const std::string& body, const std::string& shortBody);
  static void BulksPushMessage(std::int64_t delay, const std::string& body, const std::string& shortBody);
  // BODY and SHORTBODY are the sale's localisation keys.
  static void ThematicSalesPushMessage(std::int64_t delay, const std::string& body, const std::string& shortBody);
  // Plans nothing for a delay of 0 or less.
  static void PrimeTimeStartPushMessage(std::int64_t delay);

  // ---- Fixed-text pushes of the unit kinds ----
  static void HarvestComplete(std::int64_t delay);
  static void NectarIsFull(std::int64_t delay);
  static void PontComplete(std::int64_t delay);
  static void AllAnimalsCompleteProduct(std::int64_t delay);
  static void MineComplete(std::int64_t delay);
  static void InstanceComplete(std::int64_t delay);
  static void BigSaleStart(std::int64_t delay);
  static void GoldenDecorComplete(std::int64_t delay);

  // The notifications handed over in this run, and their title.
  static int maxID();
  static const std::string& gameName();
};

}  // namespace sky
