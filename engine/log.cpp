/*
 * Passes each line through one level check and a length limit, then to the console and optional
 * file, and last to a capture callback. The public level functions differ only in the level they
 * hand to the shared write function. The logger is built on first use with the console alone; a
 * log file is added as a further sink behind it.
 */
#include "engine/log.h"

#include <mutex>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace eng::log {
namespace {

std::mutex g_mutex;
Sink g_capture = nullptr;
void* g_captureUser = nullptr;
Level g_level = Level::Info;

std::shared_ptr<spdlog::logger>& logger() {
  static std::shared_ptr<spdlog::logger> l = [] {
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto lg = std::make_shared<spdlog::logger>("sky", console);
    lg->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    lg->set_level(spdlog::level::info);
    return lg;
  }();
  return l;
}

spdlog::level::level_enum toSpd(Level l) {
  switch (l) {
    case Level::Trace: return spdlog::level::trace;
    case Level::Debug: return spdlog::level::debug;
    case Level::Info: return spdlog::level::info;
    case Level::Warning: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
    case Level::Off: return spdlog::level::off;
  }
  return spdlog::level::info;
}

void write(Level level, std::string_view line) {
  if (level < g_level) return;
  // cutLine stays empty for a line that fits, which spares the copy. Otherwise text points into
  // cutLine, which must live until the callback returns.
  const std::string cutLine = line.size() > kLineBytes ? bounded(line) : std::string();
  const std::string_view text = cutLine.empty() ? line : std::string_view(cutLine);
  // The line goes in as an argument, so braces inside it are not taken as format fields.
  logger()->log(toSpd(level), "{}", text);
  Sink sink;
  void* user;
  {
    // Callback and user pointer are copied as a pair, then used after the lock is released, so a
    // callback may itself log without blocking on this mutex.
    std::lock_guard lock(g_mutex);
    sink = g_capture;
    user = g_captureUser;
  }
  if (sink) sink(level, text, user);
}

}  // namespace

std::string cut(std::string_view text) {
  if (text.size() <= kCutBytes) return std::string(text);
  return std::string(text.substr(0, kCutBytes)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string bounded(std::string_view line) {
  if (line.size() <= kLineBytes) return std::string(line);
  // With 16384 bytes the tail is 2048 and the head 14272; the 64 left over hold the note between
  // them.
  constexpr std::size_t tail = kLineBytes / 8, head = kLineBytes - tail - 64;
  return std::string(line.substr(0, head)) + " ... (" + std::to_string(line.size()) + " bytes in all) ... " +
         std::string(line.substr(line.size() - tail));
}

void trace(std::string_view t) { write(Level::Trace, t); }
void debug(std::string_view t) { write(Level::Debug, t); }
void info(std::string_view t) { write(Level::Info, t); }
void warning(std::string_view t) { write(Level::Warning, t); }
void error(std::string_view t) { write(Level::Error, t); }

void flush() { logger()->flush(); }

void setLevel(Level level) {
  g_level = level;
  // Both filters must agree: write() tests g_level, and the logger then tests its own level.
  logger()->set_level(toSpd(level));
}

void setFile(const std::string& path, std::size_t maxBytes) {
  std::string failure;
  {
    std::lock_guard lock(g_mutex);
    // The first sink is the console and stays; dropping the others makes a second call replace the
    // earlier file.
    auto& sinks = logger()->sinks();
    while (sinks.size() > 1) sinks.pop_back();
    if (!path.empty()) {
      try {
        auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, kOlderFiles);
        // The logger's own pattern was set when only the console existed, so the new sink needs
        // one.
        file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        sinks.push_back(file);
      } catch (const std::exception& e) {
        failure = e.what();
      }
    }
  }
  // Logged only after the lock is released, since write() takes the same non-recursive mutex.
  if (!failure.empty()) error("log: cannot write the log file " + cut(path) + ": " + failure);
}

void setCaptureSink(Sink sink, void* user) {
  std::lock_guard lock(g_mutex);
  g_capture = sink;
  g_captureUser = user;
}

}  // namespace eng::log
