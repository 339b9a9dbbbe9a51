// rewarded_video_converter --source assets/dataJSON/game.json --id 1 --out assets/GameDataSO/UnityAds/unityAds.json
// Reads the rewarded-video setup from a configuration's "storage" "2349" and writes the data asset
// the game loads; the setup's version (ID) is given here, since the configuration has none. Without
// --out it prints the asset.

#include <boost/json/value.hpp>

#include <iostream>

#include "converter_io.h"
#include "engine/cli.h"
#include "offers/rewarded_video_manager.h"

int main(int argc, char** argv) {
  eng::cli::Parser app{"Builds the rewarded-video data asset from a configuration"};
  std::string source, out;
  int id = 0;
  app.add("--source,source", source, "a JSON document with a \"storage\" \"2349\" object").required();
  app.add("--id", id, "the setup's version: a saved record of another version starts afresh").required();
  app.add("--out", out, "the asset file to write (standard output when absent)");
  if (int status = app.parse(argc, argv); status >= 0) return status;

  int code = 0;
  const auto doc = tools::ReadSource(source, "rewarded_video_converter", code);
  if (!doc) return code;
  sky::RewardedVideoDataAsset asset;
  asset.ID = id;
  try {
    asset.UpdateData(*doc);
  } catch (const std::exception& e) {
    std::cerr << "rewarded_video_converter: " << source << ": " << e.what() << "\n";
    return 2;
  }
  return tools::WriteResult(out, asset.ToText(), "rewarded_video_converter");
}
