/*
 * Keeps preferences as a committed map plus a layer of held changes, and writes that layer out in
 * one step on Save. Reads look in the held layer first and fall back to the committed one, so a
 * pending write or deletion hides the stored value. BufferedStore owns this logic and its lock; a
 * derived store supplies Commit, which does nothing lasting in memory and runs one transaction in
 * SQLite. Opening a file checks it, moves a damaged one aside, reads the rows and hands them to
 * LoadCommitted before the store is shared. Prefs forwards to the installed store under a second
 * lock, taken before the store's own.
 */
#include "engine/store.h"

#include <sqlite3.h>
#include <unistd.h>
#include <pwd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <set>

#include "engine/log.h"

namespace eng {
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// BufferedStore

struct BufferedStore::State {
  mutable std::mutex mutex;
  std::map<std::string, StoreValue, std::less<>> committed;
  // A value here is a pending write and nullopt is a pending deletion; a key that is absent has no
  // pending change. The transparent comparator lets the maps be searched by string_view without
  // building a string.
  std::map<std::string, std::optional<StoreValue>, std::less<>> held;
  // Keys of rows that exist in the file but gave no value. They are kept out of the committed map,
  // so Get and Keys do not report them.
  std::set<std::string, std::less<>> unreadable;
  // True after DeleteAll until the next Save: the committed values then count as gone, and the
  // held entries are the ones made after the clear.
  bool clearHeld = false;
};

BufferedStore::BufferedStore() : state_(std::make_unique<State>()) {}
// Defined here because State is incomplete in the header, and unique_ptr needs the full type to
// delete it.
BufferedStore::~BufferedStore() = default;

std::optional<StoreValue> BufferedStore::Get(std::string_view key) const {
  std::lock_guard lock(state_->mutex);
  // A held nullopt is returned as it is, so a deleted key reads as missing even while its
  // committed value still exists.
  if (auto it = state_->held.find(key); it != state_->held.end()) return it->second;
  if (state_->clearHeld) return std::nullopt;
  if (auto it = state_->committed.find(key); it != state_->committed.end()) return it->second;
  return std::nullopt;
}

void BufferedStore::Set(std::string_view key, StoreValue value) {
  std::lock_guard lock(state_->mutex);
  // Searching first means a repeated write to the same key reuses the entry and allocates no
  // second key string.
  auto it = state_->held.find(key);
  if (it == state_->held.end())
    state_->held.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}

// Must not take the lock itself: Get does, and the mutex is not recursive.
bool BufferedStore::HasKey(std::string_view key) const { return Get(key).has_value(); }

void BufferedStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(state_->mutex);
  auto it = state_->held.find(key);
  // The deletion is recorded even when the key is not committed, since an unreadable row may still
  // have to be removed from the file.
  if (it == state_->held.end())
    state_->held.emplace(std::string(key), std::nullopt);
  else
    it->second.reset();
}

void BufferedStore::DeleteAll() {
  std::lock_guard lock(state_->mutex);
  // Earlier held changes are dropped because the clear overrides them. Set a=1, DeleteAll, Set b=2
  // leaves only b held, with the clear flag on.
  state_->held.clear();
  state_->clearHeld = true;
}

// Moves the held values into a list, lets Commit write it, and only then merges it into the
// committed map. The lock is held throughout, so no other thread sees the values while they are
// moved out.
bool BufferedStore::Save() {
  std::lock_guard lock(state_->mutex);
  State& s = *state_;
  // With nothing held there is no transaction to run, and the call counts as a success.
  if (!s.clearHeld && s.held.empty()) return true;
  Changes changes;
  changes.reserve(s.held.size());
  // Keys are copied but values are moved, which leaves emptied entries in the held map. That is
  // why the failure path below must put each value back. The map's order makes the list sorted by
  // key.
  for (auto& [k, v] : s.held) changes.emplace_back(k, std::move(v));
  if (!Commit(s.clearHeld, changes)) {
    // Keep everything for the next Save.
    for (auto& [k, v] : changes) s.held[k] = std::move(v);
    return false;
  }
  // The clear has to be applied before the changes, in the same order as in Commit, or it would
  // wipe the values just saved.
  if (s.clearHeld) {
    s.committed.clear();
    s.unreadable.clear();
  }
  for (auto& [k, v] : changes) {
    // A saved write or deletion has replaced or removed the unreadable row, so the key must stop
    // being reported as such.
    if (auto it = s.unreadable.find(k); it != s.unreadable.end()) s.unreadable.erase(it);
    if (v)
      s.committed.insert_or_assign(std::move(k), std::move(*v));
    else if (auto it = s.committed.find(k); it != s.committed.end())
      s.committed.erase(it);
  }
  s.held.clear();
  s.clearHeld = false;
  return true;
}

