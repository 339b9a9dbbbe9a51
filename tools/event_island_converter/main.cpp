// event_island_converter --source assets/dataJSON/game.json --out assets/GameDataSO/EventIsland/eventIsland.json
// Reads a configuration's "eventisland"."1" (its Android dates, its level and its two sets of
// decorations) and writes the event island's data asset the game loads; without --out it prints it.
#include <iostream>

#include "converter_io.h"
#include "engine/cli.h"
#include "events/event_island_data.h"

int main(int argc, char** argv) {
  eng::cli::Parser app{"Builds the event island's data asset from the \"eventisland\" of a configuration"};
  std::string source, out;
  app.add("--source,source", source, "a JSON document with an \"eventisland\" object").required();
  app.add("--out", out, "the asset file to write (standard output when absent)");
  if (int status = app.parse(argc, argv); status >= 0) return status;

  int code = 0;
  const auto doc = tools::ReadSource(source, "event_island_converter", code);
  if (!doc) return code;
  sky::EventIslandDataAsset asset;
  asset.UpdateData(*doc);
  if (asset.sidsToPlace.empty() && asset.defaultSids.empty()) {
    std::cerr << "event_island_converter: " << source << ": \"eventisland\".\"1\" lists no decorations\n";
    return 2;
  }
  return tools::WriteResult(out, asset.ToText(), "event_island_converter");
}
