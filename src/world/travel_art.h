#pragma once
// Pictures of the travel feature drawn in code until their art exists: the two halves of the travel
// map ("BigSprites/map1", "BigSprites/map2"), the loading window's balloon ("BigSprites/GotoDream"),
// and the atlas kLandAtlas with one icon per land (named by the land id) and the map's stars. A real
// picture or atlas of the same name wins as soon as it is among the resources.
#include <string>

namespace eng::ui {
class Texture;
}

namespace sky {

inline constexpr const char* kLandAtlas = "Lands";
inline constexpr const char* kStarSprite = "Star";
inline constexpr const char* kGlowSprite = "Glow";

// Loads the built-in picture PATH into T, drawing it when the resources have none.
void LoadTravelPicture(eng::ui::Texture* t, const std::string& path);
// The land icons (every land of "storage") and the stars; idempotent per engine run.
void EnsureLandArt();

}  // namespace sky
