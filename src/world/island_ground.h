#pragma once
// The island's ground as the player sees it: one diamond tile per cell of ground (walls are left
// empty), tinted by zone, on the island's own sorting layer under its units. The map never changes
// while the scene runs, so the tiles are drawn once into a picture of the whole island, which a child
// "Ground" shows as one sprite. The tile and cloud pictures are drawn in code into the atlas
// "IslandArt" until real art replaces them by name.
#include <cstdint>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class SpriteRenderer;

inline constexpr const char* kIslandArtAtlas = "IslandArt";
// The atlas of the tile "GroundTile" and the cover "Cloud": the drawn one the build renders, or
// else made here; once per engine run.
void EnsureIslandArt();

class IslandGround : public eng::Component {
  SKY_COMPONENT(IslandGround)
 public:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The picture of the island's ground (made on first use), 0 while the island has no grid.
  std::uint32_t GroundTexture();
  int tileSize() const { return tileW_; }

 private:
  std::uint32_t texture_ = 0;
  std::string textureName_;
  SpriteRenderer* sprite_ = nullptr;
  std::uint64_t generation_ = 0;
  int tileW_ = 0;
  int tileH_ = 0;
};

// The tint of the ground of zone map id MAPID.
eng::Color GroundColor(int mapId);

}  // namespace sky
