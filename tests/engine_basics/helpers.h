/*
 * Gives a test a folder that is deleted with its object and a list of the log lines written while
 * a capture lives.
 */
#pragma once
// A temporary folder per test and a capture of the engine log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"

namespace basics_test {

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X characters in place, so it needs a writable string, and path_ is
    // taken only afterwards.
    std::string tmpl = (std::filesystem::temp_directory_path() / "sky-basics-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The sink holds this object's address, hence no copying. The destructor clears the sink and
// restores no earlier one, so captures must not be nested.
class LogCapture {
 public:
  LogCapture() { eng::log::setCaptureSink(&LogCapture::sink, this); }
  ~LogCapture() { eng::log::setCaptureSink(nullptr, nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    eng::log::Level level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool has(eng::log::Level level, const std::string& part) const {
    for (const auto& l : lines_)
      if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  static void sink(eng::log::Level level, std::string_view text, void* user) {
    static_cast<LogCapture*>(user)->lines_.push_back({level, std::string(text)});
  }
  std::vector<Line> lines_;
};

}  // namespace basics_test
