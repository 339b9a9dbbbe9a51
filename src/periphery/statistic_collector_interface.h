#pragma once
// What every statistics collector of the game can be asked; the statistics feature owns it.
namespace sky {

class IStatisticCollector {
 public:
  virtual ~IStatisticCollector() = default;
  virtual void Initialize() = 0;
  virtual void StartCollect() = 0;
  virtual void StopCollect() = 0;
};

}  // namespace sky
