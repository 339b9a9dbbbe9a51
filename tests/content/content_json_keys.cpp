// One key twice in a JSON object: the parser keeps the last and drops the first without a word, so a
// text, a template field or a configuration entry is silently lost.
#include <boost/json/basic_parser_impl.hpp>

#include <set>
#include <string>
#include <vector>

#include "content_rules.h"

namespace sky::test {
namespace {

// Lists, for each object of a document, the keys met a second time, with their object's path.
class DuplicateKeyHandler {
 public:
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);

  std::vector<std::string> found;  // "path/key"

  bool on_document_begin(boost::system::error_code&) { return true; }
  bool on_document_end(boost::system::error_code&) { return true; }
  bool on_object_begin(boost::system::error_code&) {
    Open();
    scopes_.push_back({true, {}, {}});
    return true;
  }
  bool on_object_end(std::size_t, boost::system::error_code&) { return Close(); }
  bool on_array_begin(boost::system::error_code&) {
    Open();
    scopes_.push_back({false, {}, {}, 0});
    return true;
  }
  bool on_array_end(std::size_t, boost::system::error_code&) { return Close(); }
  bool on_key_part(std::string_view s, std::size_t, boost::system::error_code&) {
    key_ += s;
    return true;
  }
  bool on_key(std::string_view s, std::size_t, boost::system::error_code&) {
    key_ += s;
    Scope& top = scopes_.back();
    if (!top.keys.insert(key_).second) found.push_back(Path() + key_);
    top.last = key_;
    key_.clear();
    return true;
  }
  bool on_string_part(std::string_view, std::size_t, boost::system::error_code&) { return true; }
  bool on_string(std::string_view, std::size_t, boost::system::error_code&) { return Value(); }
  bool on_number_part(std::string_view, boost::system::error_code&) { return true; }
  bool on_int64(std::int64_t, std::string_view, boost::system::error_code&) { return Value(); }
  bool on_uint64(std::uint64_t, std::string_view, boost::system::error_code&) { return Value(); }
  bool on_double(double, std::string_view, boost::system::error_code&) { return Value(); }
  bool on_bool(bool, boost::system::error_code&) { return Value(); }
  bool on_null(boost::system::error_code&) { return Value(); }
  bool on_comment_part(std::string_view, boost::system::error_code&) { return true; }
  bool on_comment(std::string_view, boost::system::error_code&) { return true; }

 private:
  struct Scope {
    bool object;
    std::set<std::string> keys;
    std::string last;  // the key being read, for the path
    std::size_t index = 0;
  };
  // A value that opens a container: its name in the path is the key (or index) it stands at.
  void Open() {
    if (scopes_.empty()) return;
    Scope& top = scopes_.back();
    names_.push_back(top.object ? top.last : std::to_string(top.index++));
  }
  bool Close() {
    scopes_.pop_back();
    if (!scopes_.empty()) names_.pop_back();  // the root has no name
    return true;
  }
  bool Value() {
    if (!scopes_.empty() && !scopes_.back().object) ++scopes_.back().index;
    return true;
  }
  std::string Path() const {
    std::string out;
    for (const std::string& n : names_) out += n + "/";
    return out;
  }

  std::vector<Scope> scopes_;
  std::vector<std::string> names_;
  std::string key_;
};

}  // namespace

std::vector<Finding> CheckJsonKeys(const ContentSource& c) {
  std::vector<Finding> out;
  for (const std::string& file : c.files.Files("", ".json")) {
    const auto text = c.files.Text(file);
    if (!text) continue;
    boost::json::basic_parser<DuplicateKeyHandler> parser(boost::json::parse_options{});
    boost::system::error_code ec;
    parser.write_some(false, text->data(), text->size(), ec);
    // A file that does not parse is the other rules' finding.
    for (const std::string& key : parser.handler().found)
      out.push_back({file + ": " + key, "is named twice in its object; only the last counts"});
  }
  return out;
}

}  // namespace sky::test
