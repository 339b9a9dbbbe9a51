#pragma once
// What the stock's windows and icons share: an item's configuration entry and texts, its picture on
// a widget, a button's click, and the random draws of the icons' bounces.
#include <boost/json/fwd.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace eng {
class GameObject;
}
namespace eng::ui {
class Sprite;
}

namespace sky {

// "storage"[SID] of the configuration, or null.
const boost::json::value* StorageEntry(std::string_view sid);
// "storage"[SID][KEY] as text ("" when absent).
std::string StorageText(std::string_view sid, std::string_view key);

// The picture of an item fitted into a box: the item's sprite, or the placeholder named
// "storage_<id>" while the item has no picture.
void ShowItemPicture(eng::ui::Sprite* sprite, std::string_view sid, float maxWidth, float maxHeight);

// Adds FN to the click of the button on GO (a button is added when there is none).
void BindClick(eng::GameObject* go, std::function<void()> fn);

// A uniform draw in [a, b] (either order) of the reward icons' shared random source.
float IconUniform(float a, float b);
void SeedIconRandom(unsigned seed);

}  // namespace sky
