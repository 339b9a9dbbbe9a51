#pragma once
// The zone table of one island: which configuration zone (its sid) owns which map id of the island's
// cells, and where the camera looks at it. Lookups take the first matching row; ids compare as text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace sky {

// Marks a zone's place in the scene for the camera move.
class IslandZoneTrigger : public eng::Component {
 public:
  std::string sid;
  void MoveToZone();
  static void MarkWithArrow(eng::Vec3 position);
};

// A second marker of a zone's place that a control set up in the scene may send the camera to; it
// behaves as the trigger does.
class IslandZone : public IslandZoneTrigger {};

class IslandZoneManager {
 public:
  struct ZoneStructure {
    std::string zoneSid;
    std::string mapId;
    eng::Handle<IslandZoneTrigger> islandZoneTrigger;
  };
  std::vector<ZoneStructure> zoneStructure;

  int GetCount() const { return int(zoneStructure.size()); }
  bool ContainsZoneId(std::string_view zoneSid) const { return GetZoneStructure(zoneSid) != nullptr; }
  // "0" when no row has it.
  std::string GetMapId(std::string_view zoneSid) const;
  std::string GetZoneSid(std::string_view mapId) const;
  const ZoneStructure* GetZoneStructure(std::string_view zoneSid) const;
  // The first row's zone sid, 0 without rows.
  int GetNearestZoneSid() const;
  void MoveToZone(std::string_view zoneSid) const;
};

}  // namespace sky
