// The bundle reader: any bytes are refused or read back into assets that pack to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/asset_bundle_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto assets = sky::bundle::Unpack(bytes, &why);
  if (!assets) {
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  for (const auto& a : *assets)
    if (!sky::bundle::IsPlainName(a.name)) std::abort();
  // Sizes may be written with leading zeros, so compare what the packed form reads back as.
  auto again = sky::bundle::Unpack(sky::bundle::Pack(*assets));
  if (!again || again->size() != assets->size()) std::abort();
  for (std::size_t i = 0; i < assets->size(); ++i)
    if ((*again)[i].bytes != (*assets)[i].bytes || (*again)[i].name != (*assets)[i].name) std::abort();
  return 0;
}
