// The order board: a top-up of nine orders drawn from 50 pools of 200 orders each (every pool serving
// the player's level), and the load of a full board from its saved "trades2" at a scene's start (the
// trade asset read, then the nine orders looked up), with the shipped asset and with the large one.
// Target on this machine: each median under 1 ms.
#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "trade/trade_manager.h"

namespace {

namespace json = boost::json;
constexpr int kPools = 50;
constexpr int kOrders = 200;
constexpr int kMaterials = 60;

// 50 pools from level 0 to 100; in each, 190 ordinary orders and 10 event orders over 60 materials.
std::string LargeAsset() {
  json::array pools;
  int id = 1;
  for (int p = 0; p < kPools; ++p) {
    json::array orders, events;
    for (int o = 0; o < kOrders; ++o, ++id) {
      const bool event = o % 20 == 0;
      json::object order{{"ID", id},
                         {"needMaterialSid", 1000 + (id * 7) % kMaterials},
                         {"needMaterialCount", 1 + o % 5},
                         {"firstRewardSid", 3},
                         {"firstRewardCount", 10 + o},
                         {"secondRewardSid", event ? 2514 : 4},
                         {"secondRewardCount", 2}};
      (event ? events : orders).push_back(std::move(order));
    }
    pools.push_back(json::object{{"startLevel", 0}, {"endLevel", 100}, {"orders", orders}, {"eventOrders", events}});
  }
  return eng::json::serialize(json::object{{"eventOrdersStartLevel", 0}, {"eventRewardSid", 2514}, {"poolList", pools}});
}

class Board {
 public:
  explicit Board(const std::string& asset) {
    eng::log::setLevel(eng::log::Level::Error);
    eng::Engine::Reset(true);
    eng::Resources::Reset();
    eng::Resources::AddText("GameDataSO/Trades/trades", asset);
    eng::SceneManager::Register("81", [](eng::Scene&) { eng::GameObject::Create("TradeManager")->AddComponent<sky::TradeManager>(); });
    eng::SceneManager::LoadScene("81");
    trades = sky::TradeManager::instance();
    trades->LoadTrades(nullptr);
  }
  ~Board() { eng::Engine::Reset(true); }
  sky::TradeManager* trades = nullptr;
};

std::string ShippedAsset() {
  std::ifstream in(std::filesystem::path(SKY_SOURCE_DIR) / "assets/GameDataSO/Trades/trades.json");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void BM_CreateNineOrders(benchmark::State& state) {
  Board board(LargeAsset());
  for (auto _ : state) {
    board.trades->activeOrders.emplace();
    board.trades->CreateOrder(sky::TradeManager::MAX_ORDERS, 0, 0);
    benchmark::DoNotOptimize(board.trades->Count());
  }
  if (board.trades->Count() != sky::TradeManager::MAX_ORDERS) state.SkipWithError("the board is not full");
}
BENCHMARK(BM_CreateNineOrders)->Unit(benchmark::kMicrosecond);

// A full board of the asset ASSET as "trades2" saves it: its first nine orders.
json::value FullBoard(const std::string& asset) {
  const sky::TradeDataAsset a = sky::TradeDataAsset::FromJson(*eng::json::parse(asset));
  json::object saved;
  for (const sky::TradeDataPoolItem& p : a.poolList)
    for (const sky::TradeDataOrder& o : p.orders)
      if (saved.size() < sky::TradeManager::MAX_ORDERS) saved[std::to_string(o.ID)] = 1800000000;
  return saved;
}

void LoadFullBoard(benchmark::State& state, const std::string& asset) {
  const json::value saved = FullBoard(asset);
  Board board(asset);
  for (auto _ : state) {
    board.trades->activeOrders.reset();
    board.trades->LoadTrades(&saved);
    benchmark::DoNotOptimize(board.trades->Count());
  }
  if (board.trades->Count() != sky::TradeManager::MAX_ORDERS) state.SkipWithError("the board did not load whole");
}

void BM_LoadTradesShippedAsset(benchmark::State& state) { LoadFullBoard(state, ShippedAsset()); }
BENCHMARK(BM_LoadTradesShippedAsset)->Unit(benchmark::kMicrosecond);

void BM_LoadTradesLargeAsset(benchmark::State& state) { LoadFullBoard(state, LargeAsset()); }
BENCHMARK(BM_LoadTradesLargeAsset)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
