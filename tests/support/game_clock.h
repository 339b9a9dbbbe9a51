#pragma once
// Game time for tests that play against the local server. A frame waits, in real time, while a
// reply is on its way; so every reply comes at the same moment of the game's clock at every run, and
// what the game does in between does not depend on how fast the machine is.
#include <functional>

namespace sky::test {

inline constexpr double kGameFrame = 1.0 / 60;

// Waits while a request of the game or the engine is on its way. After two real minutes (a machine
// under load answers far sooner; a reply that never comes is a fault of the game) the test fails
// naming the requests still pending, and this is false.
bool AwaitReplies();
// One frame of kGameFrame once no reply is awaited; false (the test failed) when one did not come.
bool GameFrame();
void RunGameFrames(int frames);
void RunGameSeconds(double seconds);
// Frames until DONE; false when SECONDS of game time went by first, or a reply did not come. EACH
// runs after every frame.
bool RunGameUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& each = {});

}  // namespace sky::test
