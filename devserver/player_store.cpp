/*
 * Keeps one row per uID in a SQLite table and reads or writes it through short-lived prepared
 * statements. One connection serves all callers: the public operations hold mutex_ for their whole
 * run, while the private helpers take no lock and count on the caller holding it. update() joins a
 * read and a write of the document into one transaction. Document writes move "updated", which
 * orders the prefix search, and touchOnline() moves "last_online".
 */
#include "devserver/player_store.h"

#include <sqlite3.h>

#include <stdexcept>

#include "engine/log.h"

namespace devserver {
namespace {

// Owns one prepared statement for a scope. A failed prepare leaves stmt null, which operator bool
// reports and sqlite3_finalize accepts as a no-op.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) stmt = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt); }
  explicit operator bool() const { return stmt != nullptr; }
  void bind(int i, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may die before the step.
    // Parameter numbers start at 1.
    sqlite3_bind_text(stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void bind(int i, std::int64_t n) { sqlite3_bind_int64(stmt, i, n); }
};

}  // namespace

PlayerStore::PlayerStore(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which must be closed. Its message is copied
    // first because it belongs to the handle, and the close happens here because a throwing
    // constructor never reaches the destructor.
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open the player database " + path + ": " + why);
  }
  sqlite3_busy_timeout(db_, 2000);
  if (!exec("CREATE TABLE IF NOT EXISTS players ("
            " uid TEXT PRIMARY KEY,"
            " doc TEXT NOT NULL DEFAULT '{}',"
            " last_online INTEGER NOT NULL DEFAULT 0,"
            " updated INTEGER NOT NULL DEFAULT 0)")) {
    std::string why = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot prepare the player database " + path + ": " + why);
  }
}

PlayerStore::~PlayerStore() { sqlite3_close(db_); }

bool PlayerStore::exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  eng::log::error(std::string("players: ") + (message ? message : "unknown error") + " in: " + sql);
  sqlite3_free(message);
  return false;
}

std::optional<std::string> PlayerStore::readDocument(const std::string& uid) {
  Statement s(db_, "SELECT doc FROM players WHERE uid = ?1");
  if (!s) return std::nullopt;
  s.bind(1, uid);
  if (sqlite3_step(s.stmt) != SQLITE_ROW) return std::nullopt;
  // The text is fetched before its byte count, so the count describes the UTF-8 form and embedded
  // zero bytes survive.
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
  return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s.stmt, 0)));
}

bool PlayerStore::writeDocument(const std::string& uid, const std::string& document, std::int64_t now) {
  Statement s(db_,
              "INSERT INTO players(uid, doc, updated) VALUES(?1, ?2, ?3)"
              " ON CONFLICT(uid) DO UPDATE SET doc = excluded.doc, updated = excluded.updated");
  if (!s) return false;
  s.bind(1, uid);
  s.bind(2, document);
  s.bind(3, now);
  return sqlite3_step(s.stmt) == SQLITE_DONE;
}

std::optional<std::string> PlayerStore::document(const std::string& uid) {
  std::lock_guard lock(mutex_);
  return readDocument(uid);
}

void PlayerStore::putDocument(const std::string& uid, const std::string& document, std::int64_t now) {
  std::lock_guard lock(mutex_);
  if (!writeDocument(uid, document, now)) eng::log::error("players: cannot store the document of " + uid);
}

bool PlayerStore::update(const std::string& uid, std::int64_t now,
                         const std::function<void(std::string& document)>& change) {
  std::lock_guard lock(mutex_);
  // IMMEDIATE takes the write lock before the read, so no other connection can change the row in
  // between.
  if (!exec("BEGIN IMMEDIATE")) return false;
  std::string document = readDocument(uid).value_or("{}");
  try {
    // CHANGE runs with mutex_ held, and std::mutex does not nest: calling this store from inside
    // it would deadlock. If it throws, the transaction is undone and the exception goes on to the
    // caller.
    change(document);
  } catch (...) {
    exec("ROLLBACK");
    throw;
  }
  if (!writeDocument(uid, document, now)) {
    eng::log::error("players: cannot store the document of " + uid);
    exec("ROLLBACK");
    return false;
  }
  return exec("COMMIT");
}

std::vector<std::string> PlayerStore::uidsWithPrefix(const std::string& prefix, std::size_t limit) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  // A range on the key, not LIKE: the prefix is the client's text and may hold "%" or "_".
  Statement s(db_, "SELECT uid FROM players WHERE uid >= ?1 AND substr(uid, 1, ?2) = ?1"
                   " ORDER BY updated DESC, uid LIMIT ?3");
  if (!s) return out;
  s.bind(1, prefix);
  s.bind(2, static_cast<std::int64_t>(prefix.size()));
  s.bind(3, static_cast<std::int64_t>(limit));
  while (sqlite3_step(s.stmt) == SQLITE_ROW) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
    out.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s.stmt, 0)));
  }
  return out;
}

void PlayerStore::touchOnline(const std::string& uid, std::int64_t now) {
  std::lock_guard lock(mutex_);
  // A new row gets the default document and NOW in both columns. An existing row keeps its
  // "updated", so being online does not move it in uidsWithPrefix().
  Statement s(db_,
              "INSERT INTO players(uid, last_online, updated) VALUES(?1, ?2, ?2)"
              " ON CONFLICT(uid) DO UPDATE SET last_online = excluded.last_online");
  if (!s) return;
  s.bind(1, uid);
  s.bind(2, now);
  if (sqlite3_step(s.stmt) != SQLITE_DONE) eng::log::error("players: cannot mark " + uid + " online");
}

std::optional<std::int64_t> PlayerStore::lastOnline(const std::string& uid) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT last_online FROM players WHERE uid = ?1");
  if (!s) return std::nullopt;
  s.bind(1, uid);
  if (sqlite3_step(s.stmt) != SQLITE_ROW) return std::nullopt;
  // A row that only writeDocument() has filled gives the column default 0, not nullopt.
  return sqlite3_column_int64(s.stmt, 0);
}

}  // namespace devserver
