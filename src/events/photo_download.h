#pragma once
// A player's photo from the web, as the game's lists show them: the address may come in Base64; only
// http and https addresses are fetched, within a size and a time limit, and any failure keeps the
// picture that is shown already (with a log line naming WHAT).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/gfx/image.h"
#include "engine/routine.h"

namespace sky {

struct PhotoDownload {
  static constexpr std::size_t kMaxBytes = 1u << 20;
  static constexpr double kSeconds = 10;

  // Whether URL is a plain web address (no other scheme, no blanks or control bytes).
  static bool IsWebLink(std::string_view url);
  // Fetches LINK (Base64 or plain) within MAXBYTES and SECONDS and hands the decoded picture to
  // SHOW; nothing on failure.
  static eng::Routine Fetch(std::string link, std::string what, std::size_t maxBytes, double seconds,
                            std::function<void(eng::gfx::Image)> show);
};

}  // namespace sky
