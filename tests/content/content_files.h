#pragma once
// The built-in content as the content check reads it: the files of the assets folder, optionally
// seen through a fixture folder. A JSON file of the fixture that the assets also hold is a merge
// patch over it (RFC 7386: members replace members, null removes one, a patch that is no object
// replaces the whole document, and a patch of null removes the file); any other file of the fixture
// is added as it stands.
#include <boost/json/value.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky::test {

class ContentFiles {
 public:
  explicit ContentFiles(std::filesystem::path assets, std::filesystem::path overlay = {});

  // The document at RELATIVE ("dataJSON/game.json"), or null when there is none or it does not parse
  // (then it is listed in unreadable()).
  const boost::json::value* Json(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  // The text of the file at RELATIVE as it stands: the fixture's own when it has one (a merge patch
  // is read as written), else the assets'; nothing when neither has it.
  std::optional<std::string> Text(const std::string& relative) const;
  // The relative paths of the files under DIR ("" for all) that end in EXTENSION, sorted.
  std::vector<std::string> Files(std::string_view dir, std::string_view extension) const;
  // The files that were asked for and did not parse.
  const std::vector<std::string>& unreadable() const { return unreadable_; }

 private:
  bool Removed(const std::string& relative) const;
  std::optional<std::string> Read(const std::filesystem::path& root, const std::string& relative) const;

  std::filesystem::path assets_, overlay_;
  mutable std::map<std::string, std::optional<boost::json::value>, std::less<>> cache_;
  mutable std::vector<std::string> unreadable_;
};

// RFC 7386 applied to TARGET.
void MergePatch(boost::json::value& target, const boost::json::value& patch);

}  // namespace sky::test
