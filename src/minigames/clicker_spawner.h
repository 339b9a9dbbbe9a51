#pragma once
// Whether the tap game's character is due on this island (the player's level against "start" of
// item 2251), and its placement beside the hero that asks.
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class ClickerSpawner : public eng::Component {
  SKY_COMPONENT(ClickerSpawner)
 public:
  static constexpr const char* CLICKER_SENDER = "2251";
  static constexpr int kDefaultLevel = 10;
  // The baker stands at hero x + its length - 5, beside the daily sender.
  static constexpr int kSenderOffsetX = -5;

  // The scene's spawner, found at the first use; null in a scene without one.
  static ClickerSpawner* instance();

  int levelFromSpawn = kDefaultLevel;

  bool NeedInstantiateClicker() const;
  // A new character beside PARENT (the hero's unit object): one cell wide, its cell the hero's
  // plus (length - 5, width), drawn at its depth there. Null when the template is not loaded.
  eng::GameObject* CreateClickerSender(eng::GameObject* parent);

  void Start() override;
};

}  // namespace sky
