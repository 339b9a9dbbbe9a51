// freebie_converter --source assets/dataJSON/game.json --out assets/GameDataSO/Freebie/freebie.json
// Builds the friends ladder's data asset from the configuration's "freebie"."1" (stages, rewards,
// help pages); without --out it prints it. A source that cannot be read ends the tool with a
// message; a configuration without a ladder writes nothing.

#include <boost/json/value.hpp>

#include <iostream>

#include "converter_io.h"
#include "engine/cli.h"
#include "engine/json.h"
#include "social/freebie_manager.h"

int main(int argc, char** argv) {
  eng::cli::Parser app{"Builds the friends ladder's data asset from a configuration"};
  std::string source, out;
  app.add("--source,source", source, "the configuration document (game.json)").required();
  app.add("--out", out, "the asset file to write (standard output when absent)");
  if (int status = app.parse(argc, argv); status >= 0) return status;

  int code = 0;
  const auto doc = tools::ReadSource(source, "freebie_converter", code);
  if (!doc) return code;
  if (!eng::json::path(*doc, {"freebie", "1"})) {
    std::cerr << "freebie_converter: " << source << " has no \"freebie\".\"1\"\n";
    return 2;
  }
  sky::FreebieDataAsset asset;
  asset.UpdateData(*doc);
  return tools::WriteResult(out, asset.ToJsonText(), "freebie_converter");
}
