/*
 * Counts game events into one JSON record per day and uploads the stored days. AddToStat merges a
 * report into the open record currStat and stores it under the last day in statLog, so the two
 * have to belong together. OpenDay waits for the clock and resumes or creates today's record; it
 * and a return from pause start an upload unless sendStatistics is set. The sections of each day
 * go out as separate requests, and the first watched answer, if it is no error, lets Complete
 * delete the days. Order reports are sent on their own and touch no counters.
 */
#include "periphery/statistics_collector.h"

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/network_manager.h"
#include "core/unix_time.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/net/codec.h"
#include "engine/singleton.h"
#include "engine/store.h"
#include "periphery/facebook_collector.h"
#include "periphery/session_checker.h"
#include "save/user_controller.h"

namespace sky {
namespace {

namespace json = boost::json;

// A leaf's integer: a number, or a text holding one (records written by other versions).
std::optional<std::int64_t> leafValue(const json::value& v) {
  if (v.is_int64()) return v.as_int64();
  if (v.is_uint64()) return v.as_uint64() <= std::uint64_t(std::numeric_limits<std::int64_t>::max())
                                ? std::optional<std::int64_t>(std::int64_t(v.as_uint64()))
                                : std::nullopt;
  if (v.is_string()) return eng::json::parseInt64(std::string_view(v.as_string()));
  return std::nullopt;
}

// Counters are 32-bit: a sum past either end stays at that end.
std::int32_t clamp32(std::int64_t v) {
  // 2147483600 plus 100 is 2147483700 and comes back as 2147483647.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

std::string joinDays(const std::vector<std::int32_t>& days) {
  std::string out;
  for (std::int32_t d : days) {
    if (!out.empty()) out += ',';
    out += std::to_string(d);
  }
  return out;
}

}  // namespace

StatisticsCollector* StatisticsCollector::instance() {
  return eng::SceneInstance<StatisticsCollector>::GetOrCreate("StatisticsCollector", true);
}

const char* StatisticsCollector::SectionKey(StatisticType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < 7 ? kSections[i] : "";
}

const char* StatisticsCollector::TypeName(StatisticType type) {
  static constexpr const char* names[] = {"Total", "Action", "Object", "FB", "Session", "Crafts", "RewardedVideo"};
  const int i = static_cast<int>(type);
  return i >= 0 && i < 7 ? names[i] : "";
}

// The three cost sections share one act. An empty result makes the upload skip the section, so a
// new section is not sent until it is listed here.
const char* StatisticsCollector::ActOf(std::string_view section) {
  if (section == "total" || section == "actions" || section == "objects") return "costs";
  if (section == "session") return "sessions";
  if (section == "crafts") return "crafts";
  if (section == "rewardedvideo") return "advertising";
  return "";
}

std::string StatisticsCollector::EncodeData(std::string_view text) {
  std::string data = eng::net::base64Encode(eng::net::gzipCompress(text));
  // Replaces the two base64 characters that have a meaning of their own in URLs: "a+b/c" becomes
  // "a-b_c".
  std::replace(data.begin(), data.end(), '+', '-');
  std::replace(data.begin(), data.end(), '/', '_');
  return data;
}

void StatisticsCollector::Awake() {
  collectors.clear();
  collectors.push_back(std::make_unique<FacebookCollector>());
  for (auto& c : collectors) c->Initialize();
  gameObject()->DontDestroyOnLoad();
  eng::SceneInstance<StatisticsCollector>::Set(this);
  // The sessions are counted for the whole run, on the object that lives as long.
  if (!GetComponent<SessionChecker>()) gameObject()->AddComponent<SessionChecker>();
  ReadLog();
  StartCoroutine(OpenDay(), "OpenDay");
}

void StatisticsCollector::OnDestroy() { collectors.clear(); }

// Rounds the time down to the start of its day, so that every moment of a day gives the same key.
// With a kDay of 86400, 1700000000 gives 1699920000.
std::int32_t StatisticsCollector::Today() const {
  return static_cast<std::int32_t>(UnixTime::CurrentTime() / kDay * kDay);
}

// Polls once a frame, since the day cannot be told before the clock has its time. A log that is
// not empty is uploaded even when it lists only today: the counters so far go out, and Complete
// then opens the same day with empty ones, so one day may be sent in several portions.
eng::Routine StatisticsCollector::OpenDay() {
  for (;;) {
    const UnixTime* clock = eng::SceneInstance<UnixTime>::Get();
    if (clock && clock->IsTimeGet()) break;
    co_await eng::NextFrame();
  }
  eng::log::error("StatlogCount " + std::to_string(statLog.size()));
  if (statLog.empty()) {
    CreateNewStatLog();
    co_return;
  }
  if (statLog.back() == Today())
    ReadFromStore(statLog.back());
  else
    CreateNewStatLog();
  if (!sendStatistics) TrySentDataInvoke();
}

void StatisticsCollector::OnApplicationPause(bool paused) {
  if (paused) {
    PushToStore();
    return;
  }
  StopCoroutine("WaitTime");
  StartCoroutine(WaitTime(), "WaitTime");
}

eng::Routine StatisticsCollector::WaitTime() {
  // The clock hears the resume in the same round and only then forgets its time.
  co_await eng::NextFrame();
  for (;;) {
    const UnixTime* clock = eng::SceneInstance<UnixTime>::Get();
    if (clock && clock->IsTimeGet()) break;
    co_await eng::Wait(0.3);
  }
  if (!sendStatistics) TrySentDataInvoke();
}

void StatisticsCollector::CreateNewStatLog() {
  const std::int32_t today = Today();
  // A record opened again for the day already listed last names the same key: listing it twice
  // would send that day twice.
  if (statLog.empty() || statLog.back() != today) statLog.push_back(today);
  json::object record;
  // Every section exists from the start, even if empty. The record is only in memory until the
  // next PushToStore.
  for (const char* section : kSections) record[section] = json::object();
  currStat = std::move(record);
}

void StatisticsCollector::ReadLog() {
  statLog.clear();
  const std::string text = eng::Prefs::GetString(kLogKey, "");
  std::size_t start = 0;
  // For "1699920000,1700006400" the parts end at 10 and 21, and a start of 22 ends the loop. The
  // <= lets an empty part after a trailing comma be checked too; the test for an empty text keeps
  // a missing log from being reported as a bad day.
  while (start <= text.size() && !text.empty()) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    const std::string_view part(text.data() + start, end - start);
    const auto day = eng::json::parseInt64(part);
    if (day && *day >= 0 && *day <= std::numeric_limits<std::int32_t>::max())
      statLog.push_back(static_cast<std::int32_t>(*day));
    else
      eng::log::error("StatisticsCollector: \"" + eng::log::cut(part) + "\" of " + kLogKey + " is no day; left out");
    start = end + 1;
  }
}

// When the record cannot be read, currStat is left without a value. The next AddToStat then
// creates a new one, and the day is not listed twice because it already stands last.
void StatisticsCollector::ReadFromStore(std::int32_t day) {
  const std::string text = eng::Prefs::GetString(std::to_string(day), "");
  auto parsed = eng::json::parse(text);
  if (parsed && parsed->is_object()) {
    currStat = std::move(parsed->as_object());
    return;
  }
  if (!text.empty()) eng::log::error("StatisticsCollector: the record of day " + std::to_string(day) + " is no JSON object");
  currStat.reset();
}

// The list is written even when no record is open. The record goes under the last listed day, so a
// change of day has to replace currStat as well.
void StatisticsCollector::PushToStore() {
  eng::Prefs::SetString(kLogKey, joinDays(statLog));
  if (statLog.empty() || !currStat) return;
  const std::string text = json::serialize(*currStat);
  eng::Prefs::SetString(std::to_string(statLog.back()), text);
  eng::log::debug(eng::log::cut(text));
}

// Walks the path without changing anything and tells whether MergeData would meet the wrong kind
// of value. In {"a":{"b":3}} the path a, b is free and so is a, x, which would be made new; a
// alone is blocked because it holds a group, and a, b, c because b is a number.
bool StatisticsCollector::Blocked(const json::object& node, const std::vector<std::string>& path) {
  const json::object* at = &node;
  for (std::size_t k = 0; k < path.size(); ++k) {
    const json::value* member = at->if_contains(path[k]);
    if (!member) return false;  // the rest is made new
    if (k + 1 == path.size()) return !leafValue(*member);
    if (!member->is_object()) return true;
    at = &member->as_object();
  }
  return false;
}

// Goes down one level per call, with the member iterator as the depth, so the caller must set it
// to 0 before each path. Adding 2 along a, b turns {"a":{"b":3}} into {"a":{"b":5}}, and an empty
// node into {"a":{"b":2}}. A value of the wrong kind on the way throws.
json::object& StatisticsCollector::MergeData(json::object& node, int value, const std::vector<std::string>& path) {
  const std::string& key = path.at(static_cast<std::size_t>(iterator));
  if (static_cast<std::size_t>(iterator) + 1 < path.size()) {
    json::value& child = node[key];
    // The lookup above adds a missing key as null, which becomes the next level here.
    if (child.is_null()) child = json::object();
    if (!child.is_object()) throw std::invalid_argument("\"" + key + "\" holds a counter, not counters");
    ++iterator;
    MergeData(child.as_object(), value, path);
  } else if (json::value* leaf = node.if_contains(key)) {
    const auto old = leafValue(*leaf);
    if (!old) throw std::invalid_argument("\"" + key + "\" holds counters, not a counter");
    *leaf = clamp32(*old + value);
  } else {
    node[key] = value;
  }
  return node;
}

void StatisticsCollector::AddToStat(StatisticType type, int value, std::vector<std::string> path, int count,
                                    bool needMerge) {
  isBusy = true;
  const std::string key = SectionKey(type);
  iterator = 0;
  eng::log::info(std::string("Statistic ") + TypeName(type) + " " + (path.empty() ? std::string() : path[0]));
  if (key.empty() || path.empty()) {
    eng::log::error("StatisticsCollector: a report without a section or a path is left out");
    isBusy = false;
    return;
  }
  if (!currStat) {
    CreateNewStatLog();
  } else if (!currStat->contains(key)) {
    // A stored record of another shape keeps its counters; only the missing section is added.
    eng::log::error("StatisticsCollector: the open record had no \"" + key + "\"; added");
    (*currStat)[key] = json::object();
  }

  // Every counter the report adds to, in order. They are checked before any is changed, so a
  // path that runs through a counter leaves the record as it was.
  struct Merge {
    std::vector<std::string> path;
    int value;
  };
  std::vector<Merge> merges;
  merges.push_back({path, value});
  // An Object report with the path a, b, c, value 5, count 2 and needMerge set gives four merges:
  // a, b, c by 5; a, b, count by 2; then, with b taken out, a, c by 5 and a, count by 2. Without
  // needMerge the second is left out but the last stays. Total, Crafts and RewardedVideo add the
  // value alone.
  if (type != StatisticType::Total) {
    const std::string last = path.back();
    path.back() = "count";
    if (type != StatisticType::Crafts && type != StatisticType::RewardedVideo && needMerge) merges.push_back({path, count});
    if (type == StatisticType::Object && path.size() >= 2) {
      path.erase(path.end() - 2);
      path.back() = last;
      merges.push_back({path, value});
      path.back() = "count";
      merges.push_back({path, count});
    }
  }

  json::value& section = (*currStat)[key];
  bool ignored = !section.is_object();
  // Once ignored is set, Blocked is no longer called, which also keeps as_object away from a
  // section that is no object.
  for (const Merge& m : merges) ignored = ignored || Blocked(section.as_object(), m.path);
  if (ignored) {
    eng::log::error(std::string("StatisticsCollector: a ") + TypeName(type) + " report runs through a counter; left out");
  } else {
    // Blocked looks at each path alone, but two paths of one report can still clash: for an Object
    // path a, b, b the third merge finds the group the first one made, and MergeData throws.
    try {
      for (const Merge& m : merges) {
        // The merge before left it at the depth of its own path.
        iterator = 0;
        MergeData(section.as_object(), m.value, m.path);
      }
    } catch (const std::exception& e) {
      eng::log::error(std::string("StatisticsCollector: ") + e.what());
    }
  }
  PushToStore();
  isBusy = false;
}

// Gives no value when no record is open, a step is missing, or the path ends at a group; a counter
// standing at 0 gives 0.
std::optional<std::int64_t> StatisticsCollector::Counter(std::string_view section,
                                                         const std::vector<std::string>& path) const {
  if (!currStat) return std::nullopt;
  const json::value* at = currStat->if_contains(section);
  for (const std::string& step : path) {
    if (!at || !at->is_object()) return std::nullopt;
    at = at->as_object().if_contains(step);
  }
  return at ? leafValue(*at) : std::nullopt;
}

// ---- The upload ----

void StatisticsCollector::TrySentDataInvoke() {
  // Set before the delay, so that a resume within that second does not schedule a second upload. A
  // dry run sets it too but sends nothing.
  sendStatistics = true;
  if (dryRun) return;
  Invoke("TrySentDataWebRequest", 1.0, [this] { TrySentDataWebRequest(); });
}

void StatisticsCollector::TrySentDataWebRequest() {
  if (!NetworkManager::checkInternetQuick() || isBusy || statLog.empty()) return;
  struct Part {
    json::object allData;
    std::string act;
    bool isLast;
  };
  std::vector<Part> parts;
  for (std::int32_t day : statLog) {
    const std::string dayKey = std::to_string(day);
    const std::string text = eng::Prefs::GetString(dayKey, "");
    // A day is listed as soon as its record is opened, so it may have nothing stored yet.
    if (text.empty()) continue;
    auto record = eng::json::parse(text);
    if (!record || !record->is_object()) {
      eng::log::error("StatisticsCollector: the record of day " + dayKey + " is no JSON object; not sent");
      continue;
    }
    const json::object& members = record->as_object();
    const std::size_t n = members.size();
    // Counts the sections without an act as well, so isLast can fall only on the last member of a
    // day's record. Each day thus has at most one watched request.
    std::size_t i = 0;
    for (const auto& [section, counters] : members) {
      const std::string act = ActOf(std::string_view(section));
      if (!act.empty()) {
        json::object one;
        one[section] = counters;
        json::object allData;
        allData[dayKey] = std::move(one);
        parts.push_back({std::move(allData), act, i + 1 >= n});
      }
      ++i;
    }
  }
  // Shared by the requests of all days, so that each watch can see whether another has already
  // ended the upload.
  auto upload = std::make_shared<Upload>();
  for (const Part& p : parts) SendStatistic(p.allData, p.act, p.isLast, upload);
}

void StatisticsCollector::SendStatistic(const json::object& allData, const std::string& act, bool isLast) {
  SendStatistic(allData, act, isLast, std::make_shared<Upload>());
}

void StatisticsCollector::SendStatistic(const json::object& allData, const std::string& act, bool isLast,
                                        std::shared_ptr<Upload> upload) {
  const std::string text = json::serialize(allData);
  eng::log::warning(eng::log::cut(text));
  RequestFields fields;
  fields.Add("ctr", "statistics");
  fields.Add("act", act);
  fields.Add("uID", eng::Device::UniqueId());
  fields.Add("data", EncodeData(text));
  fields.Add("platform", PLATFORM);
  fields.Add("pay", std::to_string(eng::Prefs::GetInt("vip", 0)));
  WebRequestResultPtr handle = WebRequestPost::StartSocketWebRequest(fields, WebRequestPost::RouteType::STATISTICS);
  if (isLast) StartCoroutine(WatchRequest(std::move(handle), std::move(upload)));
}

eng::Routine StatisticsCollector::WatchRequest(WebRequestResultPtr handle, std::shared_ptr<Upload> upload) {
  while (!handle->finish()) co_await eng::Wait(WebRequestPost::WAIT);
  // The first watched request back ends the upload; the later ones would clear the reports made
  // since, in today's new record.
  if (upload->ended) co_return;
  // Set for a failure too: if the first answer is an error, a later good one does not delete the
  // days.
  upload->ended = true;
  if (handle->resultString() == "ERROR") {
    // Nothing is deleted and the flag stays set: the next run sends the days again.
    eng::log::error("StatisticsCollector: the statistics upload failed; the log is kept");
    co_return;
  }
  Complete();
}

// The day keys are deleted while statLog still names them. The new record then lists today again,
// and its log entry reaches the store with the next PushToStore.
void StatisticsCollector::Complete() {
  sendStatistics = false;
  for (std::int32_t day : statLog) eng::Prefs::DeleteKey(std::to_string(day));
  eng::Prefs::DeleteKey(kLogKey);
  statLog.clear();
  CreateNewStatLog();
}

// ---- Order reports ----

std::string StatisticsCollector::OrderJson(TransactionType type, double cost, const std::string& currencyCode,
                                           const std::string& pos, const std::string& subpos, bool withPlatform) {
  static constexpr const char* names[] = {"Reals", "Coins", "Promo", "Sales", "Bigsales"};
  const int t = static_cast<int>(type);
  json::object order;
  order["type"] = t >= 0 && t < 5 ? names[t] : "";
  order["pos"] = pos;
  if (!subpos.empty()) order["subpos"] = subpos;
  order["cost"] = cost;
  order["currency"] = currencyCode;
  if (withPlatform) order["platform"] = PLATFORM;
  return eng::json::serialize(order);
}

RequestFields StatisticsCollector::OrderFields(TransactionType type, double cost, const std::string& currencyCode,
                                               const std::string& pos, const std::string& subpos, bool withPlatform) {
  // Without a user controller the device id stands in for the user id, and the level is sent as 0.
  const UserController* uc = UserController::instance();
  RequestFields fields;
  fields.Add("ctr", "orders");
  fields.Add("act", "set");
  fields.Add("uID", uc ? uc->userID : eng::Device::UniqueId());
  fields.Add("level", std::to_string(uc ? uc->userLevel : 0));
  fields.Add("order", OrderJson(type, cost, currencyCode, pos, subpos, withPlatform));
  return fields;
}

void StatisticsCollector::TransactionPostWebRequest(TransactionType type, double cost, const std::string& currencyCode,
                                                    const std::string& pos, const std::string& subpos) {
  // A report made without a connection is dropped, not kept for later.
  if (!NetworkManager::checkInternetQuick()) return;
  WebRequestResultPtr handle = WebRequestPost::StartSocketWebRequest(
      OrderFields(type, cost, currencyCode, pos, subpos, true), WebRequestPost::RouteType::NULL_);
  StartCoroutine(WaitOrder(std::move(handle)));
}

// The answer of an order report is not read.
eng::Routine StatisticsCollector::WaitOrder(WebRequestResultPtr handle) {
  while (!handle->finish()) co_await eng::Wait(WebRequestPost::WAIT);
}

// Builds the request without the platform and sends nothing.
eng::Routine StatisticsCollector::TransactionPost(TransactionType type, double cost, std::string currencyCode,
                                                  std::string pos, std::string subpos) {
  const RequestFields fields = OrderFields(type, cost, currencyCode, pos, subpos, false);
  (void)fields;
  co_return;
}

}  // namespace sky
