/*
 * Writes and reads the bundle archive and computes the hashes that go with it. Pack and Unpack
 * share the kind table and the plain-name rule. Unpack walks the data with one offset, checks each
 * asset header before copying the bytes behind it, and gives up on the whole archive at the first
 * thing that does not fit. No function here keeps state between calls.
 */
#include "core/asset_bundle_format.h"

#include <openssl/evp.h>

#include <memory>
#include <set>
#include <utility>

namespace sky::bundle {
namespace {

// The line feed is part of the comparison, so a header "SKYBUNDLE 10" is not taken for this one.
constexpr std::string_view kMagic = "SKYBUNDLE 1\n";
constexpr std::string_view kEnd = "END\n";

struct KindRow {
  AssetKind kind;
  const char* name;
};
// Used in both directions by KindName and KindFromName. The spellings are part of the file format
// and of ListHash: changing one makes existing bundles unreadable.
constexpr KindRow kKinds[] = {{AssetKind::Template, "template"},
                              {AssetKind::Picture, "picture"},
                              {AssetKind::Atlas, "atlas"},
                              {AssetKind::Language, "language"},
                              {AssetKind::Text, "text"}};

// Returns false for convenience only; Unpack drops the value with a comma and returns nullopt. A
// null why means the caller does not want the reason.
bool bundleFail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

// Strict decimal: digits only, no sign, at most 12 of them.
std::optional<std::size_t> parseSize(std::string_view text) {
  // Twelve digits reach at most 999999999999, which fits a 64-bit size, so the loop cannot
  // overflow there. "42" runs through it as 4, then 4 * 10 + 2.
  if (text.empty() || text.size() > 12) return std::nullopt;
  std::size_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::size_t>(c - '0');
  }
  return v;
}

}  // namespace

const char* KindName(AssetKind kind) {
  for (const auto& row : kKinds)
    if (row.kind == kind) return row.name;
  // A value outside the table, such as one made by a cast, is written as text.
  return "text";
}

std::optional<AssetKind> KindFromName(std::string_view name) {
  for (const auto& row : kKinds)
    if (name == row.name) return row.kind;
  return std::nullopt;
}

// Refusing spaces and line feeds lets Unpack split a header at its spaces; refusing "/" and a
// leading "." keeps sub-paths and ".." out of names.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string Pack(const std::vector<Asset>& assets, std::string* why) {
  // Keyed by kind and name together: a picture and an atlas may both be called "hero", two
  // pictures may not.
  std::set<std::pair<int, std::string>> seen;
  std::string out(kMagic);
  for (const Asset& a : assets) {
    if (!IsPlainName(a.name)) {
      bundleFail(why, "the asset name '" + a.name + "' is not a plain name");
      return {};
    }
    if (!seen.emplace(static_cast<int>(a.kind), a.name).second) {
      bundleFail(why, std::string("two ") + KindName(a.kind) + " assets are named '" + a.name + "'");
      return {};
    }
    out += KindName(a.kind);
    out += ' ';
    out += a.name;
    out += ' ';
    out += std::to_string(a.bytes.size());
    out += '\n';
    // The bytes go in raw and may contain line feeds or even "END", since a reader goes by the
    // size. A text asset "motd" holding "hi" becomes "text motd 2\nhi\n".
    out += a.bytes;
    out += '\n';
  }
  out += kEnd;
  return out;
}

std::optional<std::vector<Asset>> Unpack(std::string_view data, std::string* why) {
  if (data.size() > kMaxBundleBytes) return bundleFail(why, "the bundle is too large"), std::nullopt;
  if (data.substr(0, kMagic.size()) != kMagic) return bundleFail(why, "not a bundle (no header)"), std::nullopt;
  std::size_t pos = kMagic.size();
  std::vector<Asset> out;
  std::set<std::pair<int, std::string>> seen;
  while (true) {
    const std::size_t eol = data.find('\n', pos);
    // The longest valid header is 8 for the kind, 128 for the name, 12 for the size and 2 spaces,
    // 150 in all, so a limit of 160 refuses only damaged ones.
    if (eol == std::string_view::npos || eol - pos > kMaxNameLength + 32)
      return bundleFail(why, "truncated or damaged asset header"), std::nullopt;
    const std::string_view line = data.substr(pos, eol - pos);
    if (line == "END") {
      // The end mark must be the last bytes of the data; anything appended makes the archive
      // invalid.
      if (eol + 1 != data.size()) return bundleFail(why, "bytes after the end mark"), std::nullopt;
      return out;
    }
    if (out.size() >= kMaxAssets) return bundleFail(why, "too many assets"), std::nullopt;
    // In "text motd 2" s1 is 4 and s2 is 9, so the name is the 9 - 4 - 1 = 4 characters from 5 on.
    // A further space would land in the size, where parseSize refuses it.
    const std::size_t s1 = line.find(' ');
    const std::size_t s2 = s1 == std::string_view::npos ? s1 : line.find(' ', s1 + 1);
    if (s2 == std::string_view::npos) return bundleFail(why, "damaged asset header"), std::nullopt;
    const auto kind = KindFromName(line.substr(0, s1));
    const std::string_view name = line.substr(s1 + 1, s2 - s1 - 1);
    const auto size = parseSize(line.substr(s2 + 1));
    if (!kind) return bundleFail(why, "unknown asset kind"), std::nullopt;
    if (!IsPlainName(name)) return bundleFail(why, "an asset name is not a plain name"), std::nullopt;
    if (!size) return bundleFail(why, "damaged asset size"), std::nullopt;
    const std::size_t start = eol + 1;  // eol < data.size(), so start <= data.size()
    // The size must leave room for the bytes and the line end after them; compared with what is left
    // so nothing can wrap.
    if (*size >= data.size() - start || data[start + *size] != '\n')
      return bundleFail(why, "truncated asset '" + std::string(name) + "'"), std::nullopt;
    if (!seen.emplace(static_cast<int>(*kind), std::string(name)).second)
      return bundleFail(why, "asset '" + std::string(name) + "' appears twice"), std::nullopt;
    out.push_back({*kind, std::string(name), std::string(data.substr(start, *size))});
    pos = start + *size + 1;
  }
}

// Returns an empty text when OpenSSL reports a failure, so a caller that compares hashes has to
// rule out an empty expected value first.
std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1)
    return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(len * 2);
  for (unsigned int i = 0; i < len; ++i) {
    // High half first: the byte 0xa7 gives 'a', then '7'.
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

// Sizes and contents stay out, so new bytes under the same names leave this hash as it was, while
// a renamed, added or reordered asset changes it.
std::string ListHash(const std::vector<Asset>& assets) {
  std::string list;
  for (const Asset& a : assets) {
    list += KindName(a.kind);
    list += ' ';
    list += a.name;
    list += '\n';
  }
  return Sha256Hex(list);
}

}  // namespace sky::bundle
