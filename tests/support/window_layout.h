#pragma once
// Whether a window's layout lies inside its own frame: the visible widgets under a window whose
// screen rectangles reach outside the frame's (or the screen's).
#include <string>
#include <vector>

namespace eng {
class GameObject;
}

namespace sky::test {

// Names (paths below WINDOW) of the visible widgets outside FRAME's screen rectangle by more than
// a pixel, and of those outside the screen. Objects under a name in SKIP (a tip that stands beside
// its item, a drop area over the island) are left out.
std::vector<std::string> WidgetsOutside(const eng::GameObject* window, const eng::GameObject* frame,
                                        const std::vector<std::string>& skip = {});

}  // namespace sky::test
