/*
 * Holds the one set of game settings and changes it by key from a JSON text, a file, the command
 * line or a direct override. These routes all meet in applyOne, which looks the key up in a fixed
 * table and lets that row's function check the value and store it. A refused value is logged and
 * leaves its setting as it was, while the other keys are still applied. Set and ResetToDefaults
 * replace the whole object without these checks. There is no locking around the shared object.
 */
#include "core/settings.h"

#include <boost/json/value.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/net/defaults.h"
#include "engine/platform/url_opener.h"

namespace sky {

namespace {

// Built on first use, so other static objects may read settings while they are being constructed.
GameSettings& current() {
  static GameSettings settings;
  return settings;
}

// The scheme must be in lower case and something other than "/" must follow it. Spaces, control
// characters and DEL are refused anywhere, and the length limit of 2048 counts the scheme too.
bool isWebAddress(std::string_view v) {
  std::string_view rest;
  if (v.starts_with("http://"))
    rest = v.substr(7);
  else if (v.starts_with("https://"))
    rest = v.substr(8);
  else
    return false;
  if (rest.empty() || rest.front() == '/') return false;
  for (char c : v) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and be refused
    // as control characters.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return v.size() <= 2048;
}

// A colon is not in the allowed set, so a name with a port, such as "host:80", is refused.
bool isHostName(std::string_view v) {
  if (v.empty() || v.size() > 253) return false;
  for (char c : v)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
      return false;
  return true;
}

// The server shares a 17-character salt of printable characters.
bool isSalt(std::string_view v) {
  // Spaces count as printable here and nothing is trimmed, so a stray space at the end makes 18
  // characters and is refused.
  if (v.size() != 17) return false;
  for (char c : v)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// One row of the settings table. An apply function either stores the value and returns true, or
// fills the reason, returns false and leaves the settings alone.
struct Key {
  const char* name;
  // Checks and stores the value; the text says why it was refused.
  std::function<bool(GameSettings&, std::string_view, std::string&)> apply;
  // Keeps the value out of the log, both when it is set and when it is refused.
  bool secret = false;
};

// Makes the apply function for one address field. The member pointer is captured by value, so the
// function works on whichever GameSettings it is given and can outlive this call.
std::function<bool(GameSettings&, std::string_view, std::string&)> address(std::string GameSettings::*field) {
  return [field](GameSettings& s, std::string_view v, std::string& why) {
    if (!isWebAddress(v)) {
      why = "not an http:// or https:// address";
      return false;
    }
    s.*field = std::string(v);
    return true;
  };
}

// A store page: an address the platform's opener takes.
std::function<bool(GameSettings&, std::string_view, std::string&)> storePageSetting(std::string GameSettings::*field) {
  return [field](GameSettings& s, std::string_view v, std::string& why) {
    if (!eng::platform::IsOpenableUrl(v)) {
      why = "not an address the platform opens";
      return false;
    }
    s.*field = std::string(v);
    return true;
  };
}

// A web address that paths are added to: it ends in "/" and carries no query.
std::function<bool(GameSettings&, std::string_view, std::string&)> folderSetting(std::string GameSettings::*field) {
  return [field](GameSettings& s, std::string_view v, std::string& why) {
    // Paths are appended directly, so "pics/" plus "a" must give "pics/a"; after a "?" or "#" the
    // added text would no longer be part of the path.
    if (!isWebAddress(v) || !v.ends_with('/') || v.find_first_of("?#") != std::string_view::npos) {
      why = "not an http:// or https:// address ending in /";
      return false;
    }
    s.*field = std::string(v);
    return true;
  };
}

// The lower bound is fixed at 1, so 0 cannot be used to switch a time limit off.
std::function<bool(GameSettings&, std::string_view, std::string&)> millis(std::chrono::milliseconds GameSettings::*field,
                                                                          long long max) {
  return [field, max](GameSettings& s, std::string_view v, std::string& why) {
    auto n = eng::json::parseInt64(v);
    if (!n || *n < 1 || *n > max) {
      why = "not a whole number of milliseconds from 1 to " + std::to_string(max);
      return false;
    }
    s.*field = std::chrono::milliseconds(*n);
    return true;
  };
}

std::function<bool(GameSettings&, std::string_view, std::string&)> seconds(int GameSettings::*field, long long min,
                                                                           long long max) {
  return [field, min, max](GameSettings& s, std::string_view v, std::string& why) {
    auto n = eng::json::parseInt64(v);
    if (!n || *n < min || *n > max) {
      why = "not a whole number of seconds from " + std::to_string(min) + " to " + std::to_string(max);
      return false;
    }
    // The cast keeps the value, since the rows using this function allow at most 86'400.
    s.*field = int(*n);
    return true;
  };
}

// Built once, on the first call. A new setting needs a row here to be reachable from a file or the
// command line; its name is matched exactly, including case.
const std::vector<Key>& keys() {
  static const std::vector<Key> table = {
      {"serverUrl", address(&GameSettings::serverUrl)},
      {"statisticsUrl", address(&GameSettings::statisticsUrl)},
      {"signingSalt",
       [](GameSettings& s, std::string_view v, std::string& why) {
         if (!isSalt(v)) {
           why = "must be 17 printable characters";
           return false;
         }
         s.signingSalt = std::string(v);
         return true;
       },
       true},
      {"quickCheckHost",
       [](GameSettings& s, std::string_view v, std::string& why) {
         if (!isHostName(v)) {
           why = "not a host name";
           return false;
         }
         s.quickCheckHost = std::string(v);
         return true;
       }},
      {"publicPageUrl", address(&GameSettings::publicPageUrl)},
      {"bundleServerUrl", address(&GameSettings::bundleServerUrl)},
      {"storePageUrl", storePageSetting(&GameSettings::storePageUrl)},
      {"appStorePageUrl", storePageSetting(&GameSettings::appStorePageUrl)},
      {"socialPictureUrl", folderSetting(&GameSettings::socialPictureUrl)},
      {"webServerUrl", folderSetting(&GameSettings::webServerUrl)},
      {"socialProfileUrl", folderSetting(&GameSettings::socialProfileUrl)},
      {"communityPageUrl", address(&GameSettings::communityPageUrl)},
      {"developerPageUrl", address(&GameSettings::developerPageUrl)},
      {"privacyPolicyUrl", address(&GameSettings::privacyPolicyUrl)},
      {"socialProbeObject",
       [](GameSettings& s, std::string_view v, std::string& why) {
         if (v.empty() || v.size() > 64 || v.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_.") != std::string_view::npos) {
           why = "not a graph object id";
           return false;
         }
         s.socialProbeObject = std::string(v);
         return true;
       }},
      {"localSocialFriends",
       [](GameSettings& s, std::string_view v, std::string& why) {
         std::vector<std::string> ids;
         // The bound is <= so that an empty piece at the end is still looked at: "12," and an
         // empty text are both refused. For "12,34" the first turn takes "12" and sets from to 3,
         // the second takes "34" and sets it to 6, past the size of 5.
         for (std::size_t from = 0; from <= v.size();) {
           // A missing comma gives npos, which min turns into the end of the text.
           const std::size_t comma = std::min(v.find(',', from), v.size());
           const std::string_view id = v.substr(from, comma - from);
           if (id.empty() || id.size() > 64 || id.find_first_not_of("0123456789") != std::string_view::npos) {
             why = "not a comma-separated list of social-network ids";
             return false;
           }
           ids.emplace_back(id);
           from = comma + 1;
         }
         // Stored only after every id has passed, so a bad list leaves the earlier one in place.
         // Order and duplicates are kept.
         s.localSocialFriends = std::move(ids);
         return true;
       }},
      {"testVisitFriendId",
       [](GameSettings& s, std::string_view v, std::string& why) {
         if (v.empty() || v.size() > 64 || v.find_first_not_of("0123456789") != std::string_view::npos) {
           why = "not a social-network id";
           return false;
         }
         s.testVisitFriendId = std::string(v);
         return true;
       }},
      {"adsGameId",
       [](GameSettings& s, std::string_view v, std::string& why) {
         if (v.empty() || v.size() > 32 || v.find_first_not_of("0123456789") != std::string_view::npos) {
           why = "not a game id of digits";
           return false;
         }
         s.adsGameId = std::string(v);
         return true;
       }},
      {"quickCheckTimeoutMs", millis(&GameSettings::quickCheckTimeout, 60'000)},
      {"pageFetchTimeoutMs", millis(&GameSettings::pageFetchTimeout, 120'000)},
      {"stallLimitMs", millis(&GameSettings::stallLimit, 3'600'000)},
      // The connectivity check runs 15 s before a prompt, so a wait is longer than that.
      {"loginPromptSeconds", seconds(&GameSettings::loginPromptSeconds, 20, 86'400)},
      {"ratePromptSeconds", seconds(&GameSettings::ratePromptSeconds, 20, 86'400)},
  };
  return table;
}

// SOURCE only names the origin in the log. False means an unknown key or a refused value, and
// nothing has changed in either case.
bool applyOne(std::string_view key, std::string_view value, std::string_view source) {
  for (const Key& k : keys()) {
    if (key != k.name) continue;
    std::string why;
    if (!k.apply(current(), value, why)) {
      // A refused salt is not echoed: it may be the real one with a typo.
      std::string shown = k.secret ? "" : " \"" + std::string(value.substr(0, 200)) + "\"";
      eng::log::error("Settings: " + std::string(source) + ": " + std::string(key) + shown + " ignored, " + why);
      return false;
    }
    eng::log::info("Settings: " + std::string(key) + (k.secret ? " set" : " = " + std::string(value)));
    return true;
  }
  eng::log::warning("Settings: " + std::string(source) + ": unknown key " + std::string(key.substr(0, 100)) +
                    " ignored");
  return false;
}

}  // namespace

// The default salt comes from the network layer's constant, so ResetToDefaults brings it back as
// well.
GameSettings::GameSettings() : signingSalt(eng::net::kDefaultSigningSalt) {}

// The reference is to the shared object itself, so it shows later changes; copy a value that must
// stay the same.
const GameSettings& GameSettings::Get() { return current(); }

void GameSettings::Set(GameSettings settings) { current() = std::move(settings); }

void GameSettings::ResetToDefaults() { current() = GameSettings(); }

bool GameSettings::IsWebAddress(std::string_view url) { return isWebAddress(url); }

bool GameSettings::LoadText(std::string_view json, std::string_view what) {
  auto doc = eng::json::parseOrLog(json, what);
  if (!doc) return false;
  if (!doc->is_object()) {
    eng::log::error("Settings: " + std::string(what) + " is not a JSON object; defaults kept");
    return false;
  }
  // Members are applied in document order on top of the current settings; keys that are absent
  // keep what they had.
  for (const auto& member : doc->as_object()) {
    std::string_view key(member.key().data(), member.key().size());
    const boost::json::value& v = member.value();
    if (v.is_string()) {
      applyOne(key, std::string_view(v.as_string().data(), v.as_string().size()), what);
    } else if (v.is_int64() || v.is_uint64()) {
      // A number goes through the same text checks as a quoted one, so 5000 and "5000" are equal.
      // Fractions, booleans, null, lists and objects are refused.
      applyOne(key, eng::json::asString(v), what);
    } else {
      eng::log::error("Settings: " + std::string(what) + ": " + std::string(key) + " ignored, not a text or a number");
    }
  }
  // True means the document was readable; refused or unknown members are logged but do not change
  // the result.
  return true;
}

bool GameSettings::LoadFile(const std::string& path) {
  // Binary mode hands the parser the file's bytes without line-end conversion.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    eng::log::error("Settings: cannot read " + path + "; defaults kept");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), path);
}

bool GameSettings::Override(std::string_view key, std::string_view value) {
  return applyOne(key, value, "override");
}

// First collects the arguments, then applies them: the file goes in before the --set pairs, so a
// pair wins over the file wherever it stands on the line. Arguments it does not know are passed
// over in silence.
bool GameSettings::ApplyCommandLine(int argc, const char* const* argv) {
  bool ok = true;
  std::string file;
  std::vector<std::string_view> sets;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i] ? argv[i] : "";
    // Accepts "--name value" and "--name=value". True means the argument was recognised, even if
    // its value is missing; OUT is then left empty and the callers below skip it.
    auto takeValue = [&](std::string_view name, std::string_view& out) {
      if (a == name) {
        if (i + 1 >= argc) {
          eng::log::error("Settings: " + std::string(name) + " needs a value");
          ok = false;
          return true;
        }
        // Moves the outer loop's index, so the value is not read again as an argument of its own.
        out = argv[++i];
        return true;
      }
      // The "=" test keeps "--settings=x" from matching "--set", since the character after that
      // prefix is "t".
      if (a.size() > name.size() && a.starts_with(name) && a[name.size()] == '=') {
        out = a.substr(name.size() + 1);
        return true;
      }
      return false;
    };
    std::string_view v;
    if (takeValue("--settings", v)) {
      // The last --settings wins, whereas --set pairs add up and run in order.
      if (!v.empty()) file = std::string(v);
    } else if (takeValue("--set", v)) {
      if (!v.empty()) sets.push_back(v);
    }
  }
  // The environment variable counts only when the command line named no file.
  if (file.empty())
    if (const char* env = std::getenv("SKY_SETTINGS"); env && *env) file = env;
  // The call stands before "&& ok" so that it runs even after an earlier failure; the same holds
  // for each pair below.
  if (!file.empty()) ok = LoadFile(file) && ok;
  for (std::string_view s : sets) ok = ApplySet(s) && ok;
  return ok;
}

bool GameSettings::ApplySet(std::string_view keyValue) {
  const auto eq = keyValue.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    // Without "=" the whole text may be a value (a salt typed after "--set"): not shown.
    eng::log::error("Settings: --set expects key=value (" + std::to_string(keyValue.size()) + " characters given)");
    return false;
  }
  // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c". An empty value is passed
  // on to the key's own check.
  return Override(keyValue.substr(0, eq), keyValue.substr(eq + 1));
}

// The names come in table order, including those whose values are kept out of the log.
std::vector<std::string> GameSettings::Keys() {
  std::vector<std::string> out;
  for (const Key& k : keys()) out.emplace_back(k.name);
  return out;
}

}  // namespace sky
