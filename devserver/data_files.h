#pragma once
// The data files of the --data folder that routes serve from, read at every request so that a
// test may change them between requests.
#include <boost/json/object.hpp>

#include <optional>
#include <string>

namespace devserver {

class Context;

// The file's text, or nullopt when there is no data folder or no such file.
std::optional<std::string> ReadDataFile(const Context& context, const char* name);

// A feature's source document as an object: NAME in the data folder when it is there, else the
// built-in file BUILTIN; none (logged under WHAT when it is no object) when neither can be read.
std::optional<boost::json::object> ReadSourceObject(const Context& context, const char* name, const std::string& builtIn,
                                                    const char* what);

// The game's configuration of --config, read at every request; none (logged) without one or when it
// is no JSON object.
std::optional<boost::json::object> ReadConfig(const Context& context);

// A player's display name, as their last profile push named them ("user" without one).
std::string PlayerName(Context& context, const std::string& uid);

}  // namespace devserver
