#pragma once
// Byte codecs: Base64 (RFC 4648, standard alphabet with padding) and gzip (zlib).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng::net {

std::string base64Encode(std::string_view bytes);
// ASCII white space is skipped (line-wrapped text decodes); any other character outside the alphabet,
// a wrong length or misplaced padding gives nullopt.
std::optional<std::string> base64Decode(std::string_view text);

// A gzip member (RFC 1952) of the bytes.
std::string gzipCompress(std::string_view bytes, int level = 6);
// Accepts gzip (and zlib) data. Corrupt or truncated data, or output beyond `maxOutput` bytes
// (a guard against tiny inputs that inflate to gigabytes), gives nullopt.
inline constexpr std::size_t kDefaultMaxInflated = 64u * 1024u * 1024u;
std::optional<std::string> gzipDecompress(std::string_view data, std::size_t maxOutput = kDefaultMaxInflated);

}  // namespace eng::net
