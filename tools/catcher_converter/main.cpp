// catcher_converter --source assets/dataJSON/game.json --out assets/GameDataSO/MiniGames/catcher.json
// Reads the catcher from a configuration's "catcher"."1" (with its falling items' and boosters'
// own "storage" entries) and writes the catcher data asset the game loads; without --out it prints
// the asset.
#include <iostream>

#include "converter_io.h"
#include "engine/cli.h"
#include "minigames/catcher_data.h"

int main(int argc, char** argv) {
  eng::cli::Parser app{"Builds the catcher data asset from the \"catcher\" entry of a configuration"};
  std::string source, out;
  app.add("--source,source", source, "a JSON document with a \"catcher\" object").required();
  app.add("--out", out, "the asset file to write (standard output when absent)");
  if (int status = app.parse(argc, argv); status >= 0) return status;

  int code = 0;
  const auto doc = tools::ReadSource(source, "catcher_converter", code);
  if (!doc) return code;
  sky::CatcherDataAsset asset;
  asset.UpdateData(*doc);
  if (asset.rooms.empty()) {
    std::cerr << "catcher_converter: " << source << ": no \"catcher\" entry \"1\" with rooms\n";
    return 2;
  }
  return tools::WriteResult(out, asset.ToText(), "catcher_converter");
}
