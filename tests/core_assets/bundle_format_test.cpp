// The bundle file format, and the bundles the build makes from assets/bundles/ (the content check
// holds the language tables to the keys the game uses).
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "core/asset_bundle_format.h"
#include "engine/json.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;
using bundle::Asset;
using bundle::AssetKind;

// Binary mode keeps the bytes as they are on disk, which the hashes depend on. A file that can't
// be opened reads as an empty string, so the parse or unpack that follows is what fails.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BundleFormat, PlainNames) {
  for (const char* ok : {"200", "ru", "units_1", "a-b.c", "X"}) EXPECT_TRUE(bundle::IsPlainName(ok)) << ok;
  for (const char* bad : {"", ".", "..", ".hidden", "../x", "a/b", "a\\b", "/abs", "a b", "a\nb", "%2e%2e", "ä"})
    EXPECT_FALSE(bundle::IsPlainName(bad)) << bad;
  // Length is limited as well: 200 plain letters are refused.
  EXPECT_FALSE(bundle::IsPlainName(std::string(200, 'a')));
  // The explicit length of 3 keeps the zero byte; from a bare literal the string would end after
  // the "a" and pass.
  EXPECT_FALSE(bundle::IsPlainName(std::string("a\0b", 3)));
}

TEST(BundleFormat, RoundTripKeepsKindsNamesAndBytes) {
  // Names need to be unique only within a kind, so "200" is both a template and an atlas. The
  // picture's 13 bytes hold zero bytes, line ends and the word END, which the reader must take as
  // data by the stated size, and the empty text covers size 0.
  const std::vector<Asset> assets{{AssetKind::Template, "200", R"({"name":"200"})"},
                                  {AssetKind::Picture, "icon", std::string("\x89PNG\0\n\r END\n", 13)},
                                  {AssetKind::Language, "ru", "{}"},
                                  {AssetKind::Text, "empty", ""},
                                  {AssetKind::Atlas, "200", "{}"}};
  const std::string packed = bundle::Pack(assets);
  ASSERT_FALSE(packed.empty());
  auto back = bundle::Unpack(packed);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), assets.size());
  for (std::size_t i = 0; i < assets.size(); ++i) {
    EXPECT_EQ((*back)[i].kind, assets[i].kind);
    EXPECT_EQ((*back)[i].name, assets[i].name);
    EXPECT_EQ((*back)[i].bytes, assets[i].bytes);
  }
  EXPECT_EQ(bundle::ListHash(assets), bundle::ListHash(*back));
  std::string why;
  // A refused pack gives back an empty string: once for a path as name, once for the same kind and
  // name twice.
  EXPECT_TRUE(bundle::Pack({{AssetKind::Text, "../x", ""}}, &why).empty());
  EXPECT_TRUE(bundle::Pack({{AssetKind::Text, "a", ""}, {AssetKind::Text, "a", ""}}, &why).empty());
}

TEST(BundleFormat, DamagedArchivesAreRefused) {
  const std::string good = bundle::Pack({{AssetKind::Template, "1", "abc"}});
  struct Case {
    const char* what;
    std::string data;
  } cases[] = {
      {"empty", ""},
      {"no header", "hello"},
      {"cut in the bytes", good.substr(0, good.size() - 8)},
      {"no end mark", good.substr(0, good.size() - 4)},
      {"bytes after the end", good + "x"},
      {"a size beyond the data", "SKYBUNDLE 1\ntemplate 1 999\nabc\nEND\n"},
      {"a size that is no number", "SKYBUNDLE 1\ntemplate 1 -3\nabc\nEND\n"},
      {"a huge size", "SKYBUNDLE 1\ntemplate 1 18446744073709551615\nabc\nEND\n"},
      // The size equals the whole file's length: a wrapping subtraction let the reader past the end.
      {"a size of the file's length", [] {
         // The eight zeros hold the place so that writing the number doesn't change the length.
         // The text is 40 bytes long, so the last two digits are replaced and the size reads
         // 00000040.
         std::string d = "SKYBUNDLE 1\ntemplate 1 00000000\nabc\nEND\n";
         const std::string n = std::to_string(d.size());
         d.replace(d.find("00000000") + 8 - n.size(), n.size(), n);
         return d;
       }()},
      {"a size one short of the line end", "SKYBUNDLE 1\ntemplate 1 4\nabc\n"},
      {"a size running to the last byte", "SKYBUNDLE 1\ntemplate 1 3\nabc"},
      {"an unknown kind", "SKYBUNDLE 1\nscript 1 3\nabc\nEND\n"},
      {"a path as name", "SKYBUNDLE 1\ntemplate ../1 3\nabc\nEND\n"},
      {"a name twice", "SKYBUNDLE 1\ntext a 1\nx\ntext a 1\ny\nEND\n"},
      {"no line end after the bytes", "SKYBUNDLE 1\ntemplate 1 3\nabcXEND\n"},
      {"a header line without end", "SKYBUNDLE 1\n" + std::string(100000, 'a')},
  };
  // A refusal has to come with a reason in why, not just an empty result.
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(bundle::Unpack(c.data, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(BundleFormat, Sha256) {
  // Known digests tie the helper to standard SHA-256 and to lower-case hex, the form in which the
  // manifest's hashes are compared as text.
  EXPECT_EQ(bundle::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(bundle::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// ---- What the build made ----

const fs::path kBuilt = fs::path(SKY_BINARY_DIR) / "bundles";
const fs::path kSources = fs::path(SKY_SOURCE_DIR) / "assets" / "bundles";

TEST(BuiltBundles, ManifestHashesMatchTheFiles) {
  auto manifest = eng::json::parse(readFile(kBuilt / bundle::kManifestName));
  ASSERT_TRUE(manifest && manifest->is_object()) << "build the sky_bundles target first";
  std::set<std::string> names;
  for (const auto& [name, entry] : manifest->as_object()) {
    names.insert(std::string(name));
    const std::string bytes = readFile(kBuilt / std::string(name));
    auto assets = bundle::Unpack(bytes);
    ASSERT_TRUE(assets) << name;
    // The first hash covers the packed file, the second the asset list; the test computes both
    // again from the file on disk.
    const auto& hash = entry.as_object().at("hash").as_array();
    EXPECT_EQ(hash[0].as_string(), bundle::Sha256Hex(bytes)) << name;
    EXPECT_EQ(hash[1].as_string(), bundle::ListHash(*assets)) << name;
    const bool locale = eng::json::getString(entry, "type") == "Locale";
    // Counts the templates and language tables, the kinds that belong in assetNames; pictures and
    // the like may be in a bundle without being listed.
    std::size_t listed = 0;
    for (const auto& a : *assets) {
      if (a.kind == AssetKind::Template) {
        auto doc = eng::json::parse(a.bytes);
        ASSERT_TRUE(doc) << name << "/" << a.name;
        // The name inside the template's JSON has to repeat the asset name, which is the id it is
        // asked for by.
        EXPECT_EQ(eng::json::getString(*doc, "name"), a.name);
        ++listed;
      }
      if (a.kind == AssetKind::Language) {
        EXPECT_TRUE(locale);
        EXPECT_EQ(a.name, std::string(name)) << "a language bundle holds the table of its own code";
        ++listed;
      }
    }
    EXPECT_EQ(entry.as_object().at("assetNames").as_array().size(), listed) << name;
  }
  // The loop can't notice a language that the manifest lacks, so the two are asked for by name.
  EXPECT_TRUE(names.count("en"));
  EXPECT_TRUE(names.count("ru"));
}

}  // namespace
}  // namespace sky::test
