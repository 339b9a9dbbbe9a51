#pragma once
// The achievements: three stages each, every stage a mission whose need is measured against one
// running count. Features report their actions here in the shape of their quest reports; the report
// index ("dataJSON/achivements") names which achievements listen to which controller and event.
// Complete, uncollected stages are counted for the HUD counter, and a stage marked by "level" is
// reported to the games service.
#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/singleton.h"

namespace sky {

struct AchivementItemData {
  int stage = 0;  // stages collected
  int count = 0;  // the running progress count; it only grows
};

class AchivementManager {
 public:
  static AchivementManager* instance() { return &eng::Lazy<AchivementManager>::Get(); }
  static constexpr const char* kIndexResource = "dataJSON/achivements";
  static constexpr const char* kCountKey = "achCount";
  static constexpr const char* kGamesKey = "needConnectGameServices";

  // One achievement of the configuration, read once so that a report costs no tree walks.
  struct Config {
    std::vector<int> needs;    // per mission, in stage order
    std::vector<int> targets;  // the first mission's "target"
    int level = 0;             // the stage reported to the games service; 0 for none
    std::string google;        // the games service's id
  };

  // Progress per achievement id, in the configuration's order.
  std::vector<std::pair<int, AchivementItemData>> achivements;
  int complAchCount = 0;
  // The configuration's "ach" and the report index.
  boost::json::value data;
  boost::json::value achivementsData;

  // GAMEDATA is the configuration's "ach", LOADDATA the saved "achivements"; either may be null.
  void LoadAchivements(const boost::json::value* gameData, const boost::json::value* loadData);
  // The report of one action: COUNT for the achievements of the index under CONTROLLER and EVENT
  // whose first mission targets SID (the first of them only when SID is 0).
  void CheckAction(std::string_view controller, std::string_view event, int sid, int count);
  void CheckAchivementComplete();
  void checkGameServicesAchivementComplete(int id);
  // Reads the report index.
  void SerializeJSON();

  // The saved map (id -> {"stage", "count"}); nothing before the first load, so the save keeps
  // what it read.
  std::optional<boost::json::value> achivementsSaveData() const;
  AchivementItemData* Find(int id);
  const Config* ConfigOf(int id) const;

 private:
  void EnsureStarted();
  std::vector<int>& Candidates(std::string_view controller, std::string_view event);

  bool started_ = false, loaded_ = false;
  std::vector<Config> configs_;  // parallel to achivements
  std::unordered_map<int, std::size_t> indexOf_;
  // controller + '\n' + event -> positions in achivements, in the index's order.
  std::unordered_map<std::string, std::vector<int>> candidates_;
  std::string key_;
};

}  // namespace sky
