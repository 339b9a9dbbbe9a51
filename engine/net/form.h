#pragma once
// Form-body helpers: percent-encoding of form values and the MD5 text used for request signatures.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::net {

// RFC 3986: unreserved characters (A-Z a-z 0-9 - . _ ~) stay, every other byte becomes %XX (upper-case hex).
// Text is taken as UTF-8 bytes, so "é" gives "%C3%A9".
std::string percentEncode(std::string_view text);

// The reverse. `plusAsSpace` follows HTML forms ("+" is a space); our encoder never emits a bare "+".
// A "%" not followed by two hex digits makes the whole text invalid (nullopt).
std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace = true);

// A form body "k1=v1&k2=v2" split and decoded, in order. Empty items ("a=1&&b=2") are skipped;
// an item without "=" is a key with an empty value. Nullopt when any item has a broken escape.
using FormFields = std::vector<std::pair<std::string, std::string>>;
std::optional<FormFields> parseForm(std::string_view body);

// MD5 (RFC 1321) of the bytes, as 32 lower-case hex digits.
std::string md5Hex(std::string_view text);

}  // namespace eng::net
