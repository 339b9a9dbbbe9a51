// Builds the game's asset bundles and their manifest "Dependencies.json" from assets/bundles/:
//
//   lang/<code>.json           a language bundle <code> (manifest type "Locale") holding the
//                              language table <code>: a flat JSON object of key to text
//   <bundle>/templates/*.json  unit templates (the engine's template JSON), named by item id
//   <bundle>/pictures/*.png    pictures, named by file name without extension
//   <bundle>/atlases/*.json    atlases over pictures of the same bundle
//   <bundle>/texts/*.txt       text assets
//
//   <pictures>/<bundle>/*.png  with --pictures: the bundle's pictures that the build renders
//                              from our SVG art (a name may not repeat one of pictures/)
//
// Output: one file per bundle, named by the bundle, and the manifest, in the --out folder. The
// output depends only on the sources, so an unchanged bundle keeps its hashes (and the players'
// cached copies) from one build to the next.
//
//   bundle_builder --source assets/bundles [--pictures build/art-bundles] --out build/bundles
//       every bundle and the manifest
//   bundle_builder --source ... --out build/bundles --bundle farm --entry farm.json [--picture P.png]...
//       one bundle (a folder of the source, or a language code) with the rendered pictures given,
//       and its manifest entry in a file
//   bundle_builder --manifest --out build/bundles ENTRY.json...
//       the manifest from the entries; bundles no entry names leave the folder
//
// The build runs one --bundle step per bundle, so a changed picture rebuilds its own bundle only.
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

// RENDERED: a folder of rendered pictures by bundle; EXTRA: rendered pictures of this bundle.
Bundle templateBundle(const fs::path& dir, const fs::path& rendered, const std::vector<fs::path>& extra = {}) {
  Bundle b;
  b.name = dir.filename().string();
  if (!sky::bundle::IsPlainName(b.name)) throw Failure{dir.string() + ": the bundle name is not a plain name"};
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string sub = e.path().filename().string();
    if (!e.is_directory() || (sub != "templates" && sub != "pictures" && sub != "atlases" && sub != "texts"))
      throw Failure{e.path().string() + ": a bundle holds only templates/, pictures/, atlases/ and texts/"};
  }
  std::vector<fs::path> pictureFiles = filesOf(dir / "pictures", ".png");
  if (!rendered.empty()) {
    const std::vector<fs::path> more = filesOf(rendered / b.name, ".png");
    pictureFiles.insert(pictureFiles.end(), more.begin(), more.end());
  }
  for (const fs::path& f : extra) {
    if (f.extension() != ".png") throw Failure{f.string() + ": a picture is a .png file"};
    pictureFiles.push_back(f);
  }
  std::set<std::string> pictures;
  for (const fs::path& f : pictureFiles) {
    if (!pictures.insert(assetName(f)).second)
      throw Failure{f.string() + ": bundle " + b.name + " already has a picture of this name"};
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

// Packs B into OUT (rewritten only when its bytes changed) and gives its manifest entry.
json::object writeBundle(const Bundle& b, const fs::path& out) {
  std::string why;
  const std::string bytes = sky::bundle::Pack(b.assets, &why);
  if (bytes.empty()) throw Failure{"bundle " + b.name + ": " + why};
  fs::create_directories(out);
  writeIfChanged(out / b.name, bytes);
  json::array assetNames;
  for (const Asset& a : b.assets)
    if (a.kind == AssetKind::Template || a.kind == AssetKind::Language) assetNames.emplace_back(a.name);
  json::object entry;
  entry["assetNames"] = std::move(assetNames);
  entry["hash"] = json::array{json::value(sky::bundle::Sha256Hex(bytes)), json::value(sky::bundle::ListHash(b.assets))};
  if (b.locale) entry["type"] = "Locale";
  return entry;
}

// The manifest of ENTRIES (bundle name to entry, in the order given); bundle files of OUT that no
// entry names are removed (only files that are bundles).
void writeManifest(const fs::path& out, const std::vector<std::pair<std::string, json::object>>& entries) {
  std::set<std::string> names;
  json::object manifest;
  for (const auto& [name, entry] : entries) {
    if (!names.insert(name).second) throw Failure{"two bundles are named " + name};
    manifest[name] = entry;
  }
  names.insert(sky::bundle::kManifestName);
  fs::create_directories(out);
  // Always written: the build compares its time with the sources'.
  {
    const std::string text = json::serialize(manifest) + "\n";
    std::ofstream m(out / sky::bundle::kManifestName, std::ios::binary | std::ios::trunc);
    m.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!m) throw Failure{"cannot write the manifest"};
  }
  for (const auto& e : fs::directory_iterator(out)) {
    if (!e.is_regular_file() || names.count(e.path().filename().string())) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::string head(12, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    if (head == "SKYBUNDLE 1\n") fs::remove(e.path());
  }
}

// The bundle NAME of SOURCE: its folder, or else the language table lang/NAME.json.
Bundle bundleNamed(const fs::path& source, const fs::path& rendered, const std::vector<fs::path>& extra,
                   const std::string& name) {
  if (!sky::bundle::IsPlainName(name) || name == "lang") throw Failure{"\"" + name + "\" is not a bundle name"};
  if (fs::is_directory(source / name)) return templateBundle(source / name, rendered, extra);
  if (!extra.empty()) throw Failure{"a language bundle has no pictures"};
  if (fs::is_regular_file(source / "lang" / (name + ".json"))) return languageBundle(source / "lang" / (name + ".json"));
  throw Failure{"no bundle " + name + " in " + source.string()};
}

int runAll(const fs::path& source, const fs::path& rendered, const fs::path& out) {
  std::vector<Bundle> bundles;
  std::vector<fs::path> dirs;
  for (const auto& e : fs::directory_iterator(source))
    if (e.is_directory() && e.path().filename() != "lang") dirs.push_back(e.path());
  std::sort(dirs.begin(), dirs.end());
  for (const fs::path& d : dirs) bundles.push_back(templateBundle(d, rendered));
  for (const fs::path& f : filesOf(source / "lang", ".json")) bundles.push_back(languageBundle(f));
  if (!rendered.empty() && fs::exists(rendered))
    for (const auto& e : fs::directory_iterator(rendered))
      if (!fs::is_directory(source / e.path().filename()))
        throw Failure{e.path().string() + ": pictures for a bundle that has no folder in " + source.string()};
  std::vector<std::pair<std::string, json::object>> entries;
  for (const Bundle& b : bundles) entries.emplace_back(b.name, writeBundle(b, out));
  writeManifest(out, entries);
  std::cout << "bundle_builder: " << bundles.size() << " bundles in " << out.string() << "\n";
  return 0;
}

int runOne(const fs::path& source, const fs::path& rendered, const std::vector<fs::path>& extra, const fs::path& out,
           const std::string& name, const fs::path& entryFile) {
  const Bundle b = bundleNamed(source, rendered, extra, name);
  const json::object entry = writeBundle(b, out);
  // Always written: the build compares its time with the bundle's sources.
  fs::create_directories(entryFile.parent_path());
  const std::string text = json::serialize(json::object{{"name", b.name}, {"entry", entry}}) + "\n";
  std::ofstream e(entryFile, std::ios::binary | std::ios::trunc);
  e.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!e) throw Failure{"cannot write " + entryFile.string()};
  return 0;
}

