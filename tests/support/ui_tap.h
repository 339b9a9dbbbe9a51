#pragma once
// A tap through the pointer stream on a widget of the user interface: down on its centre, a frame,
// up, a frame.
#include "engine/math.h"

namespace eng {
class GameObject;
}

namespace sky::test {

void TapWidget(eng::GameObject* widget);
// The same tap at a point of the screen (pixels).
void TapScreen(eng::Vec2 at);

}  // namespace sky::test
