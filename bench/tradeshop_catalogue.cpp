// The shopping list's catalogue of the player market, drawn from a generated configuration of
// about 5 MB (3,800 items of every kind, a third of them goods with a price and a cost per piece,
// each with eleven levels of requirements): the goods the list may ask for, in order. Target:
// median under 20 ms.
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <filesystem>
#include <string>

#include "core/app.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "trade/tradeshop_buy_window.h"

namespace {

namespace json = boost::json;

constexpr int kItems = 3800;

// Builds eleven levels keyed "1" to "11". The item key stays within 10 to 49, so it never collides
// with "164" or "t". For id 3, level 1 holds "14": "3", "164": "1" and "t": "60".
json::object Levels(int id) {
  json::object out;
  for (int l = 1; l <= 11; ++l)
    out[std::to_string(l)] = json::object{{std::to_string(10 + (id + l) % 40), std::to_string(l * 3)},
                                          {"164", std::to_string(l)}, {"t", std::to_string(l * 60)}};
  return out;
}

std::string Generate() {
  json::object storage;
  const char* kinds[] = {"Material", "Building", "Decor", "Animal", "Field", "Resource"};
  for (int id = 1; id <= kItems; ++id) {
    json::object e;
    // Priced goods have ids divisible by 3, so they only get index 0 or 3 here: Material or
    // Animal.
    e["type"] = kinds[id % 6];
    e["title"] = "storage:" + std::to_string(id) + ":title";
    e["description"] = "storage:" + std::to_string(id) + ":description";
    e["visible"] = id % 17 == 0 ? "0" : "1";
    e["preview"] = "preview_" + std::to_string(id);
    e["level"] = std::to_string(1 + id % 40);
    if (id % 3 == 0) {
      // 51 is 3 times 17, so each entry with mtype "4" also has visible "0".
      e["mtype"] = id % 51 == 0 ? "4" : "0";
      // Zeros occur on purpose of the modulus: the price is "0" for id 21, and the cost is "0" for
      // id 33.
      e["price"] = json::object{{"5", std::to_string(id % 7)}};
      e["cost"] = std::to_string(id % 11);
    } else {
      e["price"] = json::object{{"3", std::to_string(10 * id)}};
    }
    e["devel"] = json::object{{"obj", Levels(id)}, {"req", Levels(id + 1)}, {"rew", Levels(id + 2)}};
    storage[std::to_string(id)] = std::move(e);
  }
  return json::serialize(json::object{{"storage", std::move(storage)}});
}

// Order matters in the constructor: the engine and resources are reset before the text is added,
// and the text is added before SerializeJSON runs.
struct Config {
  Config() {
    eng::log::setLevel(eng::log::Level::Error);
    eng::Engine::Reset(true);
    eng::Resources::Reset();
    eng::Resources::SetRoot(std::filesystem::path(SKY_SOURCE_DIR) / "assets");
    const std::string text = Generate();
    megabytes = static_cast<double>(text.size()) / (1024 * 1024);
    eng::Resources::AddText("dataJSON/game", text);
    sky::App::SerializeJSON();
  }
  double megabytes = 0;
};

void BM_TradeshopCatalogue(benchmark::State& state) {
  // Static, because the library calls this function again for each repetition; generating and
  // loading the configuration happens once, outside the timed loop.
  static Config config;
  const json::value* storage = sky::App::GetJsonData("storage");
  if (!storage) {
    state.SkipWithError("no configuration");
    return;
  }
  std::size_t listed = 0;
  for (auto _ : state) {
    // The vector is built and freed inside the loop, so its allocations count towards the time.
    const std::vector<int> goods = sky::TradeshopBuyWindow::Catalogue(*storage);
    listed = goods.size();
    benchmark::DoNotOptimize(goods.data());
  }
  state.counters["goods"] = static_cast<double>(listed);
  state.counters["MB"] = config.megabytes;
}
BENCHMARK(BM_TradeshopCatalogue)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
