#pragma once
// Small helpers the production windows share: the picked unit, configuration look-ups, item
// pictures and the showing of parts.
#include <boost/json/fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace eng {
class GameObject;
}
namespace eng::ui {
class Sprite;
class Label;
class Widget;
}  // namespace eng::ui

namespace sky {

class Unit;

namespace production_ui {

// The unit of App's picked object (on it or its children), or null.
Unit* PickedUnit();
// "storage"[sid], or null.
const boost::json::value* Storage(std::string_view sid);
// "storage"[sid][key] as text ("" when missing).
std::string StorageText(std::string_view sid, std::string_view key);
// A pairs object {item id: count} read as whole numbers in document order ("" keys skipped).
std::map<int, int> Pairs(const boost::json::value* pairs);
// The item's picture fitted into MAXW x MAXH (enlarged to the box when BIGGER); no picture when the
// item has none.
void ShowItem(eng::ui::Sprite* sprite, std::string_view sid, float maxW, float maxH, bool bigger = false);
void SetShown(eng::GameObject* go, bool shown);
void SetShown(eng::ui::Widget* w, bool shown);
void SetText(eng::ui::Label* label, const std::string& text);
// Adds FN to the button on GO (a button is added when the object has none).
void OnButton(eng::GameObject* go, std::function<void()> fn);

}  // namespace production_ui
}  // namespace sky
