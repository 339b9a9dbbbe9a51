// hfloors_converter --source assets/dataJSON/game.json --out assets/GameDataSO/HFloors/hfloors.json
// Imports every item of type "Hfloors" of a configuration's "storage" and writes the HFloors data
// asset; without --out it prints the asset. A table that cannot be read, or an import error, ends
// the tool with a message.

#include <boost/json/value.hpp>

#include <iostream>

#include "converter_io.h"
#include "engine/cli.h"
#include "engine/log.h"
#include "kick_buildings/json_parser_helper.h"

namespace {

// The reason the import was refused, as the importer logs it.
std::string refusal;
void KeepError(eng::log::Level level, std::string_view text, void*) {
  if (level == eng::log::Level::Error) refusal = std::string(text);
}

}  // namespace

int main(int argc, char** argv) {
  eng::cli::Parser app{"Builds the HFloors data asset from the \"Hfloors\" items of a configuration"};
  std::string source, out;
  app.add("--source,source", source, "a JSON document with a \"storage\" object").required();
  app.add("--out", out, "the asset file to write (standard output when absent)");
  if (int status = app.parse(argc, argv); status >= 0) return status;

  int code = 0;
  const auto doc = tools::ReadSource(source, "hfloors_converter", code);
  if (!doc) return code;
  const boost::json::object* root = doc->if_object();
  const boost::json::value* table = root ? root->if_contains("storage") : nullptr;
  sky::GameDataModel::HFloorsDataModel asset;
  eng::log::setCaptureSink(&KeepError, nullptr);
  try {
    asset.hFloorsData = sky::HFloorsDataParser(table ? *table : boost::json::value()).GetHFloorsData();
  } catch (const sky::ImportError& e) {
    std::cerr << "hfloors_converter: " << source << ": " << e.what() << "\n";
    return 2;
  }
  eng::log::setCaptureSink(nullptr, nullptr);
  if (!asset.hFloorsData) {
    std::cerr << "hfloors_converter: " << source << ": the item table \"storage\" cannot be read: " << refusal << "\n";
    return 2;
  }
  return tools::WriteResult(out, asset.ToText(), "hfloors_converter");
}
