#pragma once
// Rebuilds the saved state from a save fetched from the game server ("sync"/"pop") and reloads the
// home island.
//
// Nothing in the store is touched until the whole answer has been read: the three documents and
// every key are built first, and only then is the store cleared and rewritten, in one commit. An
// answer that lacks a member the documents need leaves the current save exactly as it was.
#include <boost/json/fwd.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// A fetched save that cannot be restored (a member the documents need is missing or empty).
class RestoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LoadUserSaveSingleton {
 public:
  // The quest whose presence in a restored save means that the tutorial is finished.
  static constexpr const char* QUEST_ID_AFTER_TUTORIAL = "2";

  static LoadUserSaveSingleton& Instance();

  // Quest ids of the last restore (cleared at every Load).
  std::vector<std::string> missions;

  // Takes the text of a "sync"/"pop" answer; false (logged, nothing changed) when it is not a
  // restorable save. On success the store holds the restored state and "81" is loading.
  bool Load(std::string_view JSONStr);

  // Whether TEXT parses as a JSON object with "data" -> "json" an object: what may be a save.
  static bool LooksLikeSave(std::string_view text);

  // The documents of the restore, built from the parsed answer DATA. Throw RestoreError.
  boost::json::value loadBaseWorld(const boost::json::value& data) const;
  boost::json::value loadAllWorlds(const boost::json::value& data) const;
  boost::json::value loadSave(const boost::json::value& data);
  boost::json::value loadQuests(const boost::json::value& data);
  boost::json::value loadAchievements(const boost::json::value& data) const;

  // Rewrites the store with the restored documents in one commit (see the .cpp for the keys kept).
  // False when the commit failed (logged; the held changes stay for the next save).
  static bool ResetPlayerPrefs(const boost::json::value& data, const boost::json::value& baseWorld,
                               const boost::json::value& allWorlds, const boost::json::value& playerSave);
  // Writes the four rush keys from the user record; a key that cannot be read is logged and skipped.
  static void SetRush(const boost::json::value& data);

  // Keys that survive a restore with their values (and type) besides the restore's own writes.
  static const std::vector<std::string>& KeptKeys();

  // The text of the file "SERVER_USER_SAVE" in the working folder, lines joined; none (logged)
  // when it cannot be read.
  static std::optional<std::string> readJSONFromFile();
};

}  // namespace sky
