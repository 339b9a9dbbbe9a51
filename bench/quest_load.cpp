// Loading the quests at an island's start: 2,000 saved records against 3,000 configured quests, 300
// of them children that an update added under finished quests (the missed-children check opens
// them, a third pre-counted from the placed units). Target on this machine: median under 20 ms.
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include "core/app.h"
#include "engine/scene.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "support/bench_quests.h"

namespace {

namespace json = boost::json;

// The four id ranges join without gaps. Config, User and the final check all compute their bounds
// from these constants, so a changed size carries through, but the ids in the notes beside them do
// not.
constexpr int kFinished = 1000;   // 1 .. 1000: done
constexpr int kOpen = 1000;       // 1001 .. 2000: open, in the save
constexpr int kNewChildren = 300; // 2001 .. 2300: under done quests, not yet in the save
constexpr int kConfigured = 3000; // 2301 .. 3000: under the new children

json::object Mission(const char* controller, const char* event, int target, const char* score) {
  return json::object{{"controller", controller}, {"event", event}, {"target", json::array{target}}, {"need", "3"},
                      {"score", score},           {"skip", 3},      {"find", 1}};
}

std::string Config() {
  json::object quests;
  for (int id = 1; id <= kConfigured; ++id) {
    // Ids 1 to 2000 keep parent 0. A new child hangs under a finished quest: 2001 gives 1 + 1 = 2,
    // and 2300 gives 1 + 300 = 301. The rest hang under the new children: 2301 % 300 is 201, so
    // its parent is 2202.
    int parent = 0;
    if (id > kFinished + kOpen && id <= kFinished + kOpen + kNewChildren)
      parent = 1 + id % kFinished;
    else if (id > kFinished + kOpen + kNewChildren)
      parent = kFinished + kOpen + 1 + id % kNewChildren;
    // Ids divisible by 3 get score "1" on the second mission, which makes 100 of the 300 new
    // children. Its target 160 is the unit whose count the benchmark sets.
    json::object missions{{"1", Mission("building", "storage", 10, "0")},
                          {"2", Mission("field", "instance", 160, id % 3 ? "0" : "1")}};
    quests[std::to_string(id)] = json::object{
        {"ID", id},        {"parent", std::to_string(parent)}, {"type", "0"},        {"enable", "1"},
        {"update", ""},    {"dream", json::array{81}},          {"missions", missions},
        {"bonus", json::object{{"materials", json::object{{"3", 10}}}}}};
  }
  json::array levels{json::object{{"experience", 0}}, json::object{{"experience", 1000000000}}};
  return json::serialize(json::object{{"quests", quests}, {"questsIndex", json::object{}}, {"levels", levels}});
}

// Finished records carry a time and counts equal to the need of 3; open ones have finish 0 and
// counts of 1 and 2, below it. Ids from 2001 up get no record, which is what makes them missed
// children.
std::string User() {
  json::object user = json::parse(*eng::Resources::LoadText("DefaultSaveData/Save")).as_object();
  json::object records;
  for (int id = 1; id <= kFinished; ++id) records[std::to_string(id)] = R"({"finish":1700000000,"missionAndCount":{"1":3,"2":3}})";
  for (int id = kFinished + 1; id <= kFinished + kOpen; ++id)
    records[std::to_string(id)] = R"({"finish":0,"missionAndCount":{"1":1,"2":2}})";
  user["quests"] = std::move(records);
  user["tPhase"] = -1;
  return json::serialize(user);
}

void BM_LoadQuests(benchmark::State& state) {
  bench::ResetGame("Island1", 10);
  sky::QuestManager* quests = bench::LoadQuestIsland(Config(), User());
  sky::UserController* uc = sky::UserController::instance();
  // Four placed units cover the need of 3 in the second mission. The first mission targets 10, so
  // the children are still expected to be open at the end.
  uc->unitsCount["160"] = 4;
  for (auto _ : state) {
    state.PauseTiming();
    // The load adds the new children to questData, so without this clearing the next iteration
    // would find them already recorded. The clean-up stays outside the timing.
    uc->questData.Clear();
    quests->StopCoroutine("WaitCheckQuest");
    quests->StopCoroutine("checkWhenClose");
    state.ResumeTiming();
    quests->LoadQuests();
  }
  // Expects 1300 open quests and 2300 records. A higher count would mean that some of the 700
  // quests below the new children had opened too early.
  if (quests->openQuests.Count() != std::size_t(kOpen + kNewChildren) || uc->questData.Count() != std::size_t(kFinished + kOpen + kNewChildren))
    state.SkipWithError("the load did not open the open quests and the new children");
  eng::Engine::Reset(true);
}
BENCHMARK(BM_LoadQuests)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
