// clicker_converter --source assets/dataJSON/game.json --out assets/GameDataSO/Clicker/clicker.json
// Reads the clickers from a configuration's first "storage" entry of type "Clicker" (with their
// boosters' own "storage" entries) and writes the clicker data asset the game loads; without --out
// it prints the asset.
#include <iostream>

#include "converter_io.h"
#include "engine/cli.h"
#include "minigames/clicker_data.h"

int main(int argc, char** argv) {
  eng::cli::Parser app{"Builds the clicker data asset from the \"Clicker\" entry of a configuration"};
  std::string source, out;
  app.add("--source,source", source, "a JSON document with a \"storage\" object").required();
  app.add("--out", out, "the asset file to write (standard output when absent)");
  if (int status = app.parse(argc, argv); status >= 0) return status;

  int code = 0;
  const auto doc = tools::ReadSource(source, "clicker_converter", code);
  if (!doc) return code;
  sky::ClickerDataAsset asset;
  try {
    asset.UpdateData(*doc);
  } catch (const std::exception& e) {
    std::cerr << "clicker_converter: " << source << ": " << e.what() << "\n";
    return 2;
  }
  if (asset.clickers.empty()) {
    std::cerr << "clicker_converter: " << source << ": no \"storage\" entry of type \"Clicker\" with clickers\n";
    return 2;
  }
  return tools::WriteResult(out, asset.ToText(), "clicker_converter");
}
