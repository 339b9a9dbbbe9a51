/*
 * Serves the files of an assets folder with an optional overlay folder laid over it. Json() reads
 * both sides, merges them and caches the outcome, while Text(), Exists() and Files() go to the
 * disk on every call. Removed() lets an overlay document of null hide a file from Exists() and
 * Files(); Text() does not ask it. The cache and the list of unreadable files change inside const
 * methods.
 */
#include "content_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/json.h"

namespace sky::test {

namespace fs = std::filesystem;
namespace json = boost::json;

void MergePatch(json::value& target, const json::value& patch) {
  if (!patch.is_object()) {
    target = patch;
    return;
  }
  // A target that is no object starts over as an empty one: 5 patched with {"a":1} becomes
  // {"a":1}.
  if (!target.is_object()) target = json::object();
  json::object& out = target.as_object();
  for (const auto& [key, value] : patch.as_object()) {
    if (value.is_null()) {
      out.erase(key);
      continue;
    }
    // For a new key out[key] inserts null, which the call replaces or turns into an object. Null
    // members of a nested patch object are therefore dropped rather than copied in.
    MergePatch(out[key], value);
  }
}

ContentFiles::ContentFiles(fs::path assets, fs::path overlay) : assets_(std::move(assets)), overlay_(std::move(overlay)) {}

std::optional<std::string> ContentFiles::Read(const fs::path& root, const std::string& relative) const {
  if (root.empty()) return std::nullopt;
  std::ifstream in(root / relative, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const json::value* ContentFiles::Json(const std::string& relative) const {
  auto it = cache_.find(relative);
  if (it == cache_.end()) {
    std::optional<json::value> doc;
    bool broken = false;
    if (auto base = Read(assets_, relative)) {
      doc = eng::json::parse(*base);
      broken = !doc;
    }
    if (auto patch = Read(overlay_, relative)) {
      auto p = eng::json::parse(*patch);
      if (!p) {
        broken = true;
      } else if (p->is_null()) {
        doc.reset();
      } else if (doc) {
        MergePatch(*doc, *p);
      } else {
        doc = std::move(*p);
      }
    }
    if (broken) unreadable_.push_back(relative);
    // Failures are cached as nullopt too, so a path enters unreadable_ once at most. Map nodes do
    // not move, so pointers already handed out survive later insertions.
    it = cache_.emplace(relative, broken ? std::nullopt : std::move(doc)).first;
  }
  return it->second ? &*it->second : nullptr;
}

std::optional<std::string> ContentFiles::Text(const std::string& relative) const {
  if (auto patch = Read(overlay_, relative)) return patch;
  return Read(assets_, relative);
}

bool ContentFiles::Removed(const std::string& relative) const {
  if (!relative.ends_with(".json")) return false;
  const auto patch = Read(overlay_, relative);
  const auto p = patch ? eng::json::parse(*patch) : std::nullopt;
  return p && p->is_null();
}

bool ContentFiles::Exists(const std::string& relative) const {
  if (Removed(relative)) return false;
  return (!overlay_.empty() && fs::is_regular_file(overlay_ / relative)) || fs::is_regular_file(assets_ / relative);
}

std::vector<std::string> ContentFiles::Files(std::string_view dir, std::string_view extension) const {
  std::set<std::string> found;
  for (const fs::path& root : {assets_, overlay_}) {
    const fs::path top = dir.empty() ? root : root / dir;
    if (root.empty() || !fs::is_directory(top)) continue;
    for (const auto& e : fs::recursive_directory_iterator(top)) {
      if (!e.is_regular_file() || !e.path().string().ends_with(extension)) continue;
      // The path is taken relative to its root, so a file present in both folders is one entry of
      // the set.
      found.insert(e.path().lexically_relative(root).generic_string());
    }
  }
  std::vector<std::string> out;
  std::copy_if(found.begin(), found.end(), std::back_inserter(out), [this](const std::string& f) { return !Removed(f); });
  return out;
}

}  // namespace sky::test
