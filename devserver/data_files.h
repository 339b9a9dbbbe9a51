#pragma once
// The data files of the --data folder that routes serve from, read at every request so that a
// test may change them between requests.
#include <optional>
#include <string>

namespace devserver {

class Context;

// The file's text, or nullopt when there is no data folder or no such file.
std::optional<std::string> ReadDataFile(const Context& context, const char* name);

}  // namespace devserver
