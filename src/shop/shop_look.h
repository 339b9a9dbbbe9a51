#pragma once
// Small builders of the shop's and construction windows' widgets, for windows whose template holds
// only the window component: each window builds its look in code the first time it wakes.
#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky::shop_look {

eng::GameObject* Node(const char* name, eng::GameObject* parent, eng::Vec3 pos);
eng::ui::Sprite* Plate(const char* name, eng::GameObject* parent, eng::Vec3 pos, const char* art, float w, float h,
                       int depth);
// A picture of an atlas drawn whole (a good's icon, a clock): "Materials"/"gems", "Hud"/"clock".
eng::ui::Sprite* Icon(const char* name, eng::GameObject* parent, eng::Vec3 pos, const char* atlas, const char* sprite,
                      float w, float h, int depth);
eng::ui::Label* Text(const char* name, eng::GameObject* parent, eng::Vec3 pos, float w, int size, int depth,
                     eng::Color color = {1, 1, 1, 1});
// A full-screen touch catcher under a window's widgets, so taps do not reach the island.
void Blocker(eng::GameObject* window, int depth);
// A plate with a collider, a button running ON_CLICK and a caption (CAPTION_OUT when asked).
eng::GameObject* Button(const char* name, eng::GameObject* parent, eng::Vec3 pos, const char* art, float w, float h,
                        int depth, std::function<void()> onClick, eng::ui::Label** captionOut = nullptr);

// The label colours of an active (yellow) and an inactive (grey) action button.
inline const FontColors kNormFont{{0.55f, 0.35f, 0, 1}, {1, 1, 1, 1}};
inline const FontColors kGreyFont{{0.45f, 0.43f, 0.4f, 1}, {0.85f, 0.85f, 0.85f, 1}};

// Deactivates every open window (the end of a paid step: the island comes back).
void DeactivateOpenWindows();

// A strip of material rows: a panel at POS clipped around CLIPCENTRE (in its own space) to CLIPSIZE
// that scrolls sideways, and under it the grid (returned) that lays the rows out in cells of
// CELLWIDTH, by their sort keys.
eng::GameObject* RowStrip(eng::GameObject* parent, eng::Vec3 pos, eng::Vec2 clipCentre, eng::Vec2 clipSize, int depth,
                          float cellWidth);
// Lays the rows of a strip out: centred when they fit, else from the left where the strip scrolls.
void LayOutRows(eng::GameObject* grid, bool scrolls);

}  // namespace sky::shop_look
