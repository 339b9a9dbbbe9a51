// The game is killed at random moments while it plays and saves; every time, the store it leaves
// holds one whole save that loads: the player's document and the island documents of the same
// save, never parts of two.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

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

UserController* enter(const std::string& scene) {
  eng::SceneManager::LoadScene(scene);
  eng::Engine::RunFrames(1);
  UserController* uc = UserController::instance();
  if (!uc || uc->DontSave) _exit(4);
  uc->tutorialPhase = -1;
  return uc;
}

// Plays forever: save N buys one unit whose capacity is N and sets the marker to N; every few saves
// the player travels to the other island, which saves first and then loads it.
[[noreturn]] void playForever(const std::string& path) {
  eng::log::setCaptureSink(nullptr, nullptr);
  eng::log::setLevel(eng::log::Level::Off);
  eng::Engine::Reset(false);
  auto store = eng::SqliteStore::Open(path);
  if (!store) _exit(2);
  eng::Prefs::Use(std::move(store));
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
      if (!uc->SaveUserData()) _exit(3);
      scene = otherIsland(scene);
      uc = enter(scene);
    } else if (!uc->SaveUserData()) {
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
  std::uniform_int_distribution<int> delayUs(2000, 150000);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int last = 0, runs = 0;
  for (; runs < 40 && std::chrono::steady_clock::now() < deadline; ++runs) {
    SCOPED_TRACE("run " + std::to_string(runs));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) playForever(path);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself, status " << WEXITSTATUS(status);

    const SavedState saved = readWhole(path);
    if (HasFailure()) return;
    EXPECT_GE(saved.marker, last) << "a committed save went missing";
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
    RunFrames(1);
    if (HasFailure()) return;
  }
  RecordProperty("runs", runs);
  RecordProperty("saves", last);
  EXPECT_GE(runs, 10);
  EXPECT_GT(last, kTravelEvery) << "the game never got past its first travel";
}

}  // namespace
}  // namespace sky::test
