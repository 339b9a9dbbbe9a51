#pragma once
// The play of one clicker while its window is open, and the keks the player taps. For now the
// game is set out (the level from the record, the rows, backgrounds, hint, taps and timer) and the
// record is stored when the window closes; the taps, the levels' rewards and the boosters' effects
// come with the play itself.
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/templates.h"
#include "minigames/clicker_data.h"

namespace sky {

class ClickerSystemWindow;

// One keks template: the clicker it belongs to and the pictures it gives the play window.
class NewKeks : public eng::Component {
  SKY_COMPONENT(NewKeks)
 public:
  int sid = 0;
  std::string backSprite;       // the play window's backgrounds
  std::string windowAlphaBack;  // its translucent background
  std::string fallingObjects;   // the crumbs

  void VisitFields(eng::FieldVisitor& v) override;
};

class NewClicker : public eng::Component {
  SKY_COMPONENT(NewClicker)
 public:
  ClickerSystemWindow* window = nullptr;
  int currLevel = 0;
  int leftTime = 0;
  int needClick = 0;
  int currClick = 0;
  bool started = false;
  int maxLevels = 0;
  ClickerSOData clickerData;
  ClickerConcreteSaveData clickerSaveData;
  std::function<void()> OpenShop;

  void Init(const ClickerSOData& data, const ClickerConcreteSaveData& save, std::function<void()> openShop,
            NewKeks* keksTemplate);
  bool UseBooster(int sid);
  bool BuyBooster(int sid);
  void StopLevel();
  int GetTimeByLevel(int level) const;
  int GetClicksByLevel(int level) const;

  void Awake() override;
};

}  // namespace sky
