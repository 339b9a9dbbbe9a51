/*
 * Gzip output is binary, so Base64 comes second to make it text.
 */
#include "core/lzip.h"

#include "engine/net/codec.h"

namespace sky {

std::string LZip::Zip(std::string_view text) { return eng::net::base64Encode(eng::net::gzipCompress(text)); }

}  // namespace sky
