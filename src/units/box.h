#pragma once
// Box: a chest on the island that one tap opens. It pays a roll of its treasure and goes two seconds
// later. Boxes of item id 2603 register with the spawners, which replace opened ones.
#include <map>
#include <string>
#include <vector>

#include "units/spawnable.h"
#include "units/unit.h"

namespace sky {

class Box : public Unit, public ISpawnable {
  SKY_COMPONENT(Box)
 public:
  enum class BoxType { SIMPLE = 0, FROM_ACTION = 1 };
  static constexpr const char* kSpawnedSid = "2603";

  std::vector<std::string> stage;  // pictures; entry 1 is the opened box
  bool animated = false;
  BoxType thisBoxType = BoxType::SIMPLE;
  static constexpr float ARROW_OFFSETY = -0.85f;

  // ---- Unit ----
  void Clicked() override;
  void OnHelp(const OnHelpParameter* param) override;
  void Collect(bool isConstruct) override;
  void AfterPurchase() override;
  void MarkWithArrowSec(float time) override;

  // ---- ISpawnable ----
  void AddToSpawner() override;
  void Remove() override;
  int GetSid() override;
  void SpawnInit() override {}
  std::string GetSid() const override { return sid; }

  // Coins and experience of BONUS and one other item of it, chosen by DRAW (0 to n - 1).
  static std::map<int, int> GetRandomBonusFrom_3(std::map<int, int> bonus, int (*draw)(int) = nullptr);

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Destroy();
  bool started_ = false;
  bool inSpawner_ = false;
};

}  // namespace sky
