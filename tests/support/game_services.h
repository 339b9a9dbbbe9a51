#pragma once
// The game-wide state that tests of the whole start share: settings, the server's tables, the
// language, the bundle cache, the sound back end and the network check. A test that runs the
// loader against the local server begins and ends with these, so no state leaks between tests.
#include <filesystem>

namespace sky::test {

// Fresh defaults, the bundle cache in BUNDLECACHE, silent sound, the network check answered yes.
void ResetGameServices(const std::filesystem::path& bundleCache);
// Stops the request thread and puts the defaults back; call before the engine's own tear-down.
void StopGameRequests();
void ClearGameServices();

}  // namespace sky::test
