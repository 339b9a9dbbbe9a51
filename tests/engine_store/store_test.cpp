/*
 * Drives the in-memory and SQLite stores, and the Prefs facade over them, through writes, deletes
 * and saves, then compares what can be read back. Pending changes must be visible at once through
 * the same store, but survive a reopen or a simulated crash once a Save has succeeded. Files for
 * the opening tests are made by the store itself, by raw SQLite calls or by patching bytes, and
 * the open report, the log and the file left behind are then examined. Prefs holds one store for
 * the whole process, so the tests that install one finish with Prefs::Use(nullptr).
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "engine/store.h"
#include "support/scratch.h"

namespace {

using eng::KeyValueStore;
using eng::MemoryStore;
using eng::Prefs;
using eng::SqliteStore;
using eng::StoreOpenReport;
using eng::StoreValue;
using sky::test::LogCapture;
using sky::test::TempDir;
namespace fs = std::filesystem;
using namespace std::string_literals;

// Reads in binary so that two files can be compared byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content of the file. The stream closes on return, so the bytes are written
// out before a caller opens the path again.
void writeAll(const fs::path& p, const std::string& data) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << data;
}

// ---------------------------------------------------------------------------------------------
// The semantics table, run on both stores: each case is a list of steps and the values
// expected afterwards, checked before Save, after Save and (for the file) after reopening.

struct Step {
  // The value is used by Set alone. DeleteAll and Save also ignore the key, which is why the table
  // passes "" there.
  enum Op { Set, Delete, DeleteAll, Save } op;
  std::string key;
  StoreValue value{};
};

using Expect = std::vector<std::pair<std::string, std::optional<StoreValue>>>;

// An expected std::nullopt means the key must be absent, which differs from a key that holds an
// empty string.
struct Case {
  const char* name;
  std::vector<Step> steps;
  Expect expect;
};

// Far larger than one database page: at 4096 bytes a page, 300000 characters need more than 73
// pages, so the value cannot be stored within a single one.
const std::string kBig(300000, 'x');

// The table is built on the first call, from inside a test, so kBig is already initialised when it
// is copied in. The s suffix on the NUL case matters: without it the literal would be read as a C
// string and end after "a".
const std::vector<Case>& cases() {
  static const std::vector<Case> c = {
      {"string", {{Step::Set, "User", std::string("{\"level\":3}")}},
       {{"User", std::string("{\"level\":3}")}}},
      {"int extremes", {{Step::Set, "min", INT32_MIN}, {Step::Set, "max", INT32_MAX}},
       {{"min", INT32_MIN}, {"max", INT32_MAX}}},
      {"float exact", {{Step::Set, "f", 0.1f}, {Step::Set, "neg", -1234.5f}},
       {{"f", 0.1f}, {"neg", -1234.5f}}},
      {"empty string is a value", {{Step::Set, "e", std::string()}}, {{"e", std::string()}}},
      {"keys are case-sensitive and keep marks",
       {{Step::Set, "clickRateButton?", 1}, {Step::Set, "clickratebutton?", 2}},
       {{"clickRateButton?", 1}, {"clickratebutton?", 2}, {"clickRateButton", std::nullopt}}},
      {"text with NUL, quotes and non-ASCII",
       {{Step::Set, "t", "a\0b'\";DROP TABLE prefs;--Ёж"s}},
       {{"t", "a\0b'\";DROP TABLE prefs;--Ёж"s}}},
      {"large text", {{Step::Set, "AllWorlds", kBig}}, {{"AllWorlds", kBig}}},
      {"new type replaces old",
       {{Step::Set, "k", 5}, {Step::Save, ""}, {Step::Set, "k", std::string("five")}},
       {{"k", std::string("five")}}},
      {"delete key", {{Step::Set, "a", 1}, {Step::Save, ""}, {Step::Delete, "a"}}, {{"a", std::nullopt}}},
      {"delete then set again", {{Step::Set, "a", 1}, {Step::Delete, "a"}, {Step::Set, "a", 2}},
       {{"a", 2}}},
      {"delete all then set",
       {{Step::Set, "a", 1}, {Step::Set, "b", 2}, {Step::Save, ""}, {Step::DeleteAll, ""}, {Step::Set, "c", 3}},
       {{"a", std::nullopt}, {"b", std::nullopt}, {"c", 3}}},
      {"set then delete all", {{Step::Set, "a", 1}, {Step::DeleteAll, ""}}, {{"a", std::nullopt}}},
      {"delete of a missing key", {{Step::Delete, "nothing"}}, {{"nothing", std::nullopt}}},
  };
  return c;
}

// ASSERT_TRUE in a void helper leaves only the helper. After a failed Save the remaining steps are
// skipped, but the calling test goes on to its own checks.
void run(KeyValueStore& s, const std::vector<Step>& steps) {
  for (const auto& st : steps) {
    switch (st.op) {
      case Step::Set: s.Set(st.key, st.value); break;
      case Step::Delete: s.DeleteKey(st.key); break;
      case Step::DeleteAll: s.DeleteAll(); break;
      case Step::Save: ASSERT_TRUE(s.Save()); break;
    }
  }
}

// HasKey and Get must agree on each listed key. Keys the store holds beyond the list are not
// noticed here, so a case that expects a key to be gone has to name it with std::nullopt.
void check(const KeyValueStore& s, const Expect& expect, const char* when) {
  for (const auto& [key, want] : expect) {
    SCOPED_TRACE(std::string(when) + ", key " + key);
    EXPECT_EQ(s.HasKey(key), want.has_value());
    EXPECT_EQ(s.Get(key), want);
  }
}

TEST(StoreSemantics, MemoryStoreTable) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    MemoryStore s;
    run(s, c.steps);
    check(s, c.expect, "before save");
    // Commits what the steps left pending. The crash below drops uncommitted changes, so after
    // this save it must change nothing.
    ASSERT_TRUE(s.Save());
    check(s, c.expect, "after save");
    s.SimulateCrash();
    check(s, c.expect, "after crash");
  }
}

TEST(StoreSemantics, SqliteStoreTable) {
  TempDir dir;
  int n = 0;
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    // Each case gets its own file; with a shared one, rows saved by an earlier case would show up
    // in the next.
    const std::string path = dir.file("case" + std::to_string(n++) + ".db");
    {
      // This store lives in its own block, so it is closed before the file is opened again and the
      // last check reads what reached the disk.
      auto s = SqliteStore::Open(path);
      ASSERT_TRUE(s);
      run(*s, c.steps);
      check(*s, c.expect, "before save");
      ASSERT_TRUE(s->Save());
      check(*s, c.expect, "after save");
    }
    StoreOpenReport report;
    auto again = SqliteStore::Open(path, &report);
    ASSERT_TRUE(again);
    EXPECT_EQ(report.outcome, StoreOpenReport::Outcome::Opened);
    check(*again, c.expect, "after reopen");
  }
}

TEST(StoreSemantics, FacadeGetOfTheWrongTypeGivesTheDefault) {
  Prefs::Use(std::make_unique<MemoryStore>());
  Prefs::SetInt("i", 7);
  Prefs::SetFloat("f", 1.5f);
  Prefs::SetString("s", "12");

  EXPECT_EQ(Prefs::GetInt("i"), 7);
  // A stored type is not converted on reading: the int 7 is neither "7" as text nor 7.0 as float,
  // so the caller's default comes back.
  EXPECT_EQ(Prefs::GetString("i", "def"), "def");
  EXPECT_EQ(Prefs::GetFloat("i", -1.f), -1.f);
  EXPECT_EQ(Prefs::GetInt("f", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("f"), 1.5f);
  EXPECT_EQ(Prefs::GetInt("s", -1), -1);  // a numeric text is still a text
  EXPECT_EQ(Prefs::GetString("s"), "12");
  EXPECT_EQ(Prefs::GetString("missing"), "");
  EXPECT_EQ(Prefs::GetInt("missing", 42), 42);
  EXPECT_TRUE(Prefs::HasKey("f"));
  // The keys were set in the order i, f, s and come back sorted.
  EXPECT_EQ(Prefs::Keys(), (std::vector<std::string>{"f", "i", "s"}));

  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("i"));
  Prefs::Use(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Transactions: what a crash or a failed save leaves.

TEST(StoreTransactions, WritesWithoutSaveAreLostAfterReopen) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  {
    auto s = SqliteStore::Open(path);
    ASSERT_TRUE(s);
    s->Set("kept", 1);
    s->Set("replaced", std::string("old"));
    s->Set("removed", 3);
    ASSERT_TRUE(s->Save());
    // One pending change of each kind follows the save: an overwrite, a new key and a delete.
    // After the reopen each must be undone, giving "old", no "unsaved" key and 3 again.
    s->Set("replaced", std::string("new"));
    s->Set("unsaved", 4);
    s->DeleteKey("removed");
    EXPECT_TRUE(s->HasUnsavedChanges());
  }  // closed without Save, as a crash would
  auto s = SqliteStore::Open(path);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Get("kept"), StoreValue(1));
  EXPECT_EQ(s->Get("replaced"), StoreValue(std::string("old")));
  EXPECT_EQ(s->Get("removed"), StoreValue(3));
  EXPECT_FALSE(s->HasKey("unsaved"));
}

TEST(StoreTransactions, DeleteAllIsPartOfTheNextSave) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  {
    auto s = SqliteStore::Open(path);
    s->Set("a", 1);
    s->Set("b", 2);
    ASSERT_TRUE(s->Save());
    s->DeleteAll();
    s->Set("c", 3);
    // Keys shows the pending state: a and b are already hidden and c is visible, although the file
    // still holds a and b. The block then ends without a Save.
    EXPECT_EQ(s->Keys(), std::vector<std::string>{"c"});
  }
  {
    auto s = SqliteStore::Open(path);
    EXPECT_EQ(s->Keys(), (std::vector<std::string>{"a", "b"}));  // the DeleteAll was not saved
    s->DeleteAll();
    s->Set("c", 3);
    ASSERT_TRUE(s->Save());
  }
  auto s = SqliteStore::Open(path);
  EXPECT_EQ(s->Keys(), std::vector<std::string>{"c"});
}

TEST(StoreTransactions, MemoryStoreCrashDropsOnlyUnsavedWrites) {
  MemoryStore s;
  s.Set("a", 1);
  ASSERT_TRUE(s.Save());
  // The pending changes include a DeleteAll between two sets. The crash has to go back to the
  // saved map {a: 1}, not merely remove the keys written last.
  s.Set("a", 2);
  s.Set("b", 3);
  s.DeleteAll();
  s.Set("c", 4);
  s.SimulateCrash();
  EXPECT_EQ(s.Keys(), std::vector<std::string>{"a"});
  EXPECT_EQ(s.Get("a"), StoreValue(1));
}

TEST(StoreTransactions, FailedSaveKeepsTheChangesForTheNextSave) {
  LogCapture logs;
  MemoryStore s;
  s.Set("a", 1);
  // The failure is used up by one Save, so the second Save below succeeds without any new Set.
  s.FailNextSave();
  EXPECT_FALSE(s.Save());
  EXPECT_TRUE(logs.has(eng::log::Level::Error, "save failed"));
  EXPECT_EQ(s.Get("a"), StoreValue(1));  // still visible
  EXPECT_TRUE(s.HasUnsavedChanges());
  ASSERT_TRUE(s.Save());
  // Reading "a" before this point would not prove the retry worked, since pending values are
  // visible too. After the crash only a committed value can answer.
  s.SimulateCrash();
  EXPECT_EQ(s.Get("a"), StoreValue(1));
}

TEST(StoreTransactions, SqliteSaveFailureIsReportedAndRetried) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  auto s = SqliteStore::Open(path);
  ASSERT_TRUE(s);
  s->Set("a", 1);
  // Another connection holds the write lock past the busy timeout.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
  // write. The store's Save therefore finds the file locked although this connection changes
  // nothing.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture logs;
    EXPECT_FALSE(s->Save());
    EXPECT_TRUE(logs.has(eng::log::Level::Error, path));
  }
  // Releases the write lock; the same Save can then succeed with the change the store has kept.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(s->Get("a"), StoreValue(1));
  ASSERT_TRUE(s->Save());
  // Closes the store first, so the value below is read from the file by a new one.
  s.reset();
  EXPECT_EQ(SqliteStore::Open(path)->Get("a"), StoreValue(1));
}

// ---------------------------------------------------------------------------------------------
// Opening: damaged files are kept aside, never replaced silently.

struct Damage {
  const char* name;
  // Creates the damaged file at the given path. It runs before the store under test opens that
  // path.
  std::function<void(const std::string& path)> make;
};

// Writes keys "key0", "key1" and so on, each with 500 equal letters, so the number of keys sets
// the size: 200 keys give about 100000 bytes of values, or more than 24 pages of 4096. A path that
// already holds a store keeps its other keys.
void makeValidStore(const std::string& path, int keys) {
  auto s = SqliteStore::Open(path);
  for (int i = 0; i < keys; ++i) s->Set("key" + std::to_string(i), std::string(500, char('a' + i % 26)));
  ASSERT_TRUE(s->Save());
}

// The first column of the first row SQLite answers to SQL on the file at PATH, read only.
std::string firstAnswer(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // Opened read only, so that asking a question cannot alter the database under test. If the file
  // cannot be opened or the SQL cannot be prepared, the statement stays null, no row is delivered
  // and the answer is empty, the same as for a NULL column.
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  std::string answer;
  if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
    answer = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return answer;
}

// A store whose key index, on a page of its own past the first, lists "key15/" where its row holds
// "key150": every page is well formed and in order, only the index and the rows disagree.
void makeIndexDisagree(const std::string& path) {
  makeValidStore(path, 300);
  // The store was closed when makeValidStore returned. SQLite moves a write-ahead journal into the
  // main file when the last connection closes, so the bytes read here include the index.
  std::string bytes = readAll(path);
  constexpr std::size_t kPage = 4096;
  bool changed = false;
  // Pages are counted from 0 here, so starting at 1 skips the first page, which also holds the
  // file header. The loop stops after one patched page.
  for (std::size_t page = 1; page * kPage < bytes.size() && !changed; ++page) {
    if (bytes[page * kPage] != '\x0a') continue;  // a leaf page of an index
    const std::size_t at = bytes.find("key150", page * kPage);
    // The search runs to the end of the file, so a hit can lie in a later page of another kind.
    // For page 3, only offsets from 12288 up to 16383 count.
    if (at == std::string::npos || at >= (page + 1) * kPage) continue;
    // Offset 5 is the final "0" of "key150". "/" comes directly before "0" in ASCII, so "key15/"
    // still sorts after "key15" and before "key151", and the page stays in order.
    bytes[at + 5] = '/';
    changed = true;
  }
  ASSERT_TRUE(changed) << "no index page holds key150";
  writeAll(path, bytes);
}

TEST(StoreOpening, DamagedFileIsMovedAsideAndAFreshStoreMade) {
  const std::vector<Damage> damages = {
      {"not a database", [](const std::string& p) { writeAll(p, "this is not a database at all\n"); }},
      {"overwritten pages",
       [](const std::string& p) {
         makeValidStore(p, 200);
         // Opening for both input and output keeps the existing content; output alone would empty
         // the file first.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         // Starts 100 bytes into the second page. The 8000 bytes cover offsets 4196 to 12195,
         // which lie within the second and third pages, so the file header on the first page stays
         // valid.
         f.seekp(4096 + 100);
         f << std::string(8000, '\x5a');
       }},
      {"an index that no longer matches its rows, past the first page",
       [](const std::string& p) {
         makeIndexDisagree(p);
         // The quick check takes it for whole; the first write through the index would damage it further.
         EXPECT_EQ(firstAnswer(p, "PRAGMA quick_check"), "ok");
         EXPECT_NE(firstAnswer(p, "PRAGMA integrity_check"), "ok");
       }},
      {"database of another layout",
       [](const std::string& p) {
         // This file is sound as a database and even has a table named prefs, but with other
         // columns. It must be set aside like a corrupt one.
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.name);
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    d.make(path);
    // Taken before Open, because Open moves the file. The copy set aside is compared with these
    // bytes later.
    const std::string original = readAll(path);

    LogCapture logs;
    StoreOpenReport report;
    auto s = SqliteStore::Open(path, &report);
    ASSERT_TRUE(s);
    EXPECT_EQ(report.outcome, StoreOpenReport::Outcome::ReplacedDamaged);
    EXPECT_TRUE(logs.has(eng::log::Level::Error, path));
    EXPECT_NE(report.message.find("damaged"), std::string::npos);

    // The damaged bytes are kept under the reported name.
    ASSERT_FALSE(report.damagedCopy.empty());
    EXPECT_EQ(fs::path(report.damagedCopy).parent_path(), dir.path());
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // name is left open.
    EXPECT_EQ(fs::path(report.damagedCopy).filename().string().rfind("prefs.db.damaged-", 0), 0u);
    EXPECT_EQ(readAll(report.damagedCopy), original);

    // The new store is empty and works.
    EXPECT_TRUE(s->Keys().empty());
    s->Set("fresh", 1);
    ASSERT_TRUE(s->Save());
    // The new store has to be closed before the path is opened again. The outcome Opened then
    // shows that the replacement is not itself taken for damaged.
    s.reset();
    StoreOpenReport again;
    auto reopened = SqliteStore::Open(path, &again);
    EXPECT_EQ(again.outcome, StoreOpenReport::Outcome::Opened);
    EXPECT_EQ(reopened->Get("fresh"), StoreValue(1));
  }
}

TEST(StoreOpening, StoreOfTheOldLayoutMovesToTheRowidTableAndKeepsItsData) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Rows are written by hand in the old table form. The type column is 0 for text, 1 for int and
    // 2 for float, as the reads below confirm, and 0.5 is exact in a float, so it can be compared
    // for equality.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                 "INSERT INTO prefs VALUES('User', 0, '{\"levels\":4}'), ('coins', 1, 12), ('volume', 2, 0.5);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  // Joins the SQL of the objects in the schema into one string, so that a leftover table or a
  // remaining WITHOUT ROWID clause can be found by a text search.
  auto schema = [&] { return firstAnswer(path, "SELECT group_concat(sql, ';') FROM sqlite_master"); };
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE(open == 0 ? "first open: migrates" : "second open: nothing left to do");
    StoreOpenReport report;
    auto s = SqliteStore::Open(path, &report);
    ASSERT_TRUE(s);
    EXPECT_EQ(report.outcome, StoreOpenReport::Outcome::Opened);
    EXPECT_EQ(s->Get("User"), StoreValue("{\"levels\":4}"s));
    EXPECT_EQ(s->Get("coins"), StoreValue(12));
    EXPECT_EQ(s->Get("volume"), StoreValue(0.5f));
    s->Set("coins", 13);
    ASSERT_TRUE(s->Save());
    s.reset();
    const std::string sql = schema();
    EXPECT_EQ(sql.find("WITHOUT ROWID"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("prefs_rowid"), std::string::npos) << sql;
    auto again = SqliteStore::Open(path);
    EXPECT_EQ(again->Get("coins"), StoreValue(13));
    // Puts back the 12 that the start of the loop expects: each pass reads 12, saves 13, reads 13
    // and saves 12.
    again->Set("coins", 12);
    ASSERT_TRUE(again->Save());
  }
}

TEST(StoreOpening, TheReportTellsAnUncleanEnd) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  makeValidStore(path, 3);
  StoreOpenReport report;
  auto s = SqliteStore::Open(path, &report);
  ASSERT_TRUE(s);
  // makeValidStore closed its store normally, so this open must not report an unclean end.
  EXPECT_FALSE(report.uncleanEnd);
  s->Set("late", 1);
  ASSERT_TRUE(s->Save());
  // A copy taken while the store is open is what a killed run leaves: the file and its journal.
  const std::string copy = dir.file("killed.db");
  fs::copy_file(path, copy);
  // SQLite normally removes the journal when the last connection closes, so the copy must be made
  // while s is open. The row "late" may so far exist only in the journal; without it the copy
  // could lack that save.
  fs::copy_file(path + "-wal", copy + "-wal");
  s.reset();
  auto killed = SqliteStore::Open(copy, &report);
  ASSERT_TRUE(killed);
  EXPECT_TRUE(report.uncleanEnd);
  EXPECT_EQ(killed->Get("late"), StoreValue(1));
}

TEST(StoreOpening, RowsThatCannotBeReadAreKeptAndReportedNotMissing) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  {
    auto s = SqliteStore::Open(path);
    s->Set("ok", std::string("text"));
    ASSERT_TRUE(s->Save());
  }
  {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Three kinds of unreadable row: a blob marked as text, a text marked as int, and a type
    // number, 7, that the store does not know. The table accepts them because raw SQL bypasses the
    // store.
    sqlite3_exec(db,
                 "INSERT INTO prefs VALUES('User', 0, x'00ff10'), ('AllWorlds', 1, 'text under an integer'),"
                 "('UserCurrendWorld', 7, 'a type of no version');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  LogCapture logs;
  StoreOpenReport report;
  auto s = SqliteStore::Open(path, &report);
  ASSERT_TRUE(s);
  EXPECT_EQ(report.unreadable.size(), 3u);
  EXPECT_TRUE(logs.has(eng::log::Level::Warning, "User"));
  Prefs::Use(std::move(s));
  for (const char* key : {"User", "AllWorlds", "UserCurrendWorld"}) {
    SCOPED_TRACE(key);
    // GetString gives "" for these keys just as for a missing one, so TypeOf is the way to tell
    // lost data from no data.
    EXPECT_EQ(Prefs::TypeOf(key), eng::StoredType::Unreadable);
    EXPECT_EQ(Prefs::GetString(key), "");
  }
  EXPECT_EQ(Prefs::TypeOf("ok"), eng::StoredType::Text);
  EXPECT_EQ(Prefs::TypeOf("none"), eng::StoredType::Missing);
  // Saving an unrelated key must neither rewrite nor delete the unreadable rows.
  Prefs::SetInt("other", 1);
  ASSERT_TRUE(Prefs::Save());
  // Releases the store before the file is examined through a direct connection.
  Prefs::Use(nullptr);
  // The rows are exactly as they were.
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  // Counts the rows whose key still has its original blob or type number. A dropped or converted
  // row would bring the count below 3.
  sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE (key = 'User' AND value = x'00ff10') OR "
                     "(key = 'AllWorlds' AND type = 1) OR (key = 'UserCurrendWorld' AND type = 7)", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 3);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST(StoreOpening, ReportsCreatedOpenedAndFailed) {
  TempDir dir;
  StoreOpenReport r;
  const std::string path = dir.file("sub/folder/prefs.db");  // folders are created
  ASSERT_TRUE(SqliteStore::Open(path, &r));
  EXPECT_EQ(r.outcome, StoreOpenReport::Outcome::Created);

  // The file already exists with no keys, so this fills it through the ordinary open path, and the
  // next report must count three keys.
  makeValidStore(path, 3);
  ASSERT_TRUE(SqliteStore::Open(path, &r));
  EXPECT_EQ(r.outcome, StoreOpenReport::Outcome::Opened);
  EXPECT_EQ(r.keys, 3u);

  // A path that cannot be a file is a failure, and nothing there is moved.
  fs::create_directories(dir.path() / "adir");
  LogCapture logs;
  EXPECT_FALSE(SqliteStore::Open(dir.file("adir"), &r));
  EXPECT_EQ(r.outcome, StoreOpenReport::Outcome::Failed);
  EXPECT_TRUE(fs::is_directory(dir.path() / "adir"));
  EXPECT_TRUE(logs.has(eng::log::Level::Error, dir.file("adir")));
}

TEST(StoreOpening, FacadeFallsBackToMemoryWhenTheFileCannotBeUsed) {
  TempDir dir;
  fs::create_directories(dir.path() / "adir");
  LogCapture logs;
  auto report = Prefs::OpenFile(dir.file("adir"));
  EXPECT_EQ(report.outcome, StoreOpenReport::Outcome::Failed);
  EXPECT_TRUE(logs.has(eng::log::Level::Error, "memory only"));
  // After the failed open the facade still works. Save returns true although no file is behind it,
  // so its result alone does not tell a caller that data will persist; the report does.
  Prefs::SetInt("still", 1);
  EXPECT_TRUE(Prefs::Save());
  EXPECT_EQ(Prefs::GetInt("still"), 1);
  Prefs::Use(nullptr);
}

TEST(StoreOpening, FacadePersistsThroughTheFile) {
  TempDir dir;
  const std::string path = dir.file("prefs.db");
  Prefs::OpenFile(path);
  Prefs::SetString("LastSceneName", "81");
  ASSERT_TRUE(Prefs::Save());
  Prefs::SetString("LastSceneName", "unsaved");
  Prefs::Use(nullptr);  // drops the unsaved change
  Prefs::OpenFile(path);
  EXPECT_EQ(Prefs::GetString("LastSceneName"), "81");
  Prefs::Use(nullptr);
}

using sky::test::EnvVar;

TEST(StoreOpening, DefaultPathFollowsXdgDataHome) {
  {
    EnvVar xdg("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(Prefs::DefaultPath(), "/data/home/sky-islands/prefs.db");
  }
  {
    EnvVar xdg("XDG_DATA_HOME", "relative/ignored");  // only absolute paths count
    // HOME is set as well, so the expected fallback path does not depend on who runs the test.
    EnvVar home("HOME", "/home/player");
    EXPECT_EQ(Prefs::DefaultPath(), "/home/player/.local/share/sky-islands/prefs.db");
  }
}

TEST(StoreThreads, ConcurrentWritersLoseNothing) {
  Prefs::Use(std::make_unique<MemoryStore>());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 500; ++i) {
        // The thread number is part of the key, so no two threads write the same one and 4 x 500
        // writes must leave exactly 2000 keys. A smaller count means a lost write.
        Prefs::SetInt("t" + std::to_string(t) + "-" + std::to_string(i), i);
        Prefs::GetInt("t0-0");
        // Each thread saves at i = 0, 100, 200, 300 and 400, while the others may be writing. A
        // change that arrives during a save must not be dropped with those just committed.
        if (i % 100 == 0) Prefs::Save();
      }
    });
  // The count is meaningful only after the writers have finished.
  for (auto& th : threads) th.join();
  EXPECT_EQ(Prefs::Keys().size(), 2000u);
  EXPECT_EQ(Prefs::GetInt("t3-499"), 499);
  Prefs::Use(nullptr);
}

}  // namespace
