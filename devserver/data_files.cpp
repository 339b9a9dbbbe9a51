/*
 * Reads files and stored player documents into text, JSON objects or a display name for the routes
 * to use. Nothing is kept between calls, and trouble with a file or its JSON comes back as an
 * empty optional or a default instead of a parse exception, so each caller picks its own fallback.
 */
#include "devserver/data_files.h"

#include <boost/json/parse.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "devserver/player_store.h"
#include "devserver/router.h"
#include "devserver/settings.h"
#include "engine/json.h"
#include "engine/log.h"

namespace devserver {

std::optional<std::string> ReadDataFile(const Context& context, const char* name) {
  // An empty folder joined with the name would give a relative path, looked up in the working
  // directory.
  if (context.settings().dataDir.empty()) return std::nullopt;
  const std::filesystem::path path = context.settings().dataDir / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file yields an empty string, which callers can tell apart from nullopt.
  return text.str();
}

namespace {

// The JSON object in the file at PATH; none when it cannot be read, or (logged under WHAT) when it
// is no JSON object.
std::optional<boost::json::object> ReadObjectFile(const std::filesystem::path& path, const char* what) {
  std::ifstream in(path, std::ios::binary);
  // Silent here; ReadConfig logs a missing file itself.
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  boost::json::error_code ec;
  boost::json::value v = boost::json::parse(text.str(), ec);
  if (ec || !v.is_object()) {
    eng::log::error(std::string(what) + ": the source " + path.string() + " is not a JSON object");
    return std::nullopt;
  }
  return std::move(v.as_object());
}

}  // namespace

std::optional<boost::json::object> ReadSourceObject(const Context& context, const char* name, const std::string& builtIn,
                                                    const char* what) {
  std::filesystem::path path = builtIn;
  // Existence alone decides: a malformed file in the data folder yields nullopt and does not fall
  // back to the built-in one.
  if (!context.settings().dataDir.empty() && std::filesystem::exists(context.settings().dataDir / name))
    path = context.settings().dataDir / name;
  return ReadObjectFile(path, what);
}

std::optional<boost::json::object> ReadConfig(const Context& context) {
  const std::filesystem::path& path = context.settings().configFile;
  if (path.empty()) {
    eng::log::warning("devserver: no game configuration was given (--config)");
    return std::nullopt;
  }
  std::optional<boost::json::object> config = ReadObjectFile(path, "config");
  // A file that opened but held no object was already logged by ReadObjectFile, so only a missing
  // path is reported here.
  if (!config && !std::filesystem::exists(path)) eng::log::error("config: " + path.string() + " cannot be read");
  return config;
}

std::string PlayerName(Context& context, const std::string& uid) {
  auto text = context.players().document(uid);
  if (text) {
    boost::json::error_code ec;
    boost::json::value v = boost::json::parse(*text, ec);
    // A document such as {"user":{"aka":""}} passes the parse but still ends at the default name
    // below.
    const boost::json::value* aka = ec ? nullptr : eng::json::path(v, {"user", "aka"});
    if (aka && aka->is_string() && !aka->as_string().empty()) return std::string(aka->as_string());
  }
  return "user";
}

}  // namespace devserver
