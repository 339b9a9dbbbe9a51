// Turns a map saved by the island map editor into the island map asset the game reads:
//   island_map <saved map .json> <asset .json>
// e.g. assets/Islands/StartIsland.json -> assets/Islands/IslandsSO/StartIsland.json
#include <boost/json/value.hpp>

#include <fstream>
#include <iostream>

#include "engine/json.h"
#include "world/map_editor.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: island_map <saved map> <island map asset>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string text, line;
  while (std::getline(in, line)) text += line;
  auto asset = sky::IslandMarkAssetFromSavedMap(text, argv[1]);
  if (!asset) return 1;
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << eng::json::serialize(asset->ToJson());
  if (!out) {
    std::cerr << "cannot write " << argv[2] << "\n";
    return 1;
  }
  std::cout << argv[2] << " Update Complete\n";
  return 0;
}
