// The game is killed at moments of its saves that it reports itself (a save begun, its commit begun,
// a save committed), chosen at random; every time, the store it leaves holds one whole save that
// loads: the player's document and the island documents of the same save, never parts of two.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <set>

#include "core/web_request_post.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "input/replace.h"
#include "stock/stock.h"
#include "units/unit.h"
#include "save_fixture.h"

namespace sky::test {
namespace {

namespace json = boost::json;

constexpr int kMarker = 100;  // the stock count of this item is the number of the last save
constexpr int kTravelEvery = 4;

std::string otherIsland(const std::string& scene) { return scene == "81" ? "82" : "81"; }

// What the playing game reports of save N, and then waits for the go of the test.
enum Moment : std::int32_t { kSaveBegun = 0, kCommitBegun = 1, kSaveCommitted = 2 };
struct Report {
  std::int32_t moment;
  std::int32_t save;
};

int reportFd = -1, goFd = -1;
int savingNow = 0;  // the number of the save running, 0 between saves

void report(Moment moment, int save) {
  const Report r{moment, save};
  if (::write(reportFd, &r, sizeof r) != ssize_t(sizeof r)) _exit(5);
  char go = 0;
  if (::read(goFd, &go, 1) != 1) _exit(6);
}

// The file store, reporting the start of every commit a save makes.
class ReportingStore final : public eng::KeyValueStore {
 public:
  explicit ReportingStore(std::unique_ptr<eng::SqliteStore> inner) : inner_(std::move(inner)) {}
  std::optional<eng::StoreValue> Get(std::string_view key) const override { return inner_->Get(key); }
  void Set(std::string_view key, eng::StoreValue value) override { inner_->Set(key, std::move(value)); }
  bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
  void DeleteKey(std::string_view key) override { inner_->DeleteKey(key); }
  void DeleteAll() override { inner_->DeleteAll(); }
  bool Save() override {
    if (savingNow) report(kCommitBegun, savingNow);
    return inner_->Save();
  }
  std::vector<std::string> Keys() const override { return inner_->Keys(); }
  eng::HeldChanges Held() const override { return inner_->Held(); }
  void RestoreHeld(eng::HeldChanges held) override { inner_->RestoreHeld(std::move(held)); }
  bool IsUnreadable(std::string_view key) const override { return inner_->IsUnreadable(key); }

