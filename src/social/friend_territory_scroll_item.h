#pragma once
// One territory of a visited friend on the top panel: drawn in full colour when the friend has
// opened it, faded otherwise.
#include <boost/json/fwd.hpp>

#include <string>

#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class FriendTerritoryScrollItem : public eng::Component {
  SKY_COMPONENT(FriendTerritoryScrollItem)

 public:
  static constexpr float kClosedAlpha = 125.0f / 255.0f;

  std::string territoryId;  // the key of the territory in the friend's "worlds"
  bool isOpen = false;

  // Open when territoryId is a key of TERRITORIES (an object); anything else leaves it closed.
  void CheckIfOpen(const boost::json::value* territories);

  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
