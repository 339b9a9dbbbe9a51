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
// No line is longer than this: one that would be keeps its head and its tail, and says how long it
// was, whatever a caller put into it.
inline constexpr std::size_t kLineBytes = 16384;
std::string bounded(std::string_view line);

void setLevel(Level level);
// Also writes to FILE (appended). At kFileBytes the file is rotated: FILE becomes FILE's first
// older copy ("game.log" -> "game.1.log", the older ones "game.2.log" ... up to kOlderFiles), so the
// log takes at most (1 + kOlderFiles) x kFileBytes. An empty path stops file output.
// A file that cannot be opened is logged to the console and left out.
inline constexpr std::size_t kFileBytes = 10u * 1024u * 1024u;
inline constexpr std::size_t kOlderFiles = 2;
void setFile(const std::string& path, std::size_t maxBytes = kFileBytes);

// Tests can capture what is logged. The sink sees every line at or above the level.
using Sink = void (*)(Level, std::string_view, void* user);
void setCaptureSink(Sink sink, void* user);

// Writes out whatever the console and the file still hold.
void flush();

}  // namespace eng::log
