#include "devserver/data_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "devserver/router.h"
#include "devserver/settings.h"

namespace devserver {

std::optional<std::string> ReadDataFile(const Context& context, const char* name) {
  if (context.settings().dataDir.empty()) return std::nullopt;
  const std::filesystem::path path = context.settings().dataDir / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace devserver
