#pragma once
// The pictures the build packed into the bundles (build/bundles), for scene tests that add unit
// templates by hand instead of loading them from a bundle: handed to the frame's textures by name,
// as the bundle loader does when it opens a bundle.
#include <string>
#include <vector>

namespace sky {
class TemplatesManager;
}

namespace sky::test {

// Every picture of every built bundle, into the current frame's textures.
void InstallBundlePictures();
// The names of the pictures of the built bundle BUNDLE ("farm"), sorted; empty when it was not built.
std::vector<std::string> BundlePictureNames(const std::string& bundle);

}  // namespace sky::test

namespace sky::test {

// What a scene test that builds its island by hand needs to draw the game's pictures: the island
// scene's picture tables (its MaterialSpriteManager and AtlasManager objects, as the home island's
// scene file "Scenes/81" has them) and the bundles' pictures. Call while the scene is built.
void AddGamePictures();

// Every unit template of the bundles' sources (assets/bundles) into MANAGER, as the bundles would
// bring them; for scene tests without a bundle server.
void AddBundleTemplates(sky::TemplatesManager* manager);

}  // namespace sky::test
