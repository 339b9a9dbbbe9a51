#pragma once
// Test support for the window play-through: what a player sees on the screen, written where a
// driver outside the process reads it (`sky_game --report FILE`). The driver decides from it where
// to click; every input still reaches the game as a real event of the window. The same helpers
// tell the headless play-through where a player taps.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/math.h"

namespace eng {
class GameObject;
}

namespace sky::app {

// Where a player taps GO's picture (a unit, a bubble, a bar's button): from what the last frame
// drew, the point of its picture nearest its middle where nothing else was drawn over it (a unit
// in front, a HUD bar, a counter), one the game's own choice of the pressed object takes where
// there is such a point. None when no part of it shows on the screen.
std::optional<eng::Vec2> TapPointOfPicture(eng::GameObject* go);
// Where a press reaches GO by the game's own choice of the pressed object alone, over its drawn
// picture's box, whatever was drawn on top there (a test of the game's rules, not of the screen).
std::optional<eng::Vec2> PressPointOf(eng::GameObject* go);
// Where the drag hand is grabbed: where its picture shows.
std::optional<eng::Vec2> TapPointOfHand(eng::GameObject* hand);
// The box GO's own picture was drawn in on the last frame (its bubbles and hints not counted).
std::optional<eng::Rect> DrawnRectOf(const eng::GameObject* go);
// The path of the object whose picture was drawn last over P ("" for none).
std::string DrawnOnTopAt(eng::Vec2 p);
// Where GO stands on the screen whether or not a tap would reach it now: the middle of its first
// enabled collider (a drag hand passing there meets it), else its object's point.
eng::Vec2 ScreenCentreOf(const eng::GameObject* go);
// The screen point of a widget's object.
eng::Vec2 ScreenOfWidget(const eng::GameObject* go);
// Where the finger holds a lifted unit of FOOTPRINT so that the placement's own snap puts its first
// corner on CELL of ISLAND (the lifted unit stands a few cells above the finger).
eng::Vec2 FingerForCell(const eng::GameObject* island, eng::Vec2 cell, eng::Vec2 footprint);

// The report as JSON text: the scene, the level and stock, the open windows, the units of the
// island with their state and tap points, the hand, the confirm bar, every tappable widget (with
// what it stands for: a seed, a recipe, a shop row or tab, a land of the travel map) and the clouds
// over closed zones. Screen points are pixels of the frame, y down.
std::string PlayReport();
// Writes it whole or not at all (a driver never reads half of it); false when it cannot.
bool WritePlayReport(const std::filesystem::path& file);

}  // namespace sky::app
