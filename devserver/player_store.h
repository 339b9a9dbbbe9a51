#pragma once
// The server's players: one row per uID holding the player's JSON document, in SQLite
// (a file, or in memory by default). Safe to use from the server's handler threads.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace devserver {

class PlayerStore {
 public:
  // ":memory:" or a file path. Throws std::runtime_error when the database cannot be opened.
  explicit PlayerStore(const std::string& path);
  ~PlayerStore();
  PlayerStore(const PlayerStore&) = delete;
  PlayerStore& operator=(const PlayerStore&) = delete;

  std::optional<std::string> document(const std::string& uid);
  void putDocument(const std::string& uid, const std::string& document, std::int64_t now);
  // Reads, changes and writes one player's document in one transaction; a new player starts as "{}".
  // Returns false (and changes nothing) when the database fails.
  bool update(const std::string& uid, std::int64_t now, const std::function<void(std::string& document)>& change);

  // The row keys that start with PREFIX, most recently updated first, at most LIMIT of them.
  std::vector<std::string> uidsWithPrefix(const std::string& prefix, std::size_t limit);

  void touchOnline(const std::string& uid, std::int64_t now);
  std::optional<std::int64_t> lastOnline(const std::string& uid);

 private:
  bool exec(const char* sql);
  std::optional<std::string> readDocument(const std::string& uid);
  bool writeDocument(const std::string& uid, const std::string& document, std::int64_t now);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace devserver
