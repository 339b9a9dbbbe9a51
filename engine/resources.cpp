/*
 * Indexes asset folders into a map from extensionless resource path to files, then answers
 * look-ups from that map. SetRoot and AddRoot walk a folder into a private map, and publishIndex
 * moves the merged result into one shared Index. The loaders go through lookup, which checks the
 * name and takes text held in memory before files; they read the disk after the lock is released.
 * A shared mutex guards the Index: look-ups share it, changes take it alone. Until a folder is
 * indexed, only added texts can be found.
 */
#include "engine/resources.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <shared_mutex>

#include "engine/file.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/strings.h"

namespace eng {
namespace fs = std::filesystem;

// Gives no value when the file cannot be opened or a read breaks; an empty file gives an empty
// string.
std::optional<std::string> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // One read into a string of the file's size: a character-wise copy costs four times as much on
  // the 5 MB configuration.
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  std::string data;
  if (!ec) {
    data.resize(static_cast<std::size_t>(size));
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    // A file that shrank from 100 to 80 bytes after its size was read leaves gcount() at 80, and
    // this cuts the 20 zero bytes. Such a short read sets eof and fail, not bad, so only bad()
    // counts as an error.
    data.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    // A file that grew since its size was read keeps its tail.
    if (in.peek() != std::char_traits<char>::eof()) data.append(std::istreambuf_iterator<char>(in), {});
  } else {
    data.assign(std::istreambuf_iterator<char>(in), {});
  }
  if (in.bad()) return std::nullopt;
  return data;
}

namespace {

enum class FileKind { Text, Picture, Other };

FileKind kindOf(const fs::path& file) {
  static const char* text[] = {".json", ".txt", ".bytes", ".yaml", ".yml", ".csv", ".xml", ".html"};
  static const char* pictures[] = {".png", ".jpg", ".jpeg", ".bmp", ".tga", ".webp", ".gif"};
  const std::string ext = ToLower(file.extension().string());
  for (const char* e : text)
    if (ext == e) return FileKind::Text;
  for (const char* e : pictures)
    if (ext == e) return FileKind::Picture;
  return FileKind::Other;
}

struct Index {
  // Guards every field below. std::less<> lets the maps be searched with a string_view, without
  // building a string.
  std::shared_mutex mutex;
  fs::path root;
  std::map<std::string, std::vector<fs::path>, std::less<>> files;  // sorted candidates
  std::map<std::string, std::string, std::less<>> lowerToPath;     // case-insensitive fallback
  std::map<std::string, std::string, std::less<>> texts;           // added in memory
};

Index& index() {
  static Index i;
  return i;
}

// The first candidate of the wanted kind, else the first of all.
std::optional<fs::path> pick(const std::vector<fs::path>& files, FileKind wanted) {
  if (files.empty()) return std::nullopt;
  for (const auto& f : files)
    if (kindOf(f) == wanted) return f;
  return files.front();
}

bool checkName(std::string_view path) {
  if (Resources::IsValidPath(path)) return true;
  std::string shown;
  for (char c : path) shown += (c == '\0') ? std::string("\\0") : std::string(1, c);
  log::warning("Resource name rejected: \"" + shown + "\"");
  return false;
}

// Looks PATH up under the shared lock: the file for WANTED, or the added text.
struct Found {
  std::optional<std::string> text;
  std::optional<fs::path> file;
};

// Text and path are copied out, so callers can use them after the lock is gone. Both stay empty
// when nothing matches. Added texts match by exact name only; the case-insensitive fallback covers
// files alone.
Found lookup(std::string_view path, FileKind wanted) {
  Found found;
  if (!checkName(path)) return found;
  Index& idx = index();
  std::shared_lock lock(idx.mutex);
  if (auto it = idx.texts.find(path); it != idx.texts.end()) {
    found.text = it->second;
    return found;
  }
  auto it = idx.files.find(path);
  if (it == idx.files.end()) {
    auto l = idx.lowerToPath.find(ToLower(path));
    if (l == idx.lowerToPath.end()) return found;
    it = idx.files.find(l->second);
    if (it == idx.files.end()) return found;
  }
  found.file = pick(it->second, wanted);
  return found;
}

std::optional<std::string> loadText(std::string_view path) {
  Found f = lookup(path, FileKind::Text);
  if (f.text) return f.text;
  if (!f.file) {
    // An invalid name was already logged by checkName inside lookup; this test keeps it from a
    // second warning.
    if (Resources::IsValidPath(path)) log::warning("Resource not found: " + std::string(path));
    return std::nullopt;
  }
  auto data = ReadFile(*f.file);
  if (!data) log::error("Resource " + std::string(path) + ": cannot read " + f.file->string());
  return data;
}

}  // namespace

bool Resources::IsValidPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos) return false;
  if (path.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  // The <= lets a trailing slash be seen: for "a/" the second round starts at 2, the size, and
  // finds an empty step.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const auto step = path.substr(start, end - start);
    if (step.empty() || step == "." || step == "..") return false;
    start = end + 1;
  }
  return true;
}

namespace {

using ResourceFileIndex = std::map<std::string, std::vector<fs::path>, std::less<>>;

// Adds the files under DIR, whose resource paths start with PREFIX. Names are cut as strings:
// the path operations cost more than the listing itself, and every start indexes every file.
void indexFolder(const fs::path& dir, const std::string& prefix, ResourceFileIndex& files, std::error_code& ec) {
  fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    const std::string name = p.filename().string();
    // Hidden files and editor side files are not resources.
    const std::size_t dot = name.rfind('.');
    if (name.empty() || name.front() == '.' || (dot != std::string::npos && ToLower(name.substr(dot)) == ".meta")) continue;
    std::error_code typeError;
    // Folders are walked, not the ones a link points at.
    if (it->is_directory(typeError) && !it->is_symlink(typeError)) {
      indexFolder(p, prefix + name + "/", files, ec);
      if (ec) return;
      continue;
    }
    if (!it->is_regular_file(typeError)) continue;
    // Cut at the last dot: "a.b.json" under prefix "x/" becomes "x/a.b", while a.png and a.json in
    // one folder share a key.
    std::string key = prefix + (dot == std::string::npos ? name : name.substr(0, dot));
    if (!Resources::IsValidPath(key)) continue;
    files[std::move(key)].push_back(p);
  }
}

