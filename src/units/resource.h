#pragma once
// Resource: a map resource (stump, stone, bush) that workers kick for goods. Each kick costs its
// "require" and gives a roll of its "treasure", its "outs" and on the last kick its "etreasure";
// `capacity` holds the kicks left, and at none the resource leaves the map.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "units/spawnable.h"
#include "units/unit.h"

namespace sky {

class ResourceHand;

class Resource : public Unit, public ISpawnable {
  SKY_COMPONENT(Resource)
 public:
  enum class CollectInstrument { Pick = 0, Axe = 1, Sickle = 2, Gather = 3 };

  std::string CollectCharSid = "162";
  CollectInstrument collectInstrument = CollectInstrument::Pick;
  eng::Handle<ResourceHand> resourceHand;
  std::string take;
  std::map<int, int> sidCountProductMaterial;  // "outs": given by every kick
  std::map<int, int> allMaterials;             // the goods of the kick being made
  int damage = 0;                              // firework blows not yet resolved
  bool Highlighted = false;
  bool IsHandling = false;
  // Taken by every kick, in the order the configuration writes it: the first item short decides
  // which window helps.
  std::vector<std::pair<int, int>> require;
  std::string base_mat;
  std::string outline_mat;
  bool ignoreFireWorks = false;
  bool clicked = false;
  bool firstClick = false;
  static constexpr float TIME_UNDERLAYER = 5;
  std::string prevLayerName;
  std::string UnderlayerLayerName = "UnderAll";
  int underlayerSortingOrder = 0;
  int prevSortingOrder = 0;
  eng::Handle<eng::GameObject> material;  // the quest mark

  bool IsBlocked() const { return isBlocked_; }

  // ---- Unit ----
  void Clicked() override;
  void Unblock(const std::string& zoneId) override;
  void OnHelp(const OnHelpParameter* param) override;
  void AfterPurchase() override {}

  // ---- ISpawnable ----
  void AddToSpawner() override;
  void Remove() override;
  int GetSid() override;
  void SpawnInit() override {}
  std::string GetSid() const override { return sid; }

  // Level and cost before a kick; opens the window that helps when short.
  bool CanCollect();
  // One kick by a character worker.
  void Collect();
  // A small worker took TAKE_CAP kicks at once.
  void CheckCapacity(int take_cap);
  // Resolves the firework blows in `damage`.
  eng::Routine MakeDamage();
  void CreateHand(int capacity, int max_capacity);
  void Block(bool block);
  void Highlight(bool light);
  void Highlight(bool light, const std::string& material);
  void HighlightPrevious();
  void UnderAll();
  void ResetSorting();
  void MouseDown();
  void CreateQuestMark();
  // A resource any of whose cells lies in a zone is drawn see-through (nothing calls it).
  void CheckPlace();
  void HideResource();
  // The cost of a kick as the stock takes it.
  std::map<int, int> RequireMap() const { return {require.begin(), require.end()}; }

  void Start() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void Removal();
  void RaiseClick();
  eng::Routine addResource();
  eng::Routine checkSeconds();
  bool isBlocked_ = false;
  bool started_ = false;
  bool removed_ = false;
  bool inSpawner_ = false;
};

}  // namespace sky
