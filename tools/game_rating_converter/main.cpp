// game_rating_converter --source assets/dataJSON/gameRating.json --out assets/GameDataSO/GameRatingData/GameRatingDataModel.json
// Imports the game rating's readable source (one member a rating id; the last one is kept) and
// writes the rating data asset the game loads; without --out it prints it. A source that cannot be
// read, or an import error, ends the tool with a message.

#include <boost/json/value.hpp>

#include <iostream>

#include "converter_io.h"
#include "engine/cli.h"
#include "engine/log.h"
#include "events/game_rating_data.h"

namespace {

// The reason the import was refused, as the importer logs it.
std::string refusal;
void KeepError(eng::log::Level level, std::string_view text, void*) {
  if (level == eng::log::Level::Error) refusal = std::string(text);
}

}  // namespace

int main(int argc, char** argv) {
  eng::cli::Parser app{"Builds the game rating's data asset from its source"};
  std::string source, out;
  app.add("--source,source", source, "the rating's source document").required();
  app.add("--out", out, "the asset file to write (standard output when absent)");
  if (int status = app.parse(argc, argv); status >= 0) return status;

  int code = 0;
  const auto doc = tools::ReadSource(source, "game_rating_converter", code);
  if (!doc) return code;
  sky::GameDataModel::GameRatingDataModel asset;
  eng::log::setCaptureSink(&KeepError, nullptr);
  try {
    asset.gameRatingData = sky::GameRatingDataParser(*doc).GetGameRatingData();
  } catch (const sky::ImportError& e) {
    eng::log::setCaptureSink(nullptr, nullptr);
    std::cerr << "game_rating_converter: " << source << ": " << e.what() << "\n";
    return 2;
  }
  eng::log::setCaptureSink(nullptr, nullptr);
  if (!asset.gameRatingData) {
    std::cerr << "game_rating_converter: " << source << ": the rating cannot be read: " << refusal << "\n";
    return 2;
  }
  // A bad exchange list is kept as far as it was read; say so.
  if (refusal == sky::GameRatingDataParser::kExchangeLog)
    std::cerr << "game_rating_converter: " << source << ": " << refusal << " (kept as far as read)\n";
  return tools::WriteResult(out, asset.ToText(), "game_rating_converter");
}
