#pragma once
// One territory of a visited friend on the top panel: drawn in full colour when the friend has
// opened it, faded otherwise, ticked where the player stands. A tap on another open territory
// pushes the player's stock, then goes there.
#include <boost/json/fwd.hpp>

#include <string>

#include "engine/object.h"
#include "engine/templates.h"
#include "engine/ui/events.h"

namespace eng::ui {
class Sprite;
}

namespace sky {

class FriendTerritoryScrollItem : public eng::Component, public eng::ui::PointerHandler {
  SKY_COMPONENT(FriendTerritoryScrollItem)

 public:
  static constexpr float kClosedAlpha = 125.0f / 255.0f;
  static constexpr float kTipSeconds = 60;

  std::string territoryId;  // the scene of the territory, also its key in the friend's "worlds"
  eng::ui::Sprite* sprite = nullptr;
  eng::GameObject* tick = nullptr;  // you are here
  bool isOpen = false;

  // Open when territoryId is a key of TERRITORIES (an object); anything else leaves it closed.
  void CheckIfOpen(const boost::json::value* territories);

  void OnPress(bool pressed) override;
  void OnClick() override;

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;

 private:
  bool IsHere() const;
};

}  // namespace sky
