// treasure_converter --source assets/dataJSON/game.json --out assets/GameDataSO/Treasures/treasure.json
// Reads the loot tables from a configuration's "treasures" and writes the treasure data asset the
// game loads; without --out it prints the asset.

#include <boost/json/value.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/cli.h"
#include "engine/json.h"
#include "stock/treasures.h"

int main(int argc, char** argv) {
  eng::cli::Parser app{"Builds the treasure data asset from the loot tables of a configuration"};
  std::string source, out;
  app.add("--source,source", source, "a JSON document with a \"treasures\" object").required();
  app.add("--out", out, "the asset file to write (standard output when absent)");
  if (int status = app.parse(argc, argv); status >= 0) return status;

  std::ifstream file(source, std::ios::binary);
  if (!file) {
    std::cerr << "treasure_converter: cannot read " << source << "\n";
    return 1;
  }
  std::ostringstream text;
  text << file.rdbuf();
  const auto doc = eng::json::parse(text.str());
  if (!doc) {
    std::cerr << "treasure_converter: " << source << " is not JSON\n";
    return 2;
  }
  sky::TreasureAsset asset;
  try {
    asset.UpdateData(*doc);
  } catch (const std::exception& e) {
    std::cerr << "treasure_converter: " << source << ": " << e.what() << "\n";
    return 2;
  }
  const std::string result = asset.ToText();
  if (out.empty()) {
    std::cout << result;
    return 0;
  }
  // Written beside the target and moved over it, so a failed write never leaves half an asset.
  const std::filesystem::path target(out), part(out + ".part");
  {
    std::ofstream dst(part, std::ios::binary);
    if (!(dst << result)) {
      std::cerr << "treasure_converter: cannot write " << part << "\n";
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, target, ec);
  if (ec) {
    std::cerr << "treasure_converter: cannot move " << part << " to " << out << ": " << ec.message() << "\n";
    return 1;
  }
  return 0;
}
