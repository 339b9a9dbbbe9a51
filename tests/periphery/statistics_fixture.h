#pragma once
// The statistics on an island scene of tests/support: the player state (its level names the
// sessions), a server clock that the test sets, the quick internet check answered by `online`,
// and, when a test starts it, the local game server as the statistics address.
#include <boost/json/value.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/devserver_process.h"
#include "support/island_fixture.h"

namespace sky {
class StatisticsCollector;
class UnixTime;
}  // namespace sky

namespace sky::test {

inline constexpr std::string_view kStatisticsConfig = R"({
  "storage": {
    "3": {"preview": "coins", "type": "Material", "title": "Coins"},
    "5": {"preview": "gems", "type": "Material", "title": "Gems"}
  },
  "crafting": {}, "levels": [{"experience": 0}, {"experience": 10}], "ach": {}
})";

// 2023-11-14 22:13:20 UTC, its day and the next.
inline constexpr std::int64_t kT0 = 1700000000;
inline constexpr std::int32_t kDay0 = 1699920000;
inline constexpr std::int32_t kDay1 = kDay0 + 86400;
inline constexpr const char* kDevice = "stat-device-1";

class StatisticsTest : public IslandTest {
 protected:
  StatisticsTest() : IslandTest(kStatisticsConfig) {}
  void SetUp() override;
  void TearDown() override;

  // The server time as if it had just arrived.
  void SetNow(std::int64_t t);
  // The collector of this run; its day opens at once while the time is known.
  StatisticsCollector* Collector();
  // A new run on the same store: the collector is made again, and the time NOW arrives.
  StatisticsCollector* Restart(std::int64_t now);
  // The application goes to the background and comes back.
  static void Pause();
  static void Resume();

  // Starts the local game server (with ARGS) and points every address at it.
  void UseLocalServer(const std::vector<std::string>& args = {});
  // What the server kept of this device ("statistics"/"read"): {"days", "sent", "orders", ...}.
  boost::json::value Kept();
  // The section requests the server got, in the order the client sent them.
  std::vector<boost::json::value> SentInOrder();
  // Game frames, each once the replies on their way have come, until DONE; false after SECONDS of
  // game time.
  static bool RunRepliedUntil(const std::function<bool()>& done, double seconds = 30);
  // SECONDS of game frames the same way: what the game sends in them has reached the server after.
  static void RunRepliedFor(double seconds);

  // The record stored for DAY ("" when none), and the stored day list.
  static std::string Stored(std::int32_t day);
  static std::string StoredLog();

  bool online = true;
  UnixTime* clock = nullptr;
  testsupport::DevServerProcess server;
};

// An independent decoder of the upload's "data": URL-safe Base64, then gzip (zlib itself).
std::string DecodeUploadData(std::string_view data);

}  // namespace sky::test
