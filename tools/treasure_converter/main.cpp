// treasure_converter --source assets/dataJSON/game.json --out assets/GameDataSO/Treasures/treasure.json
// Reads the loot tables from a configuration's "treasures" and writes the treasure data asset the
// game loads; without --out it prints the asset.

#include <boost/json/value.hpp>

#include <iostream>

#include "converter_io.h"
#include "engine/cli.h"
#include "stock/treasures.h"

int main(int argc, char** argv) {
  eng::cli::Parser app{"Builds the treasure data asset from the loot tables of a configuration"};
  std::string source, out;
  app.add("--source,source", source, "a JSON document with a \"treasures\" object").required();
  app.add("--out", out, "the asset file to write (standard output when absent)");
  if (int status = app.parse(argc, argv); status >= 0) return status;

  int code = 0;
  const auto doc = tools::ReadSource(source, "treasure_converter", code);
  if (!doc) return code;
  sky::TreasureAsset asset;
  try {
    asset.UpdateData(*doc);
  } catch (const std::exception& e) {
    std::cerr << "treasure_converter: " << source << ": " << e.what() << "\n";
    return 2;
  }
  return tools::WriteResult(out, asset.ToText(), "treasure_converter");
}
