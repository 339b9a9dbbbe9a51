#pragma once
// The daily statistics log. Features report counters (coins and gems spent, purchases, crafts,
// invitations, session lengths, rewarded videos) into one record per UTC day of the server clock;
// every report writes the record and the list of logged days to the key-value store, so nothing is
// lost between runs. The upload sends each stored day section by section to the statistics
// address and, once it has been received, clears the log and begins a new record for today.
//
// One collector serves the run: `instance` finds it or makes the object "StatisticsCollector",
// which survives scene loads and also carries the session checker.
#include <boost/json/object.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/web_request_post.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "periphery/statistic_collector_interface.h"

namespace sky {

// The section of the day record a report goes to.
enum class StatisticType : std::int32_t {
  Total = 0,
  Action = 1,
  Object = 2,
  FB = 3,
  Session = 4,
  Crafts = 5,
  RewardedVideo = 6,
};

// The kinds of an order report.
enum class TransactionType { Reals = 0, Coins = 1, Promo = 2, Sales = 3, Bigsales = 4 };

// A base nothing derives from; kept for the collectors of later kinds.
class BaseStatisticCollector {};

class StatisticsCollector : public eng::Component {
  SKY_COMPONENT(StatisticsCollector)

 public:
  static constexpr const char* PLATFORM = "Android";
  static constexpr const char* kLogKey = "StatisticsLog";
  static constexpr std::int64_t kDay = 86400;
  // The sections of a new record, in their order.
  static constexpr const char* kSections[] = {"total", "actions", "objects", "FB", "session", "crafts",
                                              "rewardedvideo"};

  // The open day record; none until a day is opened.
  std::optional<boost::json::object> currStat;
  // The start times of the logged days, oldest first; the last is the day of currStat.
  std::vector<std::int32_t> statLog;
  // Set on a collector placed in a scene: the upload is marked as started but never runs.
  bool dryRun = false;
  // The path cursor of MergeData.
  int iterator = 0;
  // An upload has been started and has not completed.
  bool sendStatistics = false;
  // A report is being merged; the upload waits for it.
  bool isBusy = false;
  std::vector<std::unique_ptr<IStatisticCollector>> collectors;

  // The run's collector, made on first use.
  static StatisticsCollector* instance();
  // The platform name requests carry.
  static const char* GetPlatform() { return PLATFORM; }
  // The section key of a type ("" for a value no member has), and the member's name.
  static const char* SectionKey(StatisticType type);
  static const char* TypeName(StatisticType type);
  // The upload's act of a section, "" for a section that is not sent.
  static const char* ActOf(std::string_view section);
  // The "data" field of an upload: gzip, Base64, "+" and "/" as "-" and "_".
  static std::string EncodeData(std::string_view json);

  // Adds VALUE at PATH of the section of TYPE in today's record and COUNT to its "count"
  // counters, then writes the log. A path that runs through a counter is ignored whole.
  void AddToStat(StatisticType type, int value, std::vector<std::string> path, int count, bool needMerge);
  // Writes the day list and the open record.
  void PushToStore();
  // Opens a fresh record for today, listing today unless it is already the last day.
  void CreateNewStatLog();
  // The counter walk: adds VALUE at PATH (from the cursor on) under NODE. Throws
  // std::invalid_argument when the path meets a member that is not an object, or a leaf that
  // holds no integer.
  boost::json::object& MergeData(boost::json::object& node, int value, const std::vector<std::string>& path);
  void ReadLog();
  void ReadFromStore(std::int32_t day);

  // The counter at PATH of SECTION of the open record, if there is one.
  std::optional<std::int64_t> Counter(std::string_view section, const std::vector<std::string>& path) const;

  // ---- The upload ----
  void TrySentDataInvoke();
  void TrySentDataWebRequest();
  void SendStatistic(const boost::json::object& allData, const std::string& act, bool isLast);

  // Order reports; nothing calls them.
  void TransactionPostWebRequest(TransactionType type, double cost, const std::string& currencyCode,
                                 const std::string& pos, const std::string& subpos);
  eng::Routine TransactionPost(TransactionType type, double cost, std::string currencyCode, std::string pos,
                               std::string subpos);
  static RequestFields OrderFields(TransactionType type, double cost, const std::string& currencyCode,
                                   const std::string& pos, const std::string& subpos, bool withPlatform);
  static std::string OrderJson(TransactionType type, double cost, const std::string& currencyCode,
                               const std::string& pos, const std::string& subpos, bool withPlatform);

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override { v.Field("dryRun", dryRun); }

 private:
  // One upload: whether one of its watched requests has come back.
  struct Upload {
    bool ended = false;
  };
  void SendStatistic(const boost::json::object& allData, const std::string& act, bool isLast,
                     std::shared_ptr<Upload> upload);

  eng::Routine OpenDay();
  eng::Routine WaitTime();
  eng::Routine WatchRequest(WebRequestResultPtr handle, std::shared_ptr<Upload> upload);
  eng::Routine WaitOrder(WebRequestResultPtr handle);
  void Complete();
  std::int32_t Today() const;
  // Whether merging at PATH under NODE would meet a member that is not an object or a leaf that
  // holds no integer.
  static bool Blocked(const boost::json::object& node, const std::vector<std::string>& path);
};

}  // namespace sky
