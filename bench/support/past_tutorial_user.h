#pragma once
// The built-in player just past the tutorial (the tests' own file): a new player of the game starts in
// the tutorial, and the benchmarks measure the island a player keeps after it.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace bench {

inline std::string PastTutorialUserText() {
  std::ifstream in(std::filesystem::path(SKY_SOURCE_DIR) / "tests/support/PastTutorialSave.json");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace bench
