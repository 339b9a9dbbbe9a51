#pragma once
// The island's ground as the player sees it: one diamond tile per cell of ground (walls are left
// empty), tinted by zone, on the island's own sorting layer under its units. The tile and cloud
// pictures are drawn in code into the atlas "IslandArt" until real art replaces them by name.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

inline constexpr const char* kIslandArtAtlas = "IslandArt";
// Makes the atlas (tiles "GroundTile", the cover "Cloud") once per engine run.
void EnsureIslandArt();

class IslandGround : public eng::Component {
  SKY_COMPONENT(IslandGround)
 public:
  void OnEnable() override;
  void OnDisable() override;
};

// The tint of the ground of zone map id MAPID.
eng::Color GroundColor(int mapId);

}  // namespace sky
