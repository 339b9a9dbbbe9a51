#pragma once
// What the local game server was told at start: the shared salt, the clock, the store-version block
// and the test switches (forced failures, held replies).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

// "ctr/act", "ctr/*" or "*": which requests a test switch applies to.
struct RouteMatch {
  std::string ctr;  // "*" matches any
  std::string act;  // "*" matches any
  static std::optional<RouteMatch> parse(std::string_view text);
  bool matches(std::string_view ctr, std::string_view act) const;
};

bool anyMatches(const std::vector<RouteMatch>& list, std::string_view ctr, std::string_view act);

struct Settings {
  std::string salt;
  std::optional<std::int64_t> fixedTime;  // else the wall clock
  // Seconds added to the clock, read from this file (a whole number) at every reply: a test lets
  // game time pass by writing it, and the game hears the time at its next resume.
  std::filesystem::path clockOffsetFile;
  // The "user"/"time" reply's "data"."version" block.
  bool versionBlock = true;
  std::string storeVersion;          // "android": the newest version in the store ("" means no check)
  std::string storeCritical = "0";   // "critical": "1" when the update is mandatory
  std::optional<std::string> appVersion;  // "user"/"version" answers "data"."appVersion", else an empty body
  std::filesystem::path dataDir;     // data files served to later requests
  // The game's configuration ("storage" and the rest), read by routes that check a building's data.
  std::filesystem::path configFile;
  std::vector<RouteMatch> failRoutes;   // answer HTTP 500
  std::vector<RouteMatch> stallRoutes;  // hold the reply for stallMs
  int stallMs = 0;
  // The reply outcomes a test plays: the request never reaches its route and the connection ends
  // without an answer; the route is not run and the answer is a refusal ({"data": {"error": ...}});
  // the request arrives twice (the second is answered as a repeat).
  std::vector<RouteMatch> dropRoutes;
  std::vector<RouteMatch> refuseRoutes;
  std::vector<RouteMatch> twiceRoutes;
  // "http://127.0.0.1:<port>" once the port is bound: addresses of what this server serves itself.
  std::string selfUrl;
};

}  // namespace devserver
