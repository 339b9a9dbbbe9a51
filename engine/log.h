#pragma once
// The engine's log: levels, console and an optional file. Callers build their text first;
// no formatting library leaks into headers.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng::log {

enum class Level { Trace, Debug, Info, Warning, Error, Off };

void trace(std::string_view text);
void debug(std::string_view text);
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);

// Outside text (a server answer, a stored name) as a log line takes it: at most kCutBytes of its
// head, then how long the whole was. An answer can be megabytes.
inline constexpr std::size_t kCutBytes = 4096;
std::string cut(std::string_view text);

void setLevel(Level level);
// Also writes to FILE (appended); an empty path stops file output.
void setFile(const std::string& path);

// Tests can capture what is logged. The sink sees every line at or above the level.
using Sink = void (*)(Level, std::string_view, void* user);
void setCaptureSink(Sink sink, void* user);

// Writes out whatever the console and the file still hold.
void flush();

}  // namespace eng::log
