#pragma once
// Built-in resources by resource path: "dataJSON/game", "BigSprites/mlum" ... The path has no
// extension; the file under the assets root has one (.json, .txt, .png, .bytes, .yaml ...).
//
// SetRoot indexes every file under the root once. Names that come from outside data are
// only looked up in that index, never joined into file paths: a name with "..", a leading
// "/", a backslash or a NUL is not found (and logged).
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Resources {
 public:
  // Indexes ROOT (replacing the previous index; added texts stay). False, with an error
  // logged and an empty index, when ROOT is not a readable folder.
  static bool SetRoot(const std::filesystem::path& root);
  // Indexes one more folder beside the root (pictures the build renders, for one): its files
  // join the index, after the root's own of the same path. False, logged, and the index unchanged
  // when ROOT is not a readable folder. The next SetRoot forgets it.
  static bool AddRoot(const std::filesystem::path& root);
  static std::filesystem::path Root();

  // When one resource path has several files (a text and a picture of the same name),
  // the text loaders prefer .json/.txt/.bytes/.yaml-like files and FilePath prefers
  // pictures. An exact name wins; otherwise a name that differs only in case is accepted.
  static bool Exists(std::string_view path);
  static std::optional<std::string> LoadText(std::string_view path);
  // Logs bad JSON, naming the resource.
  static std::optional<boost::json::value> LoadJson(std::string_view path);
  static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
  // The file on disk, for loaders that open files themselves. Added texts have none.
  static std::optional<std::filesystem::path> FilePath(std::string_view path);
  // Resource paths under folder PREFIX ("GameDataSO/Spawner"), at any depth, sorted.
  // An empty prefix lists everything.
  static std::vector<std::string> List(std::string_view prefix);

  // A text resource held in memory; it takes precedence over a file of the same path.
  static void AddText(std::string_view path, std::string text);
  // Forgets the root, the index and the added texts.
  static void Reset();

  // Whether PATH is a well-formed resource path (no "..", "." or empty steps, no leading
  // "/", no backslash, no NUL).
  static bool IsValidPath(std::string_view path);
};

}  // namespace eng
