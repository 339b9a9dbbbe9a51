// One statistics report into a day record of 1,000 counters, as every coin or gem spend makes: the
// merge, the whole record serialised and written to the key-value store with the day list. Target on
// this machine: median under 0.2 ms.
#include <benchmark/benchmark.h>
#include <boost/json/object.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/unix_time.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/store.h"
#include "periphery/statistics_collector.h"

namespace {

namespace json = boost::json;

class Day {
 public:
  Day() {
    eng::log::setLevel(eng::log::Level::Error);
    eng::Engine::Reset(true);
    eng::Prefs::Use(std::make_unique<eng::MemoryStore>());
    eng::SceneManager::Register("81", [](eng::Scene&) {});
    eng::SceneManager::LoadScene("81");
    eng::Engine::RunFrames(1);
    stats = sky::StatisticsCollector::instance();
    stats->CreateNewStatLog();
    // 100 unit types with nine currencies and a count each: 1,000 counters.
    json::object& actions = stats->currStat->at("actions").as_object();
    for (int u = 0; u < 100; ++u) {
      json::object speedUp;
      for (int c = 0; c < 9; ++c) speedUp[std::to_string(c)] = 10 + c;
      speedUp["count"] = 9;
      actions["Unit" + std::to_string(u)] = json::object{{"speedUp", std::move(speedUp)}};
    }
  }
  ~Day() { eng::Engine::Reset(true); }
  sky::StatisticsCollector* stats = nullptr;
};

void BM_ReportIntoAThousandCounters(benchmark::State& state) {
  Day day;
  int i = 0;
  for (auto _ : state) {
    ++i;
    day.stats->AddToStat(sky::StatisticType::Action, 2, {"Unit" + std::to_string(i % 100), "speedUp", "5"}, 1, true);
  }
  state.counters["record_bytes"] = double(eng::Prefs::GetString(std::to_string(day.stats->statLog.back())).size());
}
BENCHMARK(BM_ReportIntoAThousandCounters)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