std::vector<std::string> BufferedStore::Keys() const {
  std::lock_guard lock(state_->mutex);
  std::vector<std::string> keys;
  // Committed keys with a held change are left to the second loop, which avoids duplicates and
  // deleted keys. With a and b committed, b deleted and c set, the first loop gives a and the
  // second gives c.
  if (!state_->clearHeld)
    for (const auto& [k, v] : state_->committed)
      if (!state_->held.count(k)) keys.push_back(k);
  for (const auto& [k, v] : state_->held)
    if (v) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

HeldChanges BufferedStore::Held() const {
  std::lock_guard lock(state_->mutex);
  HeldChanges out;
  out.cleared = state_->clearHeld;
  // Copies the changes, so the snapshot stays valid whatever is written to the store afterwards.
  out.changes.assign(state_->held.begin(), state_->held.end());
  return out;
}

// Replaces the whole held layer, clear flag included; changes made since the snapshot are lost,
// not merged. Committed values are not touched.
void BufferedStore::RestoreHeld(HeldChanges held) {
  std::lock_guard lock(state_->mutex);
  state_->held.clear();
  for (auto& [k, v] : held.changes) state_->held.insert_or_assign(std::move(k), std::move(v));
  state_->clearHeld = held.cleared;
}

bool BufferedStore::IsUnreadable(std::string_view key) const {
  std::lock_guard lock(state_->mutex);
  // Any held change, or a held clear, already supersedes the row in the file, so the key now
  // counts as written or deleted.
  if (state_->clearHeld || state_->held.count(key)) return false;
  return state_->unreadable.count(key) > 0;
}

bool BufferedStore::HasUnsavedChanges() const {
  std::lock_guard lock(state_->mutex);
  // A held clear counts by itself, even with no held entries.
  return state_->clearHeld || !state_->held.empty();
}

void BufferedStore::DropHeld() {
  std::lock_guard lock(state_->mutex);
  state_->held.clear();
  state_->clearHeld = false;
}

void BufferedStore::LoadCommitted(Entries values, std::vector<std::string> unreadable) {
  std::lock_guard lock(state_->mutex);
  state_->committed.clear();
  for (auto& [k, v] : values) state_->committed.insert_or_assign(std::move(k), std::move(v));
  state_->unreadable.clear();
  // The held layer is left alone here; only the committed side is replaced.
  for (auto& k : unreadable) state_->unreadable.insert(std::move(k));
}

// ---------------------------------------------------------------------------------------------
// MemoryStore

bool MemoryStore::Commit(bool, const Changes&) {
  // Nothing needs writing, since Save merges the changes into the committed map once this returns
  // true. The failure flag resets itself, so only one Save fails and the next can succeed with the
  // changes that were kept.
  if (failNext_) {
    failNext_ = false;
    log::error("Preference store (memory): save failed (simulated)");
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// SqliteStore

namespace {

// Type codes kept in the table beside each value.
enum TypeCode { kString = 0, kInt = 1, kFloat = 2 };

bool isDamageCode(int rc) {
  // Extended SQLite codes keep the primary code in the low byte. SQLITE_CORRUPT_VTAB is 267, and
  // 267 & 0xff is 11, which is SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The difference decides what happens to the user's file: Damaged gets it moved aside and
// replaced, while Failed leaves it in place and gives up. A file that is only locked or read-only
// must therefore never be reported as Damaged.
enum class Attempt { Ok, Damaged, Failed };

struct AttemptResult {
  Attempt kind = Attempt::Failed;
  std::string message;
};

}  // namespace

struct SqliteStore::Db {
  sqlite3* handle = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;

  ~Db() { close(); }
  void close() {
    // Finalizing null does nothing, so closing a half-opened or already closed Db is fine. The
    // pointers are reset so that a second close, or the destructor, does not free them again.
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    upsert = remove = nullptr;
    if (handle) sqlite3_close_v2(handle);
    handle = nullptr;
  }
  // A failed open normally still yields a handle, which carries the error text and has to be
  // closed. It is null when SQLite could not allocate one.
  std::string error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
  bool uncleanEnd = false;  // the last open found the journal of a run that did not close the store

  int exec(const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }

  AttemptResult fail(int rc, const std::string& what) const {
    // Reads the connection's latest error, so it must be called before any other statement runs on
    // the handle.
    return {isDamageCode(rc) ? Attempt::Damaged : Attempt::Failed, what + ": " + error()};
  }

  // Opens PATH, checks it and reads every value into OUT.
  AttemptResult open(const std::string& path, BufferedStore::Entries& out, std::vector<std::string>& skipped) {
    // Open may run twice on the same Db, the second time after a damaged file was moved aside.
    close();
    // NOMUTEX leaves out SQLite's own locking of the connection. Access is serialized by the
    // store's lock, which Save holds while it calls Commit.
    int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                                        SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot open");
    // SQLite falls back to read-only access when the file cannot be opened for writing, and still
    // returns SQLITE_OK. Without this test the problem would show only at the first write.
    if (sqlite3_db_readonly(handle, "main") == 1) return {Attempt::Failed, "the file is read-only"};
    // Waits up to 1000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(handle, 1000);

    // Check before writing anything: a file that is damaged or not ours must stay as it was. The
    // full check, also after a clean end: the quick one passes a file whose index no longer matches
    // its rows, which the first write would then damage further.
    {
      std::error_code ec;
      // Measured before the first statement runs, because this connection will write to the same
      // journal file. SQLite normally removes it when the last connection closes. A missing file
      // sets the error code and so counts as a clean end.
      const auto walSize = fs::file_size(fs::path(path + "-wal"), ec);
      uncleanEnd = !ec && walSize > 0;
    }
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "integrity check");
    rc = sqlite3_step(check);
    std::string verdict;
    // A sound database gives the single row "ok". Only the first row is read, as anything else
    // there already means damage.
    if (rc == SQLITE_ROW) {
      const auto* t = sqlite3_column_text(check, 0);
      verdict = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc, "integrity check");
    if (verdict != "ok") {
      // The verdict lists every broken page; the first line is enough for the log.
      const auto eol = verdict.find('\n');
      if (eol != std::string::npos) verdict = verdict.substr(0, eol) + " ...";
      if (verdict.size() > 200) verdict = verdict.substr(0, 200) + " ...";
      return {Attempt::Damaged, "integrity check failed: " + verdict};
    }

    sqlite3_stmt* read = nullptr;
    // The table's stored CREATE text serves two ends: whether a row exists tells if the table is
    // there, and the text shows which layout it has.
    rc = sqlite3_prepare_v2(handle, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                            &read, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot read schema");
    rc = sqlite3_step(read);
    std::string schema;
    if (rc == SQLITE_ROW)
      if (const auto* t = sqlite3_column_text(read, 0)) schema = reinterpret_cast<const char*>(t);
    sqlite3_finalize(read);
    read = nullptr;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc, "cannot read schema");
    const bool hasTable = rc == SQLITE_ROW;
    if (hasTable) {
      // Only prepared, never stepped: compiling the query is enough to prove that the three
      // columns exist. A missing column gives SQLITE_ERROR, which counts as Damaged here, so the
      // file is moved aside and not altered.
      rc = sqlite3_prepare_v2(handle, "SELECT key, type, value FROM prefs", -1, &read, nullptr);
      if (rc != SQLITE_OK) {
        // A database of another layout is not ours to rewrite.
        const int primary = rc & 0xff;
        return {primary == SQLITE_ERROR || isDamageCode(rc) ? Attempt::Damaged : Attempt::Failed,
                "unexpected layout: " + error()};
      }
      sqlite3_finalize(read);
      read = nullptr;
    }

    if ((rc = exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc, "cannot set journal");
    // In WAL mode FULL syncs the journal at each commit, so a finished Save also survives a power
    // loss.
    if ((rc = exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, "cannot set sync");
    // A rowid table: an update of one big value rewrites its own row's pages only, where a table
    // without rowid rereads every big row's overflow pages on the way.
    static constexpr const char* kCreate =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
    if (!hasTable) {
      rc = exec(kCreate);
      if (rc != SQLITE_OK) return fail(rc, "cannot create table");
    } else if (schema.find("WITHOUT ROWID") != std::string::npos) {
      // Stores made by earlier versions move to the rowid table in place, all or nothing.
      if ((rc = exec("BEGIN IMMEDIATE")) != SQLITE_OK) return fail(rc, "cannot migrate");
      std::string create = kCreate;
      // Turns "CREATE TABLE prefs(" into "CREATE TABLE prefs_rowid(", so the new table has the
      // same columns and can stand beside the old one until the rename.
      create.replace(create.find("prefs("), 6, "prefs_rowid(");
      rc = exec(create.c_str());
      if (rc == SQLITE_OK) rc = exec("INSERT INTO prefs_rowid(key, type, value) SELECT key, type, value FROM prefs");
      if (rc == SQLITE_OK) rc = exec("DROP TABLE prefs");
      if (rc == SQLITE_OK) rc = exec("ALTER TABLE prefs_rowid RENAME TO prefs");
      if (rc == SQLITE_OK) rc = exec("COMMIT");
      if (rc != SQLITE_OK) {
        // The message is taken before the rollback, which would overwrite the connection's last
        // error.
        AttemptResult r = fail(rc, "cannot migrate");
        exec("ROLLBACK");
        return r;
      }
      log::info("Preference store " + path + ": moved to the rowid table");
    }
    rc = sqlite3_prepare_v2(handle, "SELECT key, type, value FROM prefs", -1, &read, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot read values");
    // A first attempt can fail after reading some rows. Its leftovers must not mix with the values
    // of the fresh store.
    out.clear();
    skipped.clear();
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
      const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
      // The byte count is asked for after the text, so it matches the UTF-8 form just produced.
      // Using it keeps keys that contain a zero byte whole.
      std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(read, 0)));
      const int type = sqlite3_column_int(read, 1);
      const int storage = sqlite3_column_type(read, 2);
      // The type code and SQLite's own storage class must agree. A row where they do not is listed
      // as skipped and stays in the file.
      if (type == kString && storage == SQLITE_TEXT) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(read, 2));
        out.emplace_back(std::move(key),
                         std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(read, 2))));
      } else if (type == kInt && storage == SQLITE_INTEGER) {
        const auto i = sqlite3_column_int64(read, 2);
        // SQLite integers have 64 bits. With a 32-bit int, a stored 2147483648 is skipped rather
        // than cut down to a wrong number.
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
          skipped.push_back(std::move(key));
          continue;
        }
        out.emplace_back(std::move(key), static_cast<int>(i));
      } else if (type == kFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        out.emplace_back(std::move(key), static_cast<float>(sqlite3_column_double(read, 2)));
      } else {
        skipped.push_back(std::move(key));
      }
    }
    sqlite3_finalize(read);
    // The loop also ends on an error. Anything but SQLITE_DONE means some rows were not read, and
    // a partial set must not pass for the whole store.
    if (rc != SQLITE_DONE) return fail(rc, "cannot read values");

    // Updates the existing row on a key conflict, so one statement serves both new and changed
    // keys.
    rc = sqlite3_prepare_v2(handle,
                            "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            -1, &upsert, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot prepare");
    rc = sqlite3_prepare_v2(handle, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot prepare");
    return {Attempt::Ok, {}};
  }
};

