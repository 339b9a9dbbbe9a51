// event_converter --source assets/dataJSON/game.json --out assets/GameDataSO/Events/events.json
// Reads the seasonal event of a configuration's "eventmissions" and its drop tables from
// "randomdrop" and writes the event data asset the game loads; --one-time makes it an event whose
// missions are each done after their own count, with no final reward. Without --out it prints it.
#include <iostream>

#include "converter_io.h"
#include "engine/cli.h"
#include "events/event_data.h"

int main(int argc, char** argv) {
  eng::cli::Parser app{"Builds the seasonal event's data asset from a configuration"};
  std::string source, out;
  bool oneTime = false;
  app.add("--source,source", source, "a JSON document with \"eventmissions\" and \"randomdrop\"").required();
  app.add("--out", out, "the asset file to write (standard output when absent)");
  app.flag("--one-time", oneTime, "each mission is done after its \"cCount\"; the event then ends for good");
  if (int status = app.parse(argc, argv); status >= 0) return status;

  int code = 0;
  const auto doc = tools::ReadSource(source, "event_converter", code);
  if (!doc) return code;
  sky::EventDataAsset asset;
  asset.hasOneTimeComplete = oneTime;
  try {
    asset.UpdateData(*doc);
  } catch (const std::exception& e) {
    std::cerr << "event_converter: " << source << ": " << e.what() << "\n";
    return 2;
  }
  if (asset.ID == 0) {
    std::cerr << "event_converter: " << source << ": no enabled event in \"eventmissions\"\n";
    return 2;
  }
  return tools::WriteResult(out, asset.ToText(), "event_converter");
}
