#pragma once
// What the asset converters share: reading the source document and writing the asset so that a
// failed write never leaves half an asset.
#include <boost/json/value.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/json.h"

namespace tools {

// The parsed JSON of SOURCE; null with a message on the error stream (TOOL names the converter) and
// in CODE the exit code: 1 when the file cannot be read, 2 when it is no JSON.
inline std::optional<boost::json::value> ReadSource(const std::string& source, const char* tool, int& code) {
  std::ifstream file(source, std::ios::binary);
  if (!file) {
    std::cerr << tool << ": cannot read " << source << "\n";
    code = 1;
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  auto doc = eng::json::parse(text.str());
  if (!doc) {
    std::cerr << tool << ": " << source << " is not JSON\n";
    code = 2;
  }
  return doc;
}

// Prints RESULT when OUT is empty, else writes it beside OUT and moves it over; the exit code.
inline int WriteResult(const std::string& out, const std::string& result, const char* tool) {
  if (out.empty()) {
    std::cout << result;
    return 0;
  }
  const std::filesystem::path target(out), part(out + ".part");
  {
    std::ofstream dst(part, std::ios::binary);
    if (!(dst << result)) {
      std::cerr << tool << ": cannot write " << part << "\n";
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, target, ec);
  if (ec) {
    std::cerr << tool << ": cannot move " << part << " to " << out << ": " << ec.message() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace tools
