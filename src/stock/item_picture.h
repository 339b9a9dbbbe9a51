#pragma once
// The picture of an item on a widget, fitted into a box: the item's sprite, or the placeholder
// named "storage_<id>" while the item has no picture.
#include <string_view>

namespace eng::ui {
class Sprite;
}

namespace sky {

void ShowItemPicture(eng::ui::Sprite* sprite, std::string_view sid, float maxWidth, float maxHeight);

}  // namespace sky