namespace {

// Renames FROM to TO when FROM exists; false only when it exists and cannot be moved.
bool moveIfPresent(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::exists(from, ec)) return true;
  fs::rename(from, to, ec);
  return !ec;
}

fs::path damagedName(const fs::path& path) {
  const std::string base = path.string() + ".damaged-" + std::to_string(std::time(nullptr));
  // For prefs.db at time 1700000000 this gives prefs.db.damaged-1700000000, then the same name
  // with -2, -3 and so on while it is taken. A free name matters because a POSIX rename silently
  // replaces its target.
  fs::path candidate = base;
  std::error_code ec;
  for (int n = 2; fs::exists(candidate, ec) && n < 1000; ++n)
    candidate = base + "-" + std::to_string(n);
  return candidate;
}

}  // namespace

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)), db_(std::make_unique<Db>()) {}
// Closing does not save: changes still held at this point are lost.
SqliteStore::~SqliteStore() = default;

// Tries to open the file, and on damage moves it aside and tries once more. The report is filled
// on every path, also when the result is null.
std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, StoreOpenReport* report) {
  StoreOpenReport local;
  StoreOpenReport& rep = report ? *report : local;
  rep = StoreOpenReport{};
  rep.path = path;
  using Outcome = StoreOpenReport::Outcome;

  auto failed = [&](const std::string& why) -> std::unique_ptr<SqliteStore> {
    rep.outcome = Outcome::Failed;
    rep.message = "Preference store " + path + " could not be opened: " + why;
    log::error(rep.message);
    return nullptr;
  };

  const fs::path file(path);
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) return failed("cannot create folder " + file.parent_path().string() + ": " + ec.message());
  }
  // An empty file counts as not existing, since SQLite treats it as a new database; the report
  // then says Created.
  const bool existed = fs::exists(file, ec) && fs::file_size(file, ec) > 0;

  // Uses new because the constructor is private and make_unique cannot reach it.
  std::unique_ptr<SqliteStore> store(new SqliteStore(path));
  Entries values;
  std::vector<std::string> skipped;
  AttemptResult attempt = store->db_->open(path, values, skipped);

  if (attempt.kind == Attempt::Damaged) {
    // The connection must let go of the file before the rename, or it would keep using the one
    // moved aside.
    store->db_->close();
    const fs::path aside = damagedName(file);
    // The journal files go with it: a stale journal must never be replayed into the new file.
    if (!moveIfPresent(file, aside))
      return failed("it is damaged (" + attempt.message + ") and could not be moved aside");
    moveIfPresent(fs::path(path + "-wal"), fs::path(aside.string() + "-wal"));
    moveIfPresent(fs::path(path + "-shm"), fs::path(aside.string() + "-shm"));
    rep.damagedCopy = aside.string();
    log::error("Preference store " + path + " is damaged (" + attempt.message + "); moved it to " +
               rep.damagedCopy + " and started a new store");
    // The path is now free, so this creates a new store. A second failure of any kind ends the
    // attempt, with no further replacement.
    attempt = store->db_->open(path, values, skipped);
    if (attempt.kind != Attempt::Ok) return failed(attempt.message);
    rep.outcome = Outcome::ReplacedDamaged;
    rep.message = "Preference store " + path + " was damaged; kept it as " + rep.damagedCopy +
                  " and started a new store";
  } else if (attempt.kind == Attempt::Failed) {
    return failed(attempt.message);
  } else {
    rep.outcome = existed ? Outcome::Opened : Outcome::Created;
    rep.message = (existed ? "Opened preference store " : "Created preference store ") + path;
  }
  if (!skipped.empty()) {
    std::string names;
    // Keys are cut to 64 bytes each and the whole list to 300, so that odd data cannot flood the
    // log.
    for (const auto& k : skipped) names += (names.empty() ? "" : ", ") + k.substr(0, 64);
    if (names.size() > 300) names = names.substr(0, 300) + " ...";
    log::warning("Preference store " + path + ": " + std::to_string(skipped.size()) +
                 " values cannot be read and are kept as they are: " + names);
  }
  // The report must be filled before the next step moves both lists into the store.
  rep.keys = values.size();
  rep.uncleanEnd = store->db_->uncleanEnd;
  rep.unreadable = skipped;
  store->LoadCommitted(std::move(values), std::move(skipped));
  return store;
}