 private:
  std::unique_ptr<eng::SqliteStore> inner_;
};

UserController* enter(const std::string& scene) {
  eng::SceneManager::LoadScene(scene);
  eng::Engine::RunFrames(1);
  UserController* uc = UserController::instance();
  if (!uc || uc->DontSave) _exit(4);
  uc->tutorialPhase = -1;
  return uc;
}

bool save(UserController* uc, int n) {
  report(kSaveBegun, n);
  savingNow = n;
  const bool saved = uc->SaveUserData();
  savingNow = 0;
  if (saved) report(kSaveCommitted, n);
  return saved;
}

// Plays forever: save N buys one unit whose capacity is N and sets the marker to N; every few saves
// the player travels to the other island, which saves first and then loads it.
[[noreturn]] void playForever(const std::string& path) {
  eng::log::setCaptureSink(nullptr, nullptr);
  eng::log::setLevel(eng::log::Level::Off);
  eng::Engine::Reset(false);
  auto store = eng::SqliteStore::Open(path);
  if (!store) _exit(2);
  eng::Prefs::Use(std::make_unique<ReportingStore>(std::move(store)));
  std::string scene = eng::Prefs::GetString("LastSceneName", "81");
  UserController* uc = enter(scene);
  int n = Stock::instance()->GetMaterialCount(kMarker);
  for (;;) {
    ++n;
    eng::GameObject* unit = SaveTest::PlaceUnit("101", {static_cast<float>(n % 50), static_cast<float>(n / 50)});
    unit->GetComponent<Unit>()->capacity = n;
    uc->BuyUnit(unit);
    Stock::instance()->SetStockValue(kMarker, n);
    if (n % kTravelEvery == 0) {
      App::instance()->needChangeWorld = true;
      App::instance()->changeWorldName = otherIsland(scene);
      if (!save(uc, n)) _exit(3);
      scene = otherIsland(scene);
      uc = enter(scene);
    } else if (!save(uc, n)) {
      _exit(3);
    }
  }
}

struct SavedState {
  int marker = 0;
  std::string scene;
  std::multiset<int> capacities;   // of every unit on every island
  std::multiset<int> onThisIsland;  // of the units of the island to load
};

json::value parsedOrNull(const eng::KeyValueStore& s, std::string_view key) {
  auto v = s.Get(key);
  if (!v || !std::holds_alternative<std::string>(*v)) return nullptr;
  auto doc = eng::json::parse(std::get<std::string>(*v));
  return doc ? *doc : json::value(nullptr);
}

// Reads the stored documents as the next load would see them; fails the test where they disagree.
SavedState readWhole(const std::string& path) {
  SavedState out;
  eng::StoreOpenReport report;
  auto s = eng::SqliteStore::Open(path, &report);
  EXPECT_TRUE(s) << report.message;
  if (!s) return out;
  const json::value user = parsedOrNull(*s, "User");
  if (user.is_null()) {
    EXPECT_TRUE(s->Keys().empty()) << "keys without a player document";
    return out;
  }
  if (const json::value* m = eng::json::path(user, {"stock", std::to_string(kMarker)})) out.marker = eng::json::asInt(*m);
  if (auto scene = s->Get("LastSceneName"); scene && std::holds_alternative<std::string>(*scene))
    out.scene = std::get<std::string>(*scene);
  EXPECT_TRUE(out.scene == "81" || out.scene == "82") << out.scene;

  const json::value current = parsedOrNull(*s, "UserCurrendWorld");
  const json::value* units = eng::json::path(current, {out.scene, "units"});
  EXPECT_TRUE(units && units->is_object()) << "no document for the island to load";
  std::map<std::string, UnitData> island;
  if (units && units->is_object())
    for (const auto& [k, v] : units->get_object()) island[std::string(k)] = UnitData::FromJson(v);
  const json::value changes = parsedOrNull(*s, "CurrentSceneChanges");
  if (const json::object* c = changes.if_object())
    for (const auto& [k, v] : *c) {
      UnitData d = UnitData::FromJson(v);
      if (d.id == 0)
        island.erase(std::string(k));
      else
        island[std::string(k)] = d;
    }
  for (const auto& [k, d] : island) {
    out.capacities.insert(d.capacity);
    out.onThisIsland.insert(d.capacity);
  }
  const json::value all = parsedOrNull(*s, "AllWorlds");
  if (const json::value* worlds = eng::json::find(all, "worlds"); worlds && worlds->is_object())
    for (const auto& [name, world] : worlds->get_object()) {
      if (name == out.scene) continue;  // its entry is older than the current document
      if (const json::value* u = eng::json::find(world, "units"); u && u->is_object())
        for (const auto& [k, v] : u->get_object()) out.capacities.insert(UnitData::FromJson(v).capacity);
    }

  std::multiset<int> expected;
  for (int i = 1; i <= out.marker; ++i) expected.insert(i);
  EXPECT_EQ(out.capacities, expected) << "the islands do not hold exactly the units of saves 1 to " << out.marker;
  return out;
}

using SaveCrashTest = SaveTest;

TEST_F(SaveCrashTest, KilledGameAlwaysLeavesOneWholeLoadableSave) {
  eng::Resources::AddText("Worlds/82", R"({"82": {"isTreasureIsland": 0, "zones": {}, "islandStock": {}, "units": {}}})");
  RegisterIsland("81");
  RegisterIsland("82");
  eng::SceneManager::Register("empty", [](eng::Scene&) {});
  const std::string path = (TempDir() / "prefs.db").string();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> savesAhead(1, kTravelEvery + 1);
  std::uniform_int_distribution<int> moments(kSaveBegun, kSaveCommitted);
  const char* const names[] = {"its save begun", "its commit begun", "its save committed"};

  constexpr int kRuns = 24;
  int last = 0;
  for (int run = 0; run < kRuns; ++run) {
    // Killed at MOMENT of save TARGET: the first of this run is the one after the last committed.
    const int target = last + savesAhead(rng);
    const auto moment = static_cast<Moment>(moments(rng));
    SCOPED_TRACE("run " + std::to_string(run) + ": killed at " + names[moment] + " of save " + std::to_string(target));
    int reports[2], gos[2];
    ASSERT_EQ(pipe(reports), 0);
    ASSERT_EQ(pipe(gos), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(reports[0]);
      close(gos[1]);
      reportFd = reports[1];
      goFd = gos[0];
      playForever(path);
    }
    close(reports[1]);
    close(gos[0]);
    bool killed = false;
    for (Report r{}; !killed;) {
      if (read(reports[0], &r, sizeof r) != ssize_t(sizeof r)) break;  // the game ended by itself
      const bool here = r.moment == moment && r.save == target;
      // A commit is killed while it runs; the other moments while the game waits on them.
      if (!here || moment == kCommitBegun) {
        const char go = 1;
        ASSERT_EQ(write(gos[1], &go, 1), 1);
      }
      if (here) killed = kill(pid, SIGKILL) == 0;
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(reports[0]);
    close(gos[1]);
    ASSERT_TRUE(killed && WIFSIGNALED(status)) << "the game stopped by itself, status " << WEXITSTATUS(status);

    const SavedState saved = readWhole(path);
    if (HasFailure()) return;
    switch (moment) {
      case kSaveBegun: EXPECT_EQ(saved.marker, target - 1) << "the last committed save"; break;
      case kCommitBegun:
        EXPECT_TRUE(saved.marker == target - 1 || saved.marker == target) << saved.marker;
        break;
      case kSaveCommitted: EXPECT_EQ(saved.marker, target) << "a committed save went missing"; break;
    }
    last = saved.marker;
    if (saved.marker == 0) continue;

    // The real load takes it: same marker, the island's units, saving on.
    eng::Prefs::Use(eng::SqliteStore::Open(path));
    UserController* uc = LoadIsland(saved.scene);
    ASSERT_TRUE(uc);
    EXPECT_FALSE(uc->DontSave);
    EXPECT_EQ(Stock::instance()->GetMaterialCount(kMarker), saved.marker);
    std::multiset<int> loaded;
    for (const auto& [k, d] : uc->unitData) loaded.insert(d.capacity);
    EXPECT_EQ(loaded, saved.onThisIsland);
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());  // closes the file, dropping the load's writes
    eng::SceneManager::LoadScene("empty");
    // The load's requests started the transport's threads: a game forked beside them would inherit
    // threads that are not there, and wait on them for ever when its engine resets.
    WebRequestPost::Shutdown();
    RunFrames(1);
    if (HasFailure()) return;
  }
  RecordProperty("saves", last);
  EXPECT_GT(last, 2 * kTravelEvery) << "the game travelled there and back";
}

}  // namespace
}  // namespace sky::test
