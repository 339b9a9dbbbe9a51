// spawner_converter --source assets/dataJSON/spawner.json --out assets/GameDataSO/Spawner/spawner.json
// Reads the spawn rules from a configuration's "spawner" object (entries whose "enabled" is "0" are
// left out) and writes the spawner data asset the game loads; without --out it prints the asset.
#include <CLI/CLI.hpp>

#include <boost/json/value.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/json.h"
#include "units/spawn_manager.h"

int main(int argc, char** argv) {
  CLI::App app{"Builds the spawner data asset from the spawn rules of a configuration"};
  std::string source, out;
  app.add_option("--source,source", source, "a JSON document with a \"spawner\" object")->required();
  app.add_option("--out", out, "the asset file to write (standard output when absent)");
  CLI11_PARSE(app, argc, argv);

  std::ifstream file(source, std::ios::binary);
  if (!file) {
    std::cerr << "spawner_converter: cannot read " << source << "\n";
    return 1;
  }
  std::ostringstream text;
  text << file.rdbuf();
  const auto doc = eng::json::parse(text.str());
  if (!doc) {
    std::cerr << "spawner_converter: " << source << " is not JSON\n";
    return 2;
  }
  sky::SpawnManagerDataAsset asset;
  if (!asset.UpdateData(*doc)) {
    std::cerr << "spawner_converter: " << source << " has no \"spawner\" object\n";
    return 2;
  }
  const std::string result = eng::json::serialize(asset.ToJson()) + "\n";
  if (out.empty()) {
    std::cout << result;
    return 0;
  }
  // Written beside the target and moved over it, so a failed write never leaves half an asset.
  const std::filesystem::path target(out), part(out + ".part");
  {
    std::ofstream dst(part, std::ios::binary);
    if (!(dst << result)) {
      std::cerr << "spawner_converter: cannot write " << part << "\n";
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, target, ec);
  if (ec) {
    std::cerr << "spawner_converter: cannot move " << part << " to " << out << ": " << ec.message() << "\n";
    return 1;
  }
  return 0;
}