// Runs inside Save with the store's lock held. Every early return after BEGIN goes through abort,
// so no transaction stays open to block the next Save.
bool SqliteStore::Commit(bool clearFirst, const Changes& changes) {
  Db& db = *db_;
  auto abort = [&](const char* what) {
    // Logged first, because the resets and the rollback can change the error text. If BEGIN itself
    // failed, there is nothing to roll back and the result of ROLLBACK is ignored.
    log::error("Preference store " + path_ + ": save failed (" + what + "): " + db.error());
    sqlite3_reset(db.upsert);
    sqlite3_reset(db.remove);
    db.exec("ROLLBACK");
    return false;
  };
  if (!db.handle) return false;
  // Takes the write lock at once, so a busy database is noticed before any change is made.
  if (db.exec("BEGIN IMMEDIATE") != SQLITE_OK) return abort("begin");
  if (clearFirst && db.exec("DELETE FROM prefs") != SQLITE_OK) return abort("clear");
  for (const auto& [key, value] : changes) {
    if (!value) {
      // The table has just been emptied, so there is no row left to delete.
      if (clearFirst) continue;
      // SQLITE_STATIC means SQLite keeps the pointer and makes no copy. The strings belong to the
      // change list, which outlives the step.
      sqlite3_bind_text(db.remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (sqlite3_step(db.remove) != SQLITE_DONE) return abort("delete");
      sqlite3_reset(db.remove);
      continue;
    }
    sqlite3_stmt* st = db.upsert;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const auto* s = std::get_if<std::string>(&*value)) {
      sqlite3_bind_int(st, 2, kString);
      sqlite3_bind_text64(st, 3, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
    } else if (const auto* i = std::get_if<int>(&*value)) {
      sqlite3_bind_int(st, 2, kInt);
      sqlite3_bind_int(st, 3, *i);
    } else {
      sqlite3_bind_int(st, 2, kFloat);
      // Widening to double is exact, and narrowing on read gives back the same float: 0.1f is
      // stored as about 0.100000001 and returns as 0.1f.
      sqlite3_bind_double(st, 3, static_cast<double>(std::get<float>(*value)));
    }
    if (sqlite3_step(st) != SQLITE_DONE) return abort("write");
    // A stepped statement must be reset before it accepts new bindings; otherwise the next bind
    // fails with SQLITE_MISUSE.
    sqlite3_reset(st);
  }
  if (db.exec("COMMIT") != SQLITE_OK) return abort("commit");
  // The bound pointers refer to strings that Save moves or frees after this call, so they are
  // dropped here.
  sqlite3_clear_bindings(db.upsert);
  sqlite3_clear_bindings(db.remove);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Prefs

namespace {

struct Installed {
  // Guards the pointer as well as the calls through it, so a store cannot be replaced while
  // another thread is using it.
  std::mutex mutex;
  std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryStore>();
};

Installed& installed() {
  // Built on first use, so Prefs works with a memory store before any file is opened.
  static Installed i;
  return i;
}

template <class T>
T getTyped(std::string_view key, T def) {
  auto& in = installed();
  std::lock_guard lock(in.mutex);
  auto v = in.store->Get(key);
  if (!v) return def;
  // No conversion between types: after SetInt of 5, GetFloat with default 1 returns 1, and the
  // stored 5 stays as it is.
  if (const T* t = std::get_if<T>(&*v)) return *t;
  return def;
}

void setValue(std::string_view key, StoreValue value) {
  auto& in = installed();
  std::lock_guard lock(in.mutex);
  in.store->Set(key, std::move(value));
}

}  // namespace

std::string Prefs::GetString(std::string_view key, std::string_view def) {
  return getTyped<std::string>(key, std::string(def));
}
void Prefs::SetString(std::string_view key, std::string_view value) {
  // The string is built explicitly because string_view does not convert to std::string by itself.
  setValue(key, std::string(value));
}
int Prefs::GetInt(std::string_view key, int def) { return getTyped<int>(key, def); }
void Prefs::SetInt(std::string_view key, int value) { setValue(key, value); }
float Prefs::GetFloat(std::string_view key, float def) { return getTyped<float>(key, def); }
void Prefs::SetFloat(std::string_view key, float value) { setValue(key, value); }

StoredType Prefs::TypeOf(std::string_view key) {
  auto& in = installed();
  std::lock_guard lock(in.mutex);
  if (auto v = in.store->Get(key)) {
    if (std::holds_alternative<std::string>(*v)) return StoredType::Text;
    return std::holds_alternative<int>(*v) ? StoredType::Integer : StoredType::Float;
  }
  // Asked only after Get found nothing. Both calls happen under one lock, so the answer describes
  // a single state of the store.
  return in.store->IsUnreadable(key) ? StoredType::Unreadable : StoredType::Missing;
}

bool Prefs::HasKey(std::string_view key) {
  auto& in = installed();
  std::lock_guard lock(in.mutex);
  return in.store->HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
  auto& in = installed();
  std::lock_guard lock(in.mutex);
  in.store->DeleteKey(key);
}

void Prefs::DeleteAll() {
  auto& in = installed();
  std::lock_guard lock(in.mutex);
  in.store->DeleteAll();
}

bool Prefs::Save() {
  auto& in = installed();
  std::lock_guard lock(in.mutex);
  return in.store->Save();
}

std::vector<std::string> Prefs::Keys() {
  auto& in = installed();
  std::lock_guard lock(in.mutex);
  return in.store->Keys();
}

HeldChanges Prefs::Held() {
  auto& in = installed();
  std::lock_guard lock(in.mutex);
  return in.store->Held();
}

void Prefs::RestoreHeld(HeldChanges held) {
  auto& in = installed();
  std::lock_guard lock(in.mutex);
  in.store->RestoreHeld(std::move(held));
}

void Prefs::Use(std::unique_ptr<KeyValueStore> store) {
  if (!store) store = std::make_unique<MemoryStore>();
  // Declared outside the locked block so that it is destroyed after the lock is released. Closing
  // a database can take time, and other threads need not wait for it.
  std::unique_ptr<KeyValueStore> old;
  {
    auto& in = installed();
    std::lock_guard lock(in.mutex);
    old = std::exchange(in.store, std::move(store));
  }
  // OLD is closed here, outside the lock.
}

StoreOpenReport Prefs::OpenFile(const std::string& path) {
  StoreOpenReport report;
  auto store = SqliteStore::Open(path, &report);
  if (store) {
    // A replaced file was already logged as an error while opening, so it is not logged again.
    if (report.outcome != StoreOpenReport::Outcome::ReplacedDamaged) log::info(report.message);
    Use(std::move(store));
  } else {
    log::error("Preferences are kept in memory only for this run; nothing will be saved to " + path);
    Use(std::make_unique<MemoryStore>());
  }
  return report;
}

std::string Prefs::DefaultPath() {
  std::string base;
  // A relative or empty value is ignored, as the XDG rules require absolute paths.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
      // The password database is the fallback when HOME is unset or empty; if that gives nothing
      // either, the current folder is used. With HOME=/home/user the base is
      // /home/user/.local/share.
      if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    base = std::string(home && home[0] ? home : ".") + "/.local/share";
  }
  return base + "/sky-islands/prefs.db";
}

}  // namespace eng
