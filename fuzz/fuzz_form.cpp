// The local server's readers of what peers send: the request framing of its connection loop, the
// percent-encoded body and its "data" object of texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "devserver/protocol.h"
#include "devserver/request_loop.h"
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

  // The same bytes as they come off a connection, whole and cut short.
  static const devserver::RequestLimits limits = [] {
    devserver::RequestLimits l;
    l.maxHeadBytes = 4096;
    l.maxBodyBytes = 16384;
    return l;
  }();
  devserver::ChunkWalk walk;
  for (std::size_t cut : {body.size() / 2, body.size()}) {
    const devserver::Framing f = devserver::FrameRequest(body.substr(0, cut), limits, &walk);
    if (f.state != devserver::Framing::State::Complete) continue;
    if (f.size > cut || f.headBytes > f.size) __builtin_trap();  // a request inside what was read
    (void)devserver::WithoutExpect(body.substr(0, f.size), f.headBytes);
  }
  return 0;
}
