#pragma once
// Our bundle file: one archive of named assets, written by tools/bundle_builder and read by the
// asset-bundle loader. Plain text headers around raw bytes, so a bundle can be inspected with less:
//
//   SKYBUNDLE 1\n
//   <kind> <name> <size>\n<size bytes>\n      one per asset, in the order written
//   END\n
//
// kind is one of "template" (the engine's template JSON), "picture" (PNG), "atlas" (the engine's
// atlas JSON whose "image" names a picture of the same bundle), "language" (a flat JSON object of
// key to text) and "text". Names are plain names (see IsPlainName); size is decimal.
//
// The manifest "Dependencies.json" gives each bundle two hashes: "hash"[0] is the SHA-256 of the
// bundle file, "hash"[1] the SHA-256 of its list of assets (ListHash), so a change of content
// and a change of the list can be told apart.
//
// This file depends on the standard library and OpenSSL only: the build tool compiles it too.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky::bundle {

enum class AssetKind : std::uint8_t { Template, Picture, Atlas, Language, Text };

const char* KindName(AssetKind kind);
std::optional<AssetKind> KindFromName(std::string_view name);

struct Asset {
  AssetKind kind = AssetKind::Text;
  std::string name;
  std::string bytes;
};

// Bounds of what a reader accepts; a bundle beyond them is refused as damaged.
inline constexpr std::size_t kMaxAssets = 100000;
inline constexpr std::size_t kMaxNameLength = 128;
inline constexpr std::size_t kMaxBundleBytes = 256u * 1024u * 1024u;

// The manifest's name on the bundle server.
inline constexpr const char* kManifestName = "Dependencies.json";

// Letters, digits, "_", "-" and "." only, 1 to kMaxNameLength characters, not starting with ".".
// Names from a manifest or a bundle are used as keys and file names only when they pass this.
bool IsPlainName(std::string_view name);

// The archive of ASSETS in their order. Empty (and WHY set) when a name is not plain or two assets
// of one kind share a name.
std::string Pack(const std::vector<Asset>& assets, std::string* why = nullptr);
// The assets of an archive; nullopt with the reason when the data is not a whole, well-formed archive.
std::optional<std::vector<Asset>> Unpack(std::string_view data, std::string* why = nullptr);

// SHA-256 as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);
// "hash"[1]: the SHA-256 of the lines "<kind> <name>\n" of the assets in their order.
std::string ListHash(const std::vector<Asset>& assets);

}  // namespace sky::bundle
