#pragma once
// A tap through the pointer stream on a widget of the user interface: down on its centre, a frame,
// up, a frame.
namespace eng {
class GameObject;
}

namespace sky::test {

void TapWidget(eng::GameObject* widget);

}  // namespace sky::test
