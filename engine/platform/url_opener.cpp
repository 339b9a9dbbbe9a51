/*
 * Decides which addresses may be opened and keeps those that pass in a list, in place of opening
 * them.
 */
#include "engine/platform/url_opener.h"

#include "engine/log.h"

namespace eng::platform {

bool IsOpenableUrl(std::string_view url) {
  if (url.size() > 4096) return false;
  for (char c : url) {
    // Plain char may be signed: without the cast, UTF-8 bytes from 0x80 up would turn negative and
    // count as control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x21 || u == 0x7f) return false;  // no blanks or control characters
  }
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https" || scheme == "market" || scheme == "itms-apps")
    return rest.size() > 2 && rest.substr(0, 2) == "//";
  if (scheme == "mailto") return !rest.empty();
  return false;
}

bool LocalUrlOpener::Open(std::string_view url) {
  // Recorded before the check, so the call log also holds refused addresses, which opened_ never
  // does.
  Record("Open", {std::string(url)});
  if (!IsOpenableUrl(url)) {
    log::warning("Refused to open address: " + std::string(url.substr(0, 200)));
    return false;
  }
  log::info("Open address: " + std::string(url));
  opened_.emplace_back(url);
  return true;
}

}  // namespace eng::platform
