// The bundle manifest "Dependencies.json" as the loader takes it from the bundle server.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/asset_bundle_loader.h"
#include "engine/log.h"
#include "engine/object.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static sky::AssetBundleLoader* loader = [] {
    eng::log::setLevel(eng::log::Level::Off);
    return eng::GameObject::Create("AssetBundleLoader")->AddComponent<sky::AssetBundleLoader>();
  }();
  loader->ParseManifest(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
