// The server's time reply.
#include <boost/json/value.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/unix_time.h"
#include "engine/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (eng::log::setLevel(eng::log::Level::Off), true);
  (void)quiet;
  boost::json::value doc;
  std::string why;
  const auto t = sky::UnixTime::ReadServerTime(std::string_view(reinterpret_cast<const char*>(data), size), &doc, &why);
  // An accepted time must lie from 1 to 2147483647, the largest signed 32-bit value, so 0 and
  // 2147483648 both trap here.
  if (t && (*t < 1 || *t > 2147483647)) __builtin_trap();
  // A refusal must leave its reason in why.
  if (!t && why.empty()) __builtin_trap();
  return 0;
}
