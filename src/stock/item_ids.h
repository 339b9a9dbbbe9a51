#pragma once
// Item ids the code names: the stock's currencies and the workers.
namespace sky::items {

constexpr int kEnergy = 2;
constexpr int kCoins = 3;
constexpr int kExp = 4;
constexpr int kGems = 5;
constexpr int kWorkers = 164;
constexpr const char* kWorkersSid = "164";  // the workers as a save key

}  // namespace sky::items
