// The configuration overlay: a server answer merged into a cache and laid over the built-in
// document. The input is split at the first NUL: the cache, then the answer.
#include <boost/json/value.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/game_data.h"
#include "engine/json.h"
#include "engine/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (eng::log::setLevel(eng::log::Level::Off), true);
  (void)quiet;
  static const boost::json::value builtIn =
      *eng::json::parse(R"({"storage":{"1":{"title":"storage:1:title"}},"levels":[{"xp":1}],"quests":{},"v":"1"})");
  static const boost::json::value shape = sky::game_data::SectionShape(builtIn);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\0');
  boost::json::value cache = sky::game_data::ParseCache(std::string(input.substr(0, cut)), "fuzz");
  if (cut == std::string_view::npos) return 0;
  auto changes = eng::json::parse(input.substr(cut + 1));
  if (!changes) return 0;
  const boost::json::value before = cache;
  std::string error;
  if (!sky::game_data::MergeSections(cache, *changes, &error, &shape)) {
    if (cache != before && before.is_object()) __builtin_trap();  // all or nothing
    return 0;
  }
  boost::json::value document = builtIn;
  sky::game_data::LayOverSections(document, cache, "");
  sky::game_data::TranslateTree(document);
  return 0;
}
