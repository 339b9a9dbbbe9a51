#include "engine/net/form.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>

namespace eng::net {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr char kHexLower[] = "0123456789abcdef";

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percentEncode(std::string_view text) {
  // Each byte's encoding from a table, three bytes written every time and the pointer moved by the
  // encoding's length: profile pushes run to hundreds of kilobytes, most of them escaped.
  struct Code {
    char bytes[3];
    std::uint8_t length;
  };
  static const auto codes = [] {
    std::array<Code, 256> t{};
    for (int c = 0; c < 256; ++c) {
      Code& code = t[static_cast<std::size_t>(c)];
      if (isUnreserved(static_cast<unsigned char>(c))) {
        code = {{static_cast<char>(c), 0, 0}, 1};
      } else {
        code = {{'%', kHex[c >> 4], kHex[c & 0x0F]}, 3};
      }
    }
    return t;
  }();
  std::size_t size = 0;
  for (char ch : text) size += codes[static_cast<unsigned char>(ch)].length;
  std::string out(size + 2, '\0');
  char* o = out.data();
  for (char ch : text) {
    const Code& code = codes[static_cast<unsigned char>(ch)];
    o[0] = code.bytes[0];
    o[1] = code.bytes[1];
    o[2] = code.bytes[2];
    o += code.length;
  }
  out.resize(size);
  return out;
}

std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      int hi = hexValue(text[i + 1]);
      int lo = hexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out.push_back(static_cast<char>((hi << 4) | lo));
      i += 2;
    } else if (c == '+' && plusAsSpace) {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<FormFields> parseForm(std::string_view body) {
  FormFields fields;
  std::size_t start = 0;
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view item = body.substr(start, end - start);
    if (!item.empty()) {
      std::size_t eq = item.find('=');
      auto key = percentDecode(item.substr(0, eq));
      auto value = eq == std::string_view::npos ? std::optional<std::string>(std::string())
                                                : percentDecode(item.substr(eq + 1));
      if (!key || !value) return std::nullopt;
      fields.emplace_back(std::move(*key), std::move(*value));
    }
    start = end + 1;
  }
  return fields;
}

std::string md5Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHexLower[digest[i] >> 4]);
    out.push_back(kHexLower[digest[i] & 0x0F]);
  }
  return out;
}

}  // namespace eng::net
