// spawner_converter --source assets/dataJSON/spawner.json --out assets/GameDataSO/Spawner/spawner.json
// Reads the spawn rules from a configuration's "spawner" object (entries whose "enabled" is "0" are
// left out) and writes the spawner data asset the game loads; without --out it prints the asset.
#include <iostream>

#include "converter_io.h"
#include "engine/cli.h"
#include "units/spawn_manager.h"

int main(int argc, char** argv) {
  eng::cli::Parser app{"Builds the spawner data asset from the spawn rules of a configuration"};
  std::string source, out;
  app.add("--source,source", source, "a JSON document with a \"spawner\" object").required();
  app.add("--out", out, "the asset file to write (standard output when absent)");
  if (int status = app.parse(argc, argv); status >= 0) return status;

  int code = 0;
  const auto doc = tools::ReadSource(source, "spawner_converter", code);
  if (!doc) return code;
  sky::SpawnManagerDataAsset asset;
  if (!asset.UpdateData(*doc)) {
    std::cerr << "spawner_converter: " << source << " has no \"spawner\" object\n";
    return 2;
  }
  return tools::WriteResult(out, eng::json::serialize(asset.ToJson()) + "\n", "spawner_converter");
}
