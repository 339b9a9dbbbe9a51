#pragma once
// Small helpers the production windows share: the picked unit, configuration look-ups, item
// pictures and the showing of parts.
#include <boost/json/fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/math.h"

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
// The special bank window on PAGE ("Gems" or "Coins").
void OpenBank(const char* page);
// The free workers (item 164) of the player.
int FreeWorkers();
// The screen size once, at a window's first frame: DELTA given as fractions of it becomes pixels.
eng::Vec2 DeltaInPixels(eng::Vec2 delta);

// One frame of a recipe tip that follows its anchor: it fades out when the anchor (not a drag
// clone) is farther than HIDELIMIT from the window's middle WINDOWX and in again nearer than
// SHOWLIMIT; the unit lights up (LIGHT(true)) once the anchor is within DROPDISTANCE of DROP, and
// goes dark beyond it. Returns whether the unit is lit afterwards.
struct TipFollow {
  float hideLimit, showLimit, dropDistance;
  eng::Vec2 drop, offset;
};
bool FollowAnchor(eng::GameObject* anchor, eng::GameObject* tip, float windowX, const TipFollow& f, bool lit,
                  const std::function<void(bool)>& light);

// A drag across a window's own area that closes it once it went DELTA pixels in x or in y.
struct DragCloser {
  eng::Vec2 total{};
  void Start() { total = {}; }
  // Whether the drag, with D added, has gone far enough.
  bool Moved(eng::Vec2 d, eng::Vec2 delta);
};

}  // namespace production_ui
}  // namespace sky
