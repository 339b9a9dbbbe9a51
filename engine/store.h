#pragma once
// The game's preference store: typed string, integer and float values by key.
//
// Writes are held in memory until Save(); reads see them at once. Save() commits every
// held change in one step (one SQLite transaction), so a crash leaves the last whole save
// and never a part of one. A value keeps its type; reading it as another type gives the
// default, as a typed prefs store does.
// Paths are plain strings and the locking lives in the .cpp, so this header stays light.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

using StoreValue = std::variant<std::string, int, float>;

// The changes a store holds since its last Save (a cleared store, then values or deletions by key).
struct HeldChanges {
  bool cleared = false;
  std::vector<std::pair<std::string, std::optional<StoreValue>>> changes;
};

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual std::optional<StoreValue> Get(std::string_view key) const = 0;
  virtual void Set(std::string_view key, StoreValue value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Commits the held changes; false (logged, changes kept for the next try) on failure.
  virtual bool Save() = 0;
  // Every key, committed or held, sorted.
  virtual std::vector<std::string> Keys() const = 0;
  // The held changes, and putting them back as they were (a group of writes failed halfway).
  virtual HeldChanges Held() const = 0;
  virtual void RestoreHeld(HeldChanges held) = 0;
  // A stored row under KEY that could not be read as any value (a blob, a type it was not
  // written with): it exists, so it is not to be taken for a missing one.
  virtual bool IsUnreadable(std::string_view /*key*/) const { return false; }
};

// What the store holds under a key.
enum class StoredType { Missing, Text, Integer, Float, Unreadable };

// The shared part of both stores: committed values plus the changes held since the last Save.
class BufferedStore : public KeyValueStore {
 public:
  BufferedStore();
  ~BufferedStore() override;
  std::optional<StoreValue> Get(std::string_view key) const override;
  void Set(std::string_view key, StoreValue value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool Save() override;
  std::vector<std::string> Keys() const override;
  HeldChanges Held() const override;
  void RestoreHeld(HeldChanges held) override;
  bool IsUnreadable(std::string_view key) const override;

  bool HasUnsavedChanges() const;

 protected:
  using Entries = std::vector<std::pair<std::string, StoreValue>>;
  // Held changes sorted by key: a new value, or nullopt for a deleted key.
  using Changes = std::vector<std::pair<std::string, std::optional<StoreValue>>>;

  // Writes the changes durably, all or nothing. Called with the store's lock held.
  virtual bool Commit(bool clearFirst, const Changes& changes) = 0;
  // Drops the held changes, as a crash would.
  void DropHeld();
  // Replaces the committed values (at open). Called before the store is shared.
  void LoadCommitted(Entries values, std::vector<std::string> unreadable = {});

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// In memory only; for tests and as the fallback when no file can be used.
class MemoryStore final : public BufferedStore {
 public:
  // Forgets the changes made since the last Save, as if the game had crashed.
  void SimulateCrash() { DropHeld(); }
  // Makes the next Save fail (as a full disk would), for tests of the failure path.
  void FailNextSave() { failNext_ = true; }

 protected:
  bool Commit(bool clearFirst, const Changes& changes) override;

 private:
  bool failNext_ = false;
};

// What opening a store file found.
struct StoreOpenReport {
  enum class Outcome {
    Opened,           // an existing store was read
    Created,          // there was no file; a new store was made
    ReplacedDamaged,  // the file was damaged, moved aside, and a new store was made
    Failed,           // nothing usable (see message); the file was left untouched
  };
  Outcome outcome = Outcome::Failed;
  std::string path;
  std::string damagedCopy;  // where the damaged file went (ReplacedDamaged)
  std::string message;                // one line for the log or the player
  size_t keys = 0;                    // values read
  std::vector<std::string> unreadable;  // keys of rows kept but not readable as values
  bool uncleanEnd = false;            // the last run left its journal: it ended without closing the store
};

// A SQLite file. WAL journal, bound parameters only.
class SqliteStore final : public BufferedStore {
 public:
  // Opens (or creates) the store at PATH, creating its folder. Before anything is written the whole
  // file passes SQLite's full integrity check (it reads every page, as reading the values does, so it
  // costs about what the values' read costs). A file that is not a database or fails its check is
  // logged, renamed to "<name>.damaged-<unix time>" and replaced by a fresh store. Null when Failed.
  static std::unique_ptr<SqliteStore> Open(const std::string& path,
                                           StoreOpenReport* report = nullptr);
  ~SqliteStore() override;

  const std::string& Path() const { return path_; }

 protected:
  bool Commit(bool clearFirst, const Changes& changes) override;

 private:
  struct Db;
  explicit SqliteStore(std::string path);
  std::string path_;
  std::unique_ptr<Db> db_;
};

// Static facade over the installed store; a MemoryStore is installed at start.
// All calls are locked, so any thread may use it, although the game calls it from the main one.
class Prefs {
 public:
  static std::string GetString(std::string_view key, std::string_view def = "");
  static void SetString(std::string_view key, std::string_view value);
  static int GetInt(std::string_view key, int def = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float def = 0.f);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();
  static std::vector<std::string> Keys();
  static HeldChanges Held();
  static void RestoreHeld(HeldChanges held);
  // Tells a missing key from one holding text, a number, or a row that cannot be read.
  static StoredType TypeOf(std::string_view key);

  // Installs a backend (null installs a fresh MemoryStore). Unsaved changes of the
  // previous backend are dropped, so save first when that matters.
  static void Use(std::unique_ptr<KeyValueStore> store);
  // Opens the SQLite store at PATH and installs it; when that fails, logs an error and
  // installs a MemoryStore so the game still runs (nothing will persist).
  static StoreOpenReport OpenFile(const std::string& path);
  // $XDG_DATA_HOME (or ~/.local/share) + "/sky-islands/prefs.db".
  static std::string DefaultPath();
};

// Makes a group of writes all or none: unless Keep() is called, leaving the scope (an exception
// halfway through) puts the store's held changes back as they were when the batch began, so a later
// Save cannot commit half the group.
class PrefsBatch {
 public:
  PrefsBatch() : before_(Prefs::Held()) {}
  ~PrefsBatch() {
    if (!kept_) Prefs::RestoreHeld(std::move(before_));
  }
  PrefsBatch(const PrefsBatch&) = delete;
  PrefsBatch& operator=(const PrefsBatch&) = delete;
  void Keep() { kept_ = true; }

 private:
  HeldChanges before_;
  bool kept_ = false;
};

}  // namespace eng
