// The local server's form reader: the percent-encoded body and its "data" object of texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "devserver/protocol.h"
#include "engine/log.h"
#include "engine/net/form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (eng::log::setLevel(eng::log::Level::Off), true);
  (void)quiet;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  if (auto form = eng::net::parseForm(body))
    for (const auto& [key, value] : *form)
      if (key == "data") {
        std::string error;
        if (auto fields = devserver::parseFieldObject(value, &error))
          (void)devserver::signatureOf("0123456789abcdefg", *fields, "1");
      }
  std::string error;
  (void)devserver::parseFieldObject(body, &error);
  return 0;
}
