#pragma once
// The small island beside the home island whose decorations follow the event island's dates: it
// restores its saved decorations like any island and keeps them in placedUnits, tells whether they
// are a wanted set, removes them and places a new set cell by cell.
#include <string>
#include <vector>

#include "events/event_island_data.h"
#include "world/island.h"

namespace sky {

class Unit;

class EventIsland : public Island {
  SKY_COMPONENT(EventIsland)

 public:
  static constexpr const char* kObjectName = "EventIsland";

  // The units standing on this island (a destroyed one turns null).
  std::vector<eng::Handle<Unit>> placedUnits;

  void PlaceOnIsland(eng::GameObject* unitObject, const UnitData& record) override;
  // Whether the placed units' item ids are exactly SIDSTOSPAWN, counted with repeats.
  bool CheckPlacedUnits(std::vector<std::string> sidsTospawn) const;
  // Deletes every placed unit through its placement (it leaves the save).
  void RemoveAllSpawnedUnits();
  // Places each decoration once its template is at hand.
  void PlaceOnIslandSids(const std::vector<UnitPosition>& sidsToPlace);
  // One decoration of one cell, registered as newly placed. A cell outside the grid places nothing
  // ("Wrong position").
  void PlaceUnitOnPosition(const std::string& sid, int x, int z);
};

}  // namespace sky
