#pragma once
// The home island "81" with the HUD's top panel, the window registry and a fixture configuration of
// quests: the player's save is the new player's, its "quests" replaced by the case's records.
#include <boost/json/value.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace sky {
class QuestManager;
class UnixTime;
class UserController;
class TopPanel;
class WindowManager;
}  // namespace sky

namespace sky::test {

// One configured quest: ID, PARENT (its JSON text), a usual quest ("type" "0") shown on "81", enabled,
// no update, and the given missions (one "storage" mission of item 10 needing 3 by default) and bonus.
// EXTRA is a text of more members (", \"level\": \"4\""); a default it names is left out.
std::string QuestRecord(int id, const std::string& parent, const std::string& extra = "",
                        const std::string& missions = "",
                        const std::string& bonus = R"({"materials": {"3": 10, "4": 2}})");
// A mission record.
std::string Mission(const std::string& controller, const std::string& event, const std::string& target,
                    int need, const std::string& score = "0");
// A configuration of the quests given (texts of QuestRecord joined by commas), the items they use and
// the report index INDEX (the JSON text of "questsIndex"); STORAGE adds items (", \"90\": {...}") and
// SECTIONS more sections (", \"cutscene\": {...}").
std::string QuestConfig(const std::string& quests, const std::string& index = "{}", const std::string& storage = "",
                        const std::string& sections = "");

class QuestTest : public EngineTest {
 protected:
  explicit QuestTest(const std::string& quests, const std::string& index = "{}", const std::string& storage = "",
                     const std::string& sections = "")
      : config_(QuestConfig(quests, index, storage, sections)) {}
  void SetUp() override;
  void TearDown() override;
  // Stores the player's save with these quest records (id -> JSON text) and tutorial phase, then
  // loads the island.
  void LoadWithQuests(const boost::json::object& quests, int tutorialPhase = -1);

  // The saved record of quest ID ("" when the save lacks it).
  std::string Saved(const std::string& id) const;
  // The ids of the open quests, in their order, and those in the quest strip.
  std::vector<std::string> Open() const;
  std::vector<std::string> Strip() const;
  // Counts of the open quest ID by mission number.
  std::map<int, int> Counts(const std::string& id) const;
  // Opens ID with these counts, as a load would.
  void Begin(const std::string& id, std::map<int, int> counts);
  // Opens or closes a window in the registry's list.
  eng::GameObject* OpenAWindow();
  void CloseTheWindow(eng::GameObject* window);
  // Lets a queued reward show, then closes its window, which pays it; false when none showed.
  bool CloseRewardWindow();

  static constexpr std::int64_t kNow = 1'800'000'000;
  // The user document, before the island loads (the new player's save).
  boost::json::object user;
  QuestManager* quests = nullptr;
  UserController* uc = nullptr;
  UnixTime* clock = nullptr;
  TopPanel* top = nullptr;
  WindowManager* wm = nullptr;

 private:
  std::string config_;
};

}  // namespace sky::test
