// convert_fnt --in font.fnt [--out font.asset]: writes the font asset, or prints it.

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/cli.h"
#include "ui/font_text.h"

// Ends with 0 on success, 1 when a file cannot be read or written and 2 when the text is refused.
int main(int argc, char** argv) {
  eng::cli::Parser app{"Converts a bitmap-font description into the text font asset"};
  std::string in, out;
  app.add("--in,input", in, "the font description (.fnt text)").required();
  app.add("--out", out, "the asset file to write (standard output when absent)");
  if (int status = app.parse(argc, argv); status >= 0) return status;

  std::ifstream file(in, std::ios::binary);
  if (!file) {
    std::cerr << "convert_fnt: cannot read " << in << "\n";
    return 1;
  }
  std::ostringstream text;
  text << file.rdbuf();
  // The conversion is done before the output is opened, so refused input leaves an existing asset
  // as it was. Empty text is how a refusal shows here.
  const std::string asset = sky::ConvertFnt::Convert(text.str());
  if (asset.empty()) {
    std::cerr << "convert_fnt: " << in << " is not a bitmap-font description\n";
    return 2;
  }
  // Messages go to the error stream, so what is printed here can be piped on as the asset.
  if (out.empty()) {
    std::cout << asset;
    return 0;
  }
  std::ofstream dst(out, std::ios::binary);
  if (!(dst << asset)) {
    std::cerr << "convert_fnt: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
