// Saving and loading the player's state on a generated island of 5,000 units with a full "User"
// document, on the SQLite store the game uses. Targets on this machine: a save under 10 ms, a load
// under 50 ms (medians).
#include <benchmark/benchmark.h>
#include <boost/json/value.hpp>

#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

#include "core/app.h"
#include "core/lang.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "world/island.h"
#include "input/replace.h"
#include "units/unit.h"
#include "save/user_controller.h"

namespace {

namespace json = boost::json;
constexpr int kUnits = 5000;
constexpr int kPendingChanges = 100;

// Draws straight from the generator with %, not through a library distribution, so the same seed
// gives the same units with any standard library. Sids run from 100 to 499 and cells from 0 to
// 119; two units may share a cell.
json::value unitRecord(int id, std::mt19937& rng) {
  json::object u;
  u["sid"] = std::to_string(100 + static_cast<int>(rng() % 400));
  u["id"] = id;
  u["x"] = static_cast<int>(rng() % 120);
  u["z"] = static_cast<int>(rng() % 120);
  u["rotation"] = rng() % 2 ? 1 : -1;
  u["level"] = static_cast<int>(rng() % 5);
  u["upgrade"] = 1700000000 + static_cast<int>(rng() % 100000);
  u["crafted"] = 1700000000 + static_cast<int>(rng() % 100000);
  // A braced list is evaluated left to right, so the three draws keep a fixed order.
  u["formulaId"] = json::array{std::to_string(rng() % 90), std::to_string(rng() % 90), std::to_string(rng() % 90)};
  u["capacity"] = static_cast<int>(rng() % 20);
  u["islandName"] = "Island" + std::to_string(1 + rng() % 6);
  return u;
}

json::value world(std::mt19937& rng) {
  json::object units;
  // The key and the record's id are the same number, which lets a pending change replace a unit by
  // its key.
  for (int id = 1; id <= kUnits; ++id) units[std::to_string(id)] = unitRecord(id, rng);
  json::object zones;
  // Zones are spread over Island1 to Island6: zone 5 gives Island6 and zone 6 wraps to Island1.
  for (int z = 1; z <= 40; ++z) zones[std::to_string(z)] = "Island" + std::to_string(1 + z % 6);
  return json::object{{"isTreasureIsland", 0}, {"zones", zones}, {"islandStock", json::object()}, {"units", units}};
}

// A long-played player: every member the save writes, and some it only carries.
json::value fullUser(std::mt19937& rng) {
  // Makes n consecutive keys starting at from, with values 0 to 4999; counts(50, 100) fills keys
  // 100 to 149. It captures the generator by reference, so each call moves the sequence on for
  // whatever is drawn next.
  auto counts = [&](int n, int from) {
    json::object o;
    for (int i = 0; i < n; ++i) o[std::to_string(from + i)] = static_cast<int>(rng() % 5000);
    return o;
  };
  // Each value is JSON kept as a string, so the saved document holds it escaped, unlike the nested
  // objects that offers makes.
  auto texts = [&](int n, const char* shape) {
    json::object o;
    for (int i = 0; i < n; ++i) o[std::to_string(1000 + i)] = shape;
    return o;
  };
  auto offers = [&](int n, const char* type) {
    json::object o;
    for (int i = 0; i < n; ++i)
      o[std::to_string(i)] = json::object{{"sid", std::to_string(i)}, {"type", type}, {"startTime", 1700000000},
                                          {"buyed", false}};
    return o;
  };
  json::object ach;
  for (int i = 0; i < 150; ++i) ach[std::to_string(i)] = json::object{{"stage", i % 4}, {"count", i * 3}};
  json::array heroes;
  for (int sid : {162, 163, 292, 532}) heroes.push_back(json::object{{"_SID", sid}, {"_busy", false}, {"_instanceSID", 0}});
  json::array zones, ended;
  for (int i = 1; i <= 40; ++i) zones.push_back(i);
  for (int i = 0; i < 30; ++i) ended.push_back(3000 + i);
  // The generated keys are 100 to 399, so the four set below are additions and the stock has 304
  // entries.
  json::object stock = counts(300, 100);
  stock["2"] = 40;
  stock["3"] = 120000;
  stock["4"] = 9000;
  stock["5"] = 300;
  return json::object{
      {"shop", counts(50, 100)},
      {"stock", stock},
      {"shipHold", counts(20, 200)},
      {"shipLevel", 4},
      {"trades2", counts(30, 700)},
      {"buyedCharacters", heroes},
      {"instances", texts(10, R"({"roomSid":1,"finishTime":1700000000,"personagesSids":[162,163]})")},
      {"openZones", zones},
      {"levels", 42},
      {"quests", texts(300, R"({"finish":0,"missionAndCount":{"1":3,"2":0}})")},
      {"achivements", ach},
      {"event", json::object{{"id", 12}, {"points", 3400}, {"missions", counts(20, 1)}}},
      {"Clicker", json::object{{"level", 3}, {"clicks", 12000}}},
      {"boss", json::object{{"spawned", 2}}},
      {"actions", offers(20, "actions")},
      {"sales", offers(20, "sales")},
      {"bigsale", offers(5, "bigsale")},
      {"bulks", offers(10, "bulks")},
      {"tPhase", -1},
      {"lastLevel", "81"},
      {"mBox", json::object{{"stage", 2}, {"time", 1700000000}}},
      {"portLevel", 3},
      {"endedInst", ended},
      {"showRateWind", "no"},
      {"showFBWind", "yes"},
      {"newUpdateQuests", json::array{501, 502, 503}},
      {"calendarGifts", json::object{{"1", json::array{1, 2, 3}}}},
      {"collectedReward", json::array{1, 2}},
      {"freebie", "3"},
      {"ResourcesUpdateCapacity2837", 1},
      {"newSale", ""},
      {"rewardedVideo", json::object{{"views", 7}}},
      {"gameRatingSave", counts(50, 1)},
      {"giftTimes", counts(40, 90000)},
  };
}

// Storage covers sids 2 to 999, which takes in the generated units (100 to 499), the stock, the
// heroes and the unit 101 that Play buys. Levels go up to 60, beyond the player's 42; level 42 has
// the threshold 42 * 42 * 10 = 17640.
std::string config() {
  json::object storage;
  for (int sid = 2; sid < 1000; ++sid) storage[std::to_string(sid)] = json::object{{"type", "Decor"}};
  json::array levels;
  for (int l = 0; l <= 60; ++l) levels.push_back(json::object{{"experience", l * l * 10}});
  return eng::json::serialize(json::object{{"storage", storage}, {"crafting", json::object()}, {"levels", levels}});
}

// Owns the temporary directory and the store file in it for one benchmark run. The constructor
// only writes the documents and registers the scene; Load builds the island from them.
class Island {
 public:
  Island() {
    eng::log::setLevel(eng::log::Level::Error);
    eng::Engine::Reset(true);
    eng::Resources::Reset();
    eng::Resources::SetRoot(std::filesystem::path(SKY_SOURCE_DIR) / "assets");
    eng::Resources::AddText("dataJSON/game", config());
    sky::Lang::SetTable({}, "en");
    // The process id in the name keeps two runs at the same time from sharing a store.
    dir_ = std::filesystem::temp_directory_path() / ("sky-bench-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    eng::Prefs::OpenFile((dir_ / "prefs.db").string());

    // The fixed seed gives each Island the same documents. The world, the changes and the user
    // draw from this one generator in turn, so moving one of them changes the data of those after
    // it.
    std::mt19937 rng(7);
    const json::value island = world(rng);
    json::object changes;
    // Ids are drawn from those on the island and may repeat; a repeated id overwrites the earlier
    // change, so there are at most 100 changes.
    for (int i = 0; i < kPendingChanges; ++i) {
      const int id = 1 + static_cast<int>(rng() % kUnits);
      changes[std::to_string(id)] = unitRecord(id, rng);
    }
    eng::Prefs::SetString("User", eng::json::serialize(fullUser(rng)));
    // The key "81" must match LastSceneName and the registered scene. The same island goes into
    // the current world and into the document of all islands.
    eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(json::object{{"81", island}}));
    eng::Prefs::SetString("AllWorlds", eng::json::serialize(json::object{{"worlds", json::object{{"81", island}}}}));
    eng::Prefs::SetString("CurrentSceneChanges", eng::json::serialize(changes));
    eng::Prefs::SetString("LastSceneName", "81");
    eng::Prefs::Save();

    // The names matter: Play looks up "Island1/Units" to place its units.
    eng::SceneManager::Register("81", [](eng::Scene&) {
      eng::GameObject::Create("App")->AddComponent<sky::App>();
      auto* island = eng::GameObject::Create("Island1");
      island->AddComponent<sky::Island>();
      eng::GameObject::Create("Units", island);
      eng::GameObject::Create("UserController")->AddComponent<sky::UserController>();
    });
  }
  ~Island() {
    // The order counts: the game ends first, then the store is let go, and only then is its
    // directory deleted. The error code keeps a failed deletion from throwing out of the
    // destructor.
    eng::Engine::Reset(true);
    eng::Prefs::Use(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The result belongs to the loaded scene, not to the caller. The single frame runs within the
  // timed part of the load benchmark.
  static sky::UserController* Load() {
    eng::SceneManager::LoadScene("81");
    eng::Engine::RunFrames(1);
    return sky::UserController::instance();
  }

  // A few units changed since the last save, as between two periodic saves.
  static void Play(sky::UserController* uc, int round) {
    eng::GameObject* units = eng::FindObject("Island1/Units");
    // Each round fills cells 0 to 4 of a row of its own: round 1 uses row 1, and rows repeat only
    // after 100 rounds. The units are not removed, so 40 iterations add 200 to the 5,000.
    for (int i = 0; i < 5; ++i) {
      auto* go = eng::GameObject::Create("101(Clone)", units);
      auto* unit = go->AddComponent<sky::Unit>();
      unit->sid = "101";
      unit->capacity = round;
      go->AddComponent<sky::Replace>()->positionInGrid = {static_cast<float>(i), static_cast<float>(round % 100)};
      // The sid, capacity and grid position are set before the purchase is reported, so the
      // controller is handed a complete unit.
      uc->BuyUnit(go);
    }
  }

 private:
  std::filesystem::path dir_;
};

void BM_LoadIsland(benchmark::State& state) {
  Island island;
  for (auto _ : state) {
    sky::UserController* uc = Island::Load();
    // Checks that the load gave a usable game, so that a quick failure is not reported as a fast
    // load.
    if (!uc || uc->DontSave || uc->unitData.Count() < kUnits) state.SkipWithError("the island did not load");
    benchmark::DoNotOptimize(uc);
  }
}

// Loads once and then saves the same running game again and again. Buying the units is paused out,
// so the time is that of SaveUserData alone.
void BM_SaveIsland(benchmark::State& state) {
  Island island;
  sky::UserController* uc = Island::Load();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Island::Play(uc, ++round);
    state.ResumeTiming();
    if (!uc->SaveUserData()) state.SkipWithError("the save did not run");
  }
}

// A travel writes the whole island into the document of all islands.
void BM_SaveIslandTravel(benchmark::State& state) {
  Island island;
  sky::UserController* uc = Island::Load();
  // Set after Load, because the scene creates the App. The target "82" differs from the loaded
  // "81", which makes the save that of a departure.
  sky::App::instance()->needChangeWorld = true;
  sky::App::instance()->changeWorldName = "82";
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Island::Play(uc, ++round);
    state.ResumeTiming();
    if (!uc->SaveUserData()) state.SkipWithError("the save did not run");
  }
}

// Fixed iteration counts bound how far Play grows the island, so the repetitions measure islands
// of equal size. Each repetition constructs its own Island.
BENCHMARK(BM_LoadIsland)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveIsland)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveIslandTravel)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