int runManifest(const fs::path& out, const std::vector<fs::path>& entryFiles) {
  std::vector<std::pair<std::string, json::object>> entries;
  for (const fs::path& f : entryFiles) {
    json::value v = parseJson(readFile(f), f);
    const json::value* name = v.is_object() ? v.as_object().if_contains("name") : nullptr;
    const json::value* entry = v.is_object() ? v.as_object().if_contains("entry") : nullptr;
    if (!name || !name->is_string() || !entry || !entry->is_object()) throw Failure{f.string() + ": not a bundle entry"};
    entries.emplace_back(std::string(name->as_string()), entry->as_object());
  }
  // Language bundles after the others, each group by name, as a whole build orders them.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    const bool la = a.second.contains("type"), lb = b.second.contains("type");
    return la != lb ? lb : a.first < b.first;
  });
  writeManifest(out, entries);
  std::cout << "bundle_builder: " << entries.size() << " bundles in " << out.string() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path source, out, pictures, entry;
  std::string only;
  bool manifest = false;
  std::vector<fs::path> entries, extra;
  bool bad = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--manifest")
      manifest = true;
    else if (arg == "--source" && hasValue)
      source = argv[++i];
    else if (arg == "--out" && hasValue)
      out = argv[++i];
    else if (arg == "--pictures" && hasValue)
      pictures = argv[++i];
    else if (arg == "--bundle" && hasValue)
      only = argv[++i];
    else if (arg == "--entry" && hasValue)
      entry = argv[++i];
    else if (arg == "--picture" && hasValue)
      extra.emplace_back(argv[++i]);
    else if (manifest && !arg.empty() && arg[0] != '-')
      entries.emplace_back(arg);
    else
      bad = true;
  }
  const bool ok = !bad && !out.empty() &&
                  (manifest ? source.empty() : !source.empty() && only.empty() == entry.empty()) &&
                  (extra.empty() || !only.empty());
  if (!ok) {
    std::cerr << "usage: bundle_builder --source DIR [--pictures DIR] --out DIR\n"
                 "       bundle_builder --source DIR --out DIR --bundle NAME --entry FILE [--picture PNG]...\n"
                 "       bundle_builder --manifest --out DIR ENTRY...\n";
    return 2;
  }
  try {
    if (manifest) return runManifest(out, entries);
    if (!only.empty()) return runOne(source, pictures, extra, out, only, entry);
    return runAll(source, pictures, out);
  } catch (const Failure& f) {
    std::cerr << "bundle_builder: " << f.text << "\n";
  } catch (const std::exception& e) {
    std::cerr << "bundle_builder: " << e.what() << "\n";
  }
  return 1;
}
