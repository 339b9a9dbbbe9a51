// One evaluation of the timed offers (SalesManager.UpdateOffers, run in the frame of a level-up or
// a quest's completion) with 500 entries in each of the four sections: per-player, unique, global
// and ignored actions, sales, sets and big sales, every fifth one running for this player. The
// island has no top panel, so the icons are not timed (they are made only for offers that are new).
// Target: median under 5 ms.
#include <benchmark/benchmark.h>
#include <boost/json/value.hpp>

#include <filesystem>
#include <string>

#include "core/app.h"
#include "core/unix_time.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "offers/sales_manager.h"
#include "quests/quest_manager.h"
#include "save/user_controller.h"

namespace {

namespace json = boost::json;
constexpr int kEntries = 500;
constexpr std::int64_t kNow = 1'700'000'000;

json::object section(const char* name) {
  static const char* kCodes[] = {"0", "2", "1", "6", "10", "3"};
  json::object out;
  for (int i = 0; i < kEntries; ++i) {
    const bool running = i % 5 == 0;
    json::object e{{"time", running ? "1699990000" : "1800000000"}, {"duration", "48"}, {"order", std::to_string(i)},
                   {"unlock", json::object{{"quest", i % 7 == 0 ? "2" : ""}, {"level", "1"}, {"lFrom", "1"}}}};
    if (std::string(name) == "actions" || std::string(name) == "sales")
      e["items"] = json::object{{"3", "100"}, {"5", "2"}};
    if (std::string(name) == "actions") e["type"] = kCodes[i % 6];
    if (i % 11 == 0) e["agressive"] = "1";
    if (i % 13 == 0) e["price"] = json::object{{"Android", "99"}};
    out[std::to_string(1000 + i)] = std::move(e);
  }
  return out;
}

class Scene {
 public:
  Scene() {
    eng::log::setLevel(eng::log::Level::Error);
    eng::Engine::Reset(true);
    eng::Resources::Reset();
    eng::Resources::SetRoot(std::filesystem::path(SKY_SOURCE_DIR) / "assets");
    json::object config{{"storage", json::object{{"3", json::object{{"type", "Material"}}},
                                                 {"5", json::object{{"type", "Material"}}}}}};
    for (const char* s : {"actions", "sales", "bulks", "bigsale"}) config[s] = section(s);
    eng::Resources::AddText("dataJSON/game", eng::json::serialize(config));
    eng::SceneManager::Register("81", [](eng::Scene&) {
      auto* sleeping = eng::GameObject::Create("Sleeping");
      sleeping->SetActive(false);
      sleeping->AddComponent<sky::App>();
      sleeping->AddComponent<sky::UserController>()->userLevel = 3;
      sleeping->AddComponent<sky::UnixTime>()->serverTime = kNow;
    });
    sky::App::ResetGameJson();
    sky::App::SerializeJSON();
    eng::SceneManager::LoadScene("81");
    eng::Engine::RunFrames(1);
    sky::QuestManager::instance()->openQuests.Set("2", sky::QuestItemData());
    sales = sky::SalesManager::instance();
    sales->currentSocialNetwork = "Android";
    sales->LoadPromo(nullptr, nullptr, nullptr, nullptr);
    sales->UpdateOffers();
  }
  ~Scene() { eng::Engine::Reset(true); }

  sky::SalesManager* sales = nullptr;
};

void BM_UpdateOffers(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.sales->UpdateOffers();
  state.counters["offers"] = double(scene.sales->offers.Count());
}
BENCHMARK(BM_UpdateOffers)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
