#pragma once
// Small builders of the shop's and construction windows' widgets, for windows whose template holds
// only the window component: each window builds its look in code the first time it wakes.
#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky::shop_look {

eng::GameObject* Node(const char* name, eng::GameObject* parent, eng::Vec3 pos);
eng::ui::Sprite* Plate(const char* name, eng::GameObject* parent, eng::Vec3 pos, const char* art, float w, float h,
                       int depth);
eng::ui::Label* Text(const char* name, eng::GameObject* parent, eng::Vec3 pos, float w, int size, int depth,
                     eng::Color color = {1, 1, 1, 1});
// A full-screen touch catcher under a window's widgets, so taps do not reach the island.
void Blocker(eng::GameObject* window, int depth);
// A plate with a collider, a button running ON_CLICK and a caption (CAPTION_OUT when asked).
eng::GameObject* Button(const char* name, eng::GameObject* parent, eng::Vec3 pos, const char* art, float w, float h,
                        int depth, std::function<void()> onClick, eng::ui::Label** captionOut = nullptr);

}  // namespace sky::shop_look
