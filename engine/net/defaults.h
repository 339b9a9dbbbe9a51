#pragma once
// Defaults shared by the client and the local game server, so both sign with the same text
// unless a setting says otherwise.

namespace eng::net {

// The 17-character signing salt. A setting overrides it; it is never written into a body or a log.
inline constexpr const char* kDefaultSigningSalt = "LocalIslandSalt17";

// A transfer that moves no byte for this long fails like a network failure.
inline constexpr int kDefaultStallLimitMs = 60'000;
// The quick connectivity check gives up on the resolver after this long.
inline constexpr int kDefaultQuickCheckTimeoutMs = 2'000;

// The game's form posts.
inline constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

}  // namespace eng::net
