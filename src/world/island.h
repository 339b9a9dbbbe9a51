#pragma once
// Stand-in for the island object until the islands land; their issue replaces this file.
// The player state lists the islands of the scene and hands one to the workers; units ask it for
// their zone and whether their footprint fits, and the island places restored units.
#include <string>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"

namespace sky {

class Unit;
struct UnitData;

class Island : public eng::Component {
 public:
  // Raised with the map id of a zone when it opens.
  eng::Event<const std::string&> OnZoneOpen;

  bool IsNormPosition(int /*x*/, int /*y*/, int /*fx*/, int /*fy*/, bool /*checkIsWall*/) const { return true; }
  void RepairUnit(Unit* /*u*/) {}
  std::string GetUnitMapId(eng::Vec2 /*cell*/) const { return "0"; }
  // Hands the unit on UNITOBJECT its record, subscribes its zone handler and registers it.
  void PlaceOnIsland(eng::GameObject* unitObject, const UnitData& data);
};

}  // namespace sky
