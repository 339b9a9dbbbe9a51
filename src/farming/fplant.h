#pragma once
// Fplant: a fruit tree or bush. Watered with the last pair of its "require" it grows for
// "duration" seconds against the server clock, showing the product and its progress in the
// material bubble over it; the ripe plant is collected with the gathering hand into the stock with
// its "treasure". With "capExist" "1" it has capacity harvests and leaves the island after its last.
#include <string>
#include <vector>

#include "farming/fed_unit.h"

namespace sky {

class Hand;
class MaterialSample;

class Fplant : public FedUnit {
  SKY_COMPONENT(Fplant)
 public:
  std::vector<std::string> stage;  // pictures: 0 hungry, 1 growing, 2 ripe
  std::string materialProduct;
  eng::Handle<MaterialSample> activeFeedSample;
  float productTime = 0;
  int feedSid = 0;  // the item it is watered with; the hand waters every plant of the same feed

  bool growing() const { return cantClick; }
  bool ripe() const { return needCollect; }

  // ---- Unit ----
  void Clicked() override;
  void Action(const std::string& paramsString) override;
  void Collect(bool isConstruct) override;
  void Go(int upgrade, int crafted, const std::string& fId) override;
  void Product(int sid, int count) override;
  void EndCycle() override;
  void RefreshTime() override;

  void FeedByDoubleClick() override;
  void RaiseHand() override;
  bool IsOfKind(eng::GameObject* picked) const override;
  void CreateHand();
  bool CheckEnough() const;
  void MarkNeedFeed(bool product) override;
  void DestroyThisUnit();

  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine Check();
  void Feed();
  void Gather();
  void ReadOuts() override;
  void ShowStage(std::size_t i);
  bool started_ = false;
};

}  // namespace sky
