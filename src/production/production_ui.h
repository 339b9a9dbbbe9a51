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
class Object;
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
// The item's picture at its own proportions, HEIGHT high.
void ShowItemByHeight(eng::ui::Sprite* sprite, std::string_view sid, float height);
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

// The sides of the screen that a tip's background crosses decide where it goes: with exactly one
// side crossed the offset moves (RIGHT and LEFT set x, BOTTOM and TOP set y), and a change asks for
// the tip to grow in again. Nothing while the tip is not shown (ITSALPHA 0). Returns whether it moved.
struct TipEdges {
  float right, left, bottom, top;
};
bool KeepTipOnScreen(eng::ui::Widget* tipBack, float tipAlpha, const TipEdges& edges, eng::Vec2& offset);

// The opening of a list window: its own alpha tween and the width tween below it (where the
// template has them) start again from the beginning.
void PlayOpeningTweens(eng::GameObject* window);

// The entrance of item INDEX of a window's list: the first seven (index 0 to 6) fade in one after
// another, 0.1 s apart, with a punch of their place and size; the others show at once. OWNER ends
// the tweens.
inline constexpr int kEntranceItems = 7;
void ItemEntrance(eng::GameObject* item, int index, const eng::Object* owner);

// A drag across a window's own area that closes it once it went DELTA pixels in x or in y.
struct DragCloser {
  eng::Vec2 total{};
  void Start() { total = {}; }
  // Whether the drag, with D added, has gone far enough.
  bool Moved(eng::Vec2 d, eng::Vec2 delta);
};

}  // namespace production_ui
}  // namespace sky
