#pragma once
// The configuration changes the game server keeps ("gamedata"/"getdiff"): asked once per run,
// merged into a cache in the key-value store, and laid over every newly parsed configuration.
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace sky {

class RequestFields;

// How the server caches reach the game server: through the request transport (WebRequestPost, on
// the default route), whose callback hands the reply text, or "Error", back on the main thread.
// Tests may put another sender in its place.
class ConfigRequests {
 public:
  using Reply = std::function<void(const std::string& text)>;
  using Sender = std::function<void(const RequestFields& fields, Reply reply)>;

  // An empty sender restores the transport.
  static void SetSender(Sender sender);
  static void Send(const RequestFields& fields, Reply reply);
};

class GameDataFromServer {
 public:
  // Loads the cache (emptied first when the application version changed) and asks the server for
  // the changes since the later of LASTUPDATETIME and the time of the last merged answer.
  // Does nothing once the answer of this run has been handled.
  static void TryLoadGameData(std::int64_t lastUpdateTime, const std::string& updateID);
  // Lays deep copies of the cached changes over a configuration document (never adds sections).
  static void GetActualGameData(boost::json::value& gameDataJson);
  // The server's answer has been handled, successfully or not.
  static bool IsReady();

  // Replaces the cache by the built-in "dataJSON/testGame" merged into an empty one, stored like an
  // answer. A developer aid.
  static void Test();

  // The steps, public for the tests.
  static void GetGameDataFromServer(std::int64_t lastUpdateTime, const std::string& updateID);
  static void WebRequestPost_RequestGameData(const std::string& answer);
  // Merges and stores; false (logged, cache untouched) when the changes are malformed.
  static bool WriteGameData(const boost::json::value& json);
  // The cache, or null before TryLoadGameData.
  static const boost::json::value* Cache();
  // Forgets the run's state (not the stored keys).
  static void Reset();
};

}  // namespace sky
