#pragma once
// The notification planner. While the game runs, every registration change of a push unit
// recomputes the due time of each unit push type from the units of the loaded island and of the
// islands visited before in the run; when the game goes to the background it plans the reminders,
// the big sale, the configured offers and every unit push still ahead.
//
// One planner serves the run: the loader scene makes it on an object that survives scene loads,
// before the first island's units register.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/templates.h"
#include "periphery/push_manager.h"

namespace sky {

// The fixed-text pushes.
enum class PushType : std::int32_t {
  HarvestComplete = 0,
  NectarIsFull = 1,
  PontComplete = 2,
  AllAnimalsCompleteProduct = 3,
  MineComplete = 4,
  InstanceComplete = 5,
  BigSaleStart = 6,
  GoldenDecorComplete = 7,
  Random = 8,
  Null = 9,
};

// The due time of each unit push type per island (scene), in the order the islands came.
class IslandPushTime {
 public:
  static IslandPushTime* instance();
  // Under the active scene's name.
  void AddTime(const std::string& type, std::int32_t time);
  // One time per island, 0 for an island without TYPE.
  std::vector<std::int32_t> GetTimes(const std::string& type) const;
  std::vector<std::string> GetAllTypes() const;

  std::vector<std::pair<std::string, PushTimes>> times;
};

class NotificationPushManager : public eng::Component {
  SKY_COMPONENT(NotificationPushManager)

 public:
  static constexpr std::int32_t LVL_REQUARED_DEFAULT = 6;
  static constexpr std::int64_t kSixHours = 21600000;
  static constexpr std::int64_t kOneDay = 86400000;
  static constexpr std::int64_t kThreeDays = 259200000;

  // The run's planner; null before the loader made it.
  static NotificationPushManager* instance();
  // The planner on its own object that survives scene loads (the one there is, if any).
  static NotificationPushManager* Create();

  // Set on every pause change; the treasure's prime time asks it before planning its push.
  bool EnablePushes = false;
  // Invoked on pause before the planning.
  std::function<void()> WaitForPush;

  void CalculateAll();
  void StartAllPush();

  // ---- The steps ----
  void CalculateConcretePushTime(const std::string& pushType, const PushArgs& args);
  // The island's time of PUSHTYPE, or 0 when no unit gave one.
  std::int32_t CalculatePushTimeInCurrentIsland(const std::string& pushType, const PushArgs& args);
  std::int32_t CalculateTimeInCurrenteUnitList(const ConcreteUnitList& list, const std::string& pushType,
                                               const PushArgs& args);
  static std::int32_t ChooseRightComparer(PushTypeComparerAlghoritm type, std::int32_t t, std::int32_t m);
  static bool CheckCondition(PushTypeCheckComparer check, const Unit* unit);
  void CheckBigSale();
  void CheckAllAction();
  void CheckConcreteSales(const std::string& section,
                          void (*builder)(std::int64_t, const std::string&, const std::string&));
  bool CheckThematicSalesCondition(const std::string& section, const std::string& id);
  std::int64_t CalculateBigSaleStarted(const std::string& section, const std::string& id);
  void StartSixHours() { PushManager::RandomPushSixHours(kSixHours); }
  void StartOneDay() { PushManager::RandomPushOneDay(kOneDay); }
  void StartThreeDays() { PushManager::RandomPushThreeDays(kThreeDays); }
  // A fixed-text push of a unit kind; nothing for Random and Null.
  void StartConcretePush(PushType type, std::int64_t time);
  void StartTenSeconds();
  static std::int32_t ChooseTime(PushTypeComparerAlghoritm algorithm, std::int32_t a, std::int32_t b);
  void CreateNotification(const std::string&) {}

  void Awake() override;
  void OnApplicationPause(bool pause) override;
  void OnDestroy() override;

 private:
  static std::int64_t Now();
};

}  // namespace sky
