// One counted report (a harvest) against 300 open quests, 50 of them listed under its pair in the
// index with three missions each that count it: the counting, the 50 saved records and the
// completion check. Target on this machine: median under 50 us.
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

// Ids 1 to 50 count the harvest and ids 51 to 300 count "buy", so 250 open quests are there only
// as load that the report should pass by. kListed must stay at or below kOpen, since the loop
// lists ids only as it creates them.
constexpr int kOpen = 300;
constexpr int kListed = 50;

std::string FeedConfig() {
  json::object quests;
  json::array listed;
  for (int id = 1; id <= kOpen; ++id) {
    json::object missions;
    // The need of a billion is far above what the reports of a run can add, so the quests stay
    // open and each iteration finds the same amount of work.
    for (int m = 1; m <= 3; ++m)
      missions[std::to_string(m)] = json::object{{"controller", "field"}, {"event", id <= kListed ? "harvest" : "buy"},
                                                 {"target", json::array{10}}, {"need", "1000000000"},
                                                 {"score", "0"}, {"skip", 3}, {"find", 1}};
    quests[std::to_string(id)] = json::object{
        {"ID", id},     {"parent", "0"},            {"type", "0"},          {"enable", "1"},
        {"update", ""}, {"dream", json::array{81}}, {"missions", missions},
        {"bonus", json::object{{"materials", json::object{{"3", 10}}}}}};
    if (id <= kListed) listed.push_back(id);
  }
  json::object index{{"field", json::object{{"harvest", listed}}}};
  json::array levels{json::object{{"experience", 0}}, json::object{{"experience", 1000000000}}};
  return json::serialize(json::object{{"quests", quests}, {"questsIndex", index}, {"levels", levels}});
}

// Starts from the default save and replaces only the quest records and tPhase. Each record is a
// string holding JSON text, not a nested object.
std::string FeedUser() {
  json::object user = json::parse(*eng::Resources::LoadText("DefaultSaveData/Save")).as_object();
  json::object records;
  for (int id = 1; id <= kOpen; ++id)
    records[std::to_string(id)] = R"({"finish":0,"missionAndCount":{"1":0,"2":0,"3":0}})";
  user["quests"] = std::move(records);
  user["tPhase"] = -1;
  return json::serialize(user);
}

void BM_CountedReport(benchmark::State& state) {
  bench::ResetGame("Island1", 10);
  sky::QuestManager* quests = bench::LoadQuestIsland(FeedConfig(), FeedUser());
  quests->questsData = sky::App::GetJsonData("questsIndex");
  // An error raised before the loop makes the library skip the timed iterations.
  if (quests->openQuests.Count() != std::size_t(kOpen)) state.SkipWithError("the quests did not open");
  for (auto _ : state) quests->CheckAction("field", "harvest", "10", 1);
  const sky::QuestItemData* first = quests->openQuests.Find("1");
  // Mission 3 is the last of quest 1's three, so a count there shows that the report got past the
  // first mission.
  if (!first || first->missionAndCount.at(3) < 1) state.SkipWithError("the report counted nothing");
  eng::Engine::Reset(true);
}
BENCHMARK(BM_CountedReport)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