// Every resource file under ROOT by resource path; false (logged) when ROOT is not a readable folder.
bool indexResourceFolder(const fs::path& root, ResourceFileIndex& files) {
  std::error_code ec;
  const bool isDir = fs::is_directory(root, ec);
  if (isDir) indexFolder(root, "", files, ec);
  if (!isDir || ec) {
    log::error("Resources: cannot index " + root.string() + (ec ? ": " + ec.message() : ""));
    return false;
  }
  // Directory listings come in no fixed order; sorting keeps pick's choice the same from run to
  // run.
  for (auto& [key, list] : files) std::sort(list.begin(), list.end());
  return true;
}

// One index of the roots' files (a path's candidates: each root's in name order, the roots in the
// order given) and its case-insensitive fallback.
void publishIndex(const fs::path& root, std::vector<ResourceFileIndex> perRoot) {
  // Merging happens outside the lock, which is then held only for the moves. A root with mlum.json
  // and an added folder with mlum.png give the list [json, png]: text loaders take the first,
  // FilePath the second.
  ResourceFileIndex files;
  for (auto& one : perRoot)
    for (auto& [key, list] : one) {
      auto& all = files[key];
      all.insert(all.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    }
  std::map<std::string, std::string, std::less<>> lowerToPath;
  for (auto& [key, list] : files) lowerToPath.emplace(ToLower(key), key);  // the first in order wins among case variants
  Index& idx = index();
  std::unique_lock lock(idx.mutex);
  idx.root = root;
  idx.files = std::move(files);
  idx.lowerToPath = std::move(lowerToPath);
}

}  // namespace

bool Resources::SetRoot(const fs::path& root) {
  std::vector<ResourceFileIndex> perRoot(1);
  const bool ok = indexResourceFolder(root, perRoot[0]);
  // A walk that failed partway may have left entries; dropping them publishes an empty index
  // rather than half of one.
  if (!ok) perRoot[0].clear();
  publishIndex(root, std::move(perRoot));
  return ok;
}

bool Resources::AddRoot(const fs::path& root) {
  ResourceFileIndex added;
  // Walked before the shared index is touched, so a bad folder changes nothing.
  if (!indexResourceFolder(root, added)) return false;
  std::vector<ResourceFileIndex> perRoot;
  fs::path first;
  {
    Index& idx = index();
    std::unique_lock lock(idx.mutex);
    first = idx.root;
    // publishIndex replaces the whole map, so the present files go in again, first, and stay ahead
    // of the added ones.
    perRoot.push_back(idx.files);
  }
  perRoot.push_back(std::move(added));
  publishIndex(first, std::move(perRoot));
  return true;
}

fs::path Resources::Root() {
  Index& idx = index();
  std::shared_lock lock(idx.mutex);
  return idx.root;
}

bool Resources::Exists(std::string_view path) {
  Found f = lookup(path, FileKind::Other);
  return f.text || f.file;
}

std::optional<std::string> Resources::LoadText(std::string_view path) { return loadText(path); }

std::optional<boost::json::value> Resources::LoadJson(std::string_view path) {
  auto text = loadText(path);
  if (!text) return std::nullopt;
  return json::parseOrLog(*text, "resource " + std::string(path));
}

// Uses the text look-up, so with both mlum.json and mlum.png present the bytes are those of the
// .json.
std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
  auto text = loadText(path);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

// An added text hides a file of the same path here too: lookup returns before it reaches the
// files.
std::optional<fs::path> Resources::FilePath(std::string_view path) {
  return lookup(path, FileKind::Picture).file;
}

std::vector<std::string> Resources::List(std::string_view prefix) {
  while (!prefix.empty() && prefix.back() == '/') prefix.remove_suffix(1);
  std::vector<std::string> out;
  if (!prefix.empty() && !checkName(prefix)) return out;
  // The closing slash keeps neighbours out: "Game" matches "Game/a" but not "GameData/a".
  const std::string folder = prefix.empty() ? std::string() : std::string(prefix) + "/";
  Index& idx = index();
  std::shared_lock lock(idx.mutex);
  auto collect = [&](const auto& map) {
    // The map is sorted, so the paths with this start lie together and the first mismatch ends the
    // scan. Unlike in lookup, case must match.
    for (auto it = map.lower_bound(folder); it != map.end(); ++it) {
      if (it->first.compare(0, folder.size(), folder) != 0) break;
      out.push_back(it->first);
    }
  };
  collect(idx.files);
  collect(idx.texts);
  // A path that has both a file and an added text was collected twice; unique drops only
  // neighbours, hence the sort.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void Resources::AddText(std::string_view path, std::string text) {
  if (!checkName(path)) return;
  Index& idx = index();
  std::unique_lock lock(idx.mutex);
  idx.texts.insert_or_assign(std::string(path), std::move(text));
}

void Resources::Reset() {
  Index& idx = index();
  std::unique_lock lock(idx.mutex);
  idx.root.clear();
  idx.files.clear();
  idx.lowerToPath.clear();
  idx.texts.clear();
}

}  // namespace eng
