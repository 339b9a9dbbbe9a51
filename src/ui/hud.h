#pragma once
// The island scene's HUD, made from its template under the user interface's root: the top panel with
// its counters, strips and buttons, and the scene's InterfaceManager with the seven groups it slides
// out while a window is open. Laid out for a 720 x 1280 portrait screen.
namespace eng {
class GameObject;
}

namespace sky {

class TopPanel;

// Registers the HUD's component types for templates. Harmless twice.
void RegisterHudComponents();

// The HUD's template: the top panel and the scene's InterfaceManager with its groups.
inline constexpr const char* kHudTemplate = "Hud/HUD";

// Makes the HUD from its template under UIROOT. Call while building an island scene, after the UI
// root exists; null (logged) when the template is missing.
TopPanel* BuildHud(eng::GameObject* uiRoot);

}  // namespace sky
