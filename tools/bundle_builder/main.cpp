// Builds the game's asset bundles and their manifest "Dependencies.json" from assets/bundles/:
//
//   lang/<code>.json           a language bundle <code> (manifest type "Locale") holding the
//                              language table <code>: a flat JSON object of key to text
//   <bundle>/templates/*.json  unit templates (the engine's template JSON), named by item id
//   <bundle>/pictures/*.png    pictures, named by file name without extension
//   <bundle>/atlases/*.json    atlases over pictures of the same bundle
//   <bundle>/texts/*.txt       text assets
//
// Output: one file per bundle, named by the bundle, and the manifest, in the --out folder. The
// output depends only on the sources, so an unchanged bundle keeps its hashes (and the players'
// cached copies) from one build to the next.
//
//   bundle_builder --source assets/bundles --out build/bundles
#include <boost/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/asset_bundle_format.h"

namespace fs = std::filesystem;
namespace json = boost::json;
using sky::bundle::Asset;
using sky::bundle::AssetKind;

namespace {

struct Bundle {
  std::string name;
  bool locale = false;
  std::vector<Asset> assets;
};

struct Failure {
  std::string text;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{"cannot read " + path.string()};
  std::ostringstream ss;
  ss << in.rdbuf();
  return std::move(ss).str();
}

void writeIfChanged(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  if (fs::exists(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (ss.str() == bytes) return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw Failure{"cannot write " + path.string()};
}

// Regular files of DIR with extension EXT, sorted by name; anything else there is an error.
std::vector<fs::path> filesOf(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().extension() != ext)
      throw Failure{e.path().string() + ": only " + ext + " files belong here"};
    out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string assetName(const fs::path& file) {
  std::string name = file.stem().string();
  if (!sky::bundle::IsPlainName(name)) throw Failure{file.string() + ": the name is not a plain name"};
  return name;
}

json::value parseJson(const std::string& text, const fs::path& file) {
  boost::system::error_code ec;
  json::value v = json::parse(text, ec);
  if (ec) throw Failure{file.string() + ": not JSON (" + ec.message() + ")"};
  return v;
}

Bundle languageBundle(const fs::path& file) {
  Bundle b;
  b.name = assetName(file);
  b.locale = true;
  std::string text = readFile(file);
  json::value v = parseJson(text, file);
  if (!v.is_object()) throw Failure{file.string() + ": a language table is a JSON object"};
  for (const auto& m : v.as_object())
    if (!m.value().is_string()) throw Failure{file.string() + ": the text of " + std::string(m.key()) + " is not a text"};
  b.assets.push_back({AssetKind::Language, b.name, std::move(text)});
  return b;
}

Bundle templateBundle(const fs::path& dir) {
  Bundle b;
  b.name = dir.filename().string();
  if (!sky::bundle::IsPlainName(b.name)) throw Failure{dir.string() + ": the bundle name is not a plain name"};
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string sub = e.path().filename().string();
    if (!e.is_directory() || (sub != "templates" && sub != "pictures" && sub != "atlases" && sub != "texts"))
      throw Failure{e.path().string() + ": a bundle holds only templates/, pictures/, atlases/ and texts/"};
  }
  std::set<std::string> pictures;
  for (const fs::path& f : filesOf(dir / "pictures", ".png")) {
    pictures.insert(assetName(f));
    b.assets.push_back({AssetKind::Picture, assetName(f), readFile(f)});
  }
  for (const fs::path& f : filesOf(dir / "atlases", ".json")) {
    std::string text = readFile(f);
    json::value v = parseJson(text, f);
    const json::value* image = v.is_object() ? v.as_object().if_contains("image") : nullptr;
    if (!image || !image->is_string() || !pictures.count(std::string(image->as_string())))
      throw Failure{f.string() + ": \"image\" must name a picture of the same bundle"};
    b.assets.push_back({AssetKind::Atlas, assetName(f), std::move(text)});
  }
  for (const fs::path& f : filesOf(dir / "templates", ".json")) {
    std::string text = readFile(f);
    json::value v = parseJson(text, f);
    if (!v.is_object()) throw Failure{f.string() + ": a template is a JSON object"};
    const json::value* name = v.as_object().if_contains("name");
    if (!name || !name->is_string() || name->as_string() != assetName(f))
      throw Failure{f.string() + ": the template's \"name\" must be its file name, the item id"};
    b.assets.push_back({AssetKind::Template, assetName(f), std::move(text)});
  }
  for (const fs::path& f : filesOf(dir / "texts", ".txt")) b.assets.push_back({AssetKind::Text, assetName(f), readFile(f)});
  return b;
}

int run(const fs::path& source, const fs::path& out) {
  std::vector<Bundle> bundles;
  std::vector<fs::path> dirs;
  for (const auto& e : fs::directory_iterator(source))
    if (e.is_directory() && e.path().filename() != "lang") dirs.push_back(e.path());
  std::sort(dirs.begin(), dirs.end());
  for (const fs::path& d : dirs) bundles.push_back(templateBundle(d));
  for (const fs::path& f : filesOf(source / "lang", ".json")) bundles.push_back(languageBundle(f));

  std::set<std::string> names;
  for (const Bundle& b : bundles)
    if (!names.insert(b.name).second) throw Failure{"two bundles are named " + b.name};
  names.insert(sky::bundle::kManifestName);

  fs::create_directories(out);
  json::object manifest;
  for (const Bundle& b : bundles) {
    std::string why;
    const std::string bytes = sky::bundle::Pack(b.assets, &why);
    if (bytes.empty()) throw Failure{"bundle " + b.name + ": " + why};
    writeIfChanged(out / b.name, bytes);
    json::array assetNames;
    for (const Asset& a : b.assets)
      if (a.kind == AssetKind::Template || a.kind == AssetKind::Language) assetNames.emplace_back(a.name);
    json::object entry;
    entry["assetNames"] = std::move(assetNames);
    entry["hash"] = json::array{json::value(sky::bundle::Sha256Hex(bytes)), json::value(sky::bundle::ListHash(b.assets))};
    if (b.locale) entry["type"] = "Locale";
    manifest[b.name] = std::move(entry);
  }
  // Always written: the build compares its time with the sources'.
  {
    const std::string text = json::serialize(manifest) + "\n";
    std::ofstream m(out / sky::bundle::kManifestName, std::ios::binary | std::ios::trunc);
    m.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!m) throw Failure{"cannot write the manifest"};
  }
  // Bundles whose sources are gone leave the folder too (only files that are bundles).
  for (const auto& e : fs::directory_iterator(out)) {
    if (!e.is_regular_file() || names.count(e.path().filename().string())) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::string head(12, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    if (head == "SKYBUNDLE 1\n") fs::remove(e.path());
  }
  std::cout << "bundle_builder: " << bundles.size() << " bundles in " << out.string() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path source, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--source")
      source = argv[i + 1];
    else if (arg == "--out")
      out = argv[i + 1];
  }
  if (source.empty() || out.empty()) {
    std::cerr << "usage: bundle_builder --source DIR --out DIR\n";
    return 2;
  }
  try {
    return run(source, out);
  } catch (const Failure& f) {
    std::cerr << "bundle_builder: " << f.text << "\n";
  } catch (const std::exception& e) {
    std::cerr << "bundle_builder: " << e.what() << "\n";
  }
  return 1;
}
