/*
 * Ties three kinds of test state to a scope: a folder on disk, an environment variable and the
 * engine's log sink are each taken in a constructor and given back in the destructor, so a test
 * that leaves early still restores them.
 */
#pragma once
// A temporary folder and a capture of the engine log, for tests that do not use the engine fixture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"

namespace sky::test {

class TempDir {
 public:
  TempDir() {
    // mkdtemp creates the folder and writes a unique suffix over the six X's in place, hence the
    // writable string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "sky-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    // The error-code overload keeps a failed removal from throwing out of the destructor.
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

// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Kept as a pointer, so the name must outlive this object.
  const char* name_;
  // Empty when the variable was not set, which is not the same as set to empty text: the first is
  // unset again, the second restored.
  std::optional<std::string> old_;
};

class LogCapture {
 public:
  // The log is given a plain pointer to this object until the destructor clears it, which is why
  // copying is off.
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

}  // namespace sky::test
