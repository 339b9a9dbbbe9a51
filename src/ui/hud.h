#pragma once
// The island scene's HUD, built in code under the user interface's root: the top panel with its
// counters, strips and buttons, and the seven groups that the scene's InterfaceManager slides out
// while a window is open. Laid out for a 720 x 1280 portrait screen.
namespace eng {
class GameObject;
}

namespace sky {

class TopPanel;

// Registers the HUD's component types and points the window registry's event-icon hook at the
// top panel. Harmless twice.
void RegisterHudComponents();

// Builds the HUD under UIROOT and wires it to the scene's InterfaceManager (created when the scene
// has none). Call while building an island scene, after the UI root exists.
TopPanel* BuildHud(eng::GameObject* uiRoot);

}  // namespace sky
