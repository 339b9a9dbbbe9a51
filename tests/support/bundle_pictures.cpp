/*
 * Gives scene tests the game's pictures and unit templates without a bundle server. The built
 * bundles are unpacked and decoded once into a list sorted by name, from which pictures are copied
 * into the current frame's textures or listed for one bundle. Templates take another path: they
 * are read from the JSON sources and handed to a TemplatesManager. AddGamePictures also creates
 * the scene objects that hold the picture tables, and must have the component types registered
 * before it does so.
 */
#include "support/bundle_pictures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <boost/json/value.hpp>

#include "core/asset_bundle_format.h"
#include "core/material_sprite_manager.h"
#include "core/templates_manager.h"
#include "engine/gfx/image.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/gfx/textures.h"
#include "engine/ui/frame.h"

namespace sky::test {
namespace {
namespace fs = std::filesystem;

struct BuiltPicture {
  // The bundle's file name without its folder, which is what BundlePictureNames compares with.
  std::string bundle;
  std::string name;
  eng::gfx::Image image;
};

// Read and decoded once a test program: the same build serves every test.
const std::vector<BuiltPicture>& builtPictures() {
  static const std::vector<BuiltPicture> pictures = [] {
    std::vector<BuiltPicture> out;
    const fs::path dir = fs::path(SKY_BINARY_DIR) / "bundles";
    std::error_code ec;
    // With the error code a missing folder gives an empty range instead of an exception, so
    // without built bundles the list is simply empty.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      auto assets = bundle::Unpack(bytes.str());
      if (!assets) continue;  // the manifest, or not a bundle
      for (const bundle::Asset& a : *assets)
        if (a.kind == bundle::AssetKind::Picture)
          if (auto img = eng::gfx::decodeImage(a.bytes, a.name))
            out.push_back({e.path().filename().string(), a.name, std::move(*img)});
    }
    // A folder is read in no fixed order; sorting makes the list repeatable, and
    // BundlePictureNames owes its sorted result to it.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
  }();
  return pictures;
}

}  // namespace

void InstallBundlePictures() {
  auto& textures = eng::ui::Frame::textures();
  // A picture already held stays: widgets that show it keep its texture.
  for (const BuiltPicture& p : builtPictures())
    if (!textures.hasPicture(p.name)) textures.add(p.name, p.image);
}

std::vector<std::string> BundlePictureNames(const std::string& bundleName) {
  std::vector<std::string> names;
  for (const BuiltPicture& p : builtPictures())
    if (p.bundle == bundleName) names.push_back(p.name);
  return names;
}

void AddGamePictures() {
  eng::ComponentTypes::Register<MaterialSpriteManager>();
  eng::ComponentTypes::Register<AtlasManager>();
  auto scene = eng::Resources::LoadJson("Scenes/81");
  const boost::json::value* objects = scene ? eng::json::find(*scene, "objects") : nullptr;
  // Without the scene or its object list nothing more is done, so the bundles' pictures are not
  // installed either.
  if (!objects || !objects->is_array()) return;
  for (const boost::json::value& o : objects->as_array()) {
    const std::string name = eng::json::getString(o, "name");
    if (name == "MaterialSpriteManager" || name == "AtlasManager") eng::Instantiate(o);
  }
  InstallBundlePictures();
}

void AddBundleTemplates(TemplatesManager* manager) {
  if (!manager) return;
  const fs::path bundles = fs::path(SKY_SOURCE_DIR) / "assets/bundles";
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(bundles))
    if (e.is_regular_file() && e.path().parent_path().filename() == "templates" && e.path().extension() == ".json")
      files.push_back(e.path());
  // Templates are added in the order of their paths, so the result does not depend on how the file
  // system lists them.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto doc = eng::json::parse(text.str());
    if (!doc || !doc->is_object()) continue;
    // Read before the next line moves the document away.
    const std::string name = eng::json::getString(*doc, "name");
    manager->AddUnit(name, std::make_shared<const boost::json::value>(std::move(*doc)));
  }
}

}  // namespace sky::test
