// farm_contest_converter --source assets/dataJSON/farmContest.json --out assets/GameDataSO/FarmContest/farmContest.json
// Reads the farm contest's readable source (its help pages, categories, missions and reward tiers)
// and writes the contest data asset the game loads. Without --out it prints it.
#include <iostream>

#include "converter_io.h"
#include "engine/cli.h"
#include "events/farm_contest_data.h"

int main(int argc, char** argv) {
  eng::cli::Parser app{"Builds the farm contest's data asset from its source"};
  std::string source, out;
  app.add("--source,source", source, "the contest's source document").required();
  app.add("--out", out, "the asset file to write (standard output when absent)");
  if (int status = app.parse(argc, argv); status >= 0) return status;

  int code = 0;
  const auto doc = tools::ReadSource(source, "farm_contest_converter", code);
  if (!doc) return code;
  sky::FarmContestDataAsset asset;
  try {
    asset = sky::FarmContestDataAsset::Import(*doc);
  } catch (const std::exception& e) {
    std::cerr << "farm_contest_converter: " << source << ": " << e.what() << "\n";
    return 2;
  }
  return tools::WriteResult(out, asset.ToText(), "farm_contest_converter");
}
