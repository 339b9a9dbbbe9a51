/*
 * Pushes a press and a release into the engine's input and runs one frame after each, so the two
 * do not share a frame.
 */
#include "support/ui_tap.h"

#include "engine/engine.h"
#include "engine/input/pointer.h"
#include "engine/ui/widget.h"

namespace sky::test {

void TapWidget(eng::GameObject* widget) {
  // The list must not be empty: a user-interface root has to exist before a widget is tapped.
  eng::ui::Root* root = eng::ui::Root::all().front();
  TapScreen(root->UiToScreen(eng::ui::Xform::of(widget).pos));
}

void TapScreen(eng::Vec2 at) {
  eng::Input::Push({0, eng::PointerPhase::Down, at});
  eng::Engine::RunFrames(1);
  eng::Input::Push({0, eng::PointerPhase::Up, at});
  eng::Engine::RunFrames(1);
}

}  // namespace sky::test
