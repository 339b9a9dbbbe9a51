// trades_converter --source assets/dataJSON/game.json --out assets/GameDataSO/Trades/trades.json
// Reads the order pools from a configuration's "trades" (and the materials' "experience" from its
// "storage") and writes the trade data asset the game loads; without --out it prints the asset.
#include <iostream>

#include "converter_io.h"
#include "engine/cli.h"
#include "trade/trade_data.h"

int main(int argc, char** argv) {
  eng::cli::Parser app{"Builds the trade data asset from the order pools of a configuration"};
  std::string source, out;
  app.add("--source,source", source, "a JSON document with a \"trades\" and a \"storage\" object").required();
  app.add("--out", out, "the asset file to write (standard output when absent)");
  if (int status = app.parse(argc, argv); status >= 0) return status;

  int code = 0;
  const auto doc = tools::ReadSource(source, "trades_converter", code);
  if (!doc) return code;
  sky::TradeDataAsset asset;
  try {
    asset.UpdateData(*doc);
  } catch (const std::exception& e) {
    std::cerr << "trades_converter: " << source << ": " << e.what() << "\n";
    return 2;
  }
  return tools::WriteResult(out, asset.ToText(), "trades_converter");
}
