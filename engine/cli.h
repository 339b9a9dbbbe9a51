#pragma once
// Command-line options for the programs. The parser behind it is compiled once, in cli.cpp, so a
// program's main no longer pays for it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng::cli {

// One option, to refine after adding it. The checks print and behave as the parser's own.
class Option {
 public:
  Option& showDefault();               // the help shows the value the variable holds now
  Option& required();
  Option& range(int min, int max);     // an integer in [min, max]
  Option& nonNegative();               // a number >= 0
  Option& existingDirectory();
  Option& oneOf(std::vector<std::string> values);
  Option& lastWins();                  // given again, the last value counts
  std::size_t count() const;           // times given, after the parse

 private:
  friend class Parser;
  explicit Option(void* impl) : impl_(impl) {}
  void* impl_;
};

class Parser {
 public:
  explicit Parser(const std::string& description);
  ~Parser();
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // NAMES as "-s,--scene", or a positional name as in "--in,input".
  Option add(const std::string& names, std::string& into, const std::string& help);
  Option add(const std::string& names, std::vector<std::string>& into, const std::string& help);
  Option add(const std::string& names, int& into, const std::string& help);
  Option add(const std::string& names, std::int64_t& into, const std::string& help);
  Option add(const std::string& names, float& into, const std::string& help);
  Option add(const std::string& names, double& into, const std::string& help);
  Option flag(const std::string& names, bool& into, const std::string& help);

  // -1 when the program goes on; otherwise the help or the error has been printed and main returns
  // this status (0 after --help).
  int parse(int argc, char** argv);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::cli
