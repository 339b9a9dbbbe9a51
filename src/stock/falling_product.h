#pragma once
// Goods spent on a unit shown entering it: one icon per item with "-" and the count, falling from
// above the unit or flying in askance from its upper right. It changes no counts.
#include <array>
#include <map>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace sky {

class Cloud;

class FallingProduct : public eng::Component {
  SKY_COMPONENT(FallingProduct)
 public:
  static constexpr const char* kLayer = "UnderAll";
  static constexpr int kOrderAbove = 3000;

  std::map<int, int> prodData;
  std::string sortingLayerName;
  int sortingOrder = 0;
  std::string sid;
  eng::Handle<eng::GameObject> parent;
  std::array<eng::Vec3, 6> askancePath{};

  void InitializationFalling(const std::map<int, int>& data, eng::GameObject* unit);
  void InitializationAskance(const std::map<int, int>& data, eng::GameObject* unit);

  void OnDisable() override;
  void OnDestroy() override;

 private:
  void TakeUnit(const std::map<int, int>& data, eng::GameObject* unit);
  eng::GameObject* CreateIcon(int itemSid, eng::Vec3 scale);
  eng::Routine EffectFall();
  eng::Routine EffectAskance();
  void ReleaseBubble();

  eng::Handle<Cloud> bubble_;
  bool released_ = true;
};

}  // namespace sky
