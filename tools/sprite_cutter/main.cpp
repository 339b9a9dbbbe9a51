// Cuts a sprite sheet into one picture per frame, as its animation data lists the frames:
//   sprite_cutter SHEET.png DATA.txt WIDTHxHEIGHT OUT_FOLDER
// writes OUT_FOLDER/<sheet name><i>.png (created or replaced) for each frame i.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/log.h"
#include "periphery/cuter_engine.h"

int main(int argc, char** argv) {
  int width = 0, height = 0;
  if (argc != 5 || std::sscanf(argv[3], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
    std::fprintf(stderr, "usage: %s SHEET.png DATA.txt WIDTHxHEIGHT OUT_FOLDER\n", argc > 0 ? argv[0] : "sprite_cutter");
    return 2;
  }
  const std::filesystem::path sheet = argv[1];
  const bool ok = sky::CuterEngine::CutSheet(sheet, argv[2], sheet.stem().string(), width, height, argv[4]);
  eng::log::info(ok ? "Finish CUT" : "The cut stopped");
  eng::log::flush();
  return ok ? 0 : 1;
}
