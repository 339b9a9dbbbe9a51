#pragma once
// The table of object layers (0..31) by name. "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2,
// "Water" 4 and "UI" 5 are built in; the game adds its own ("Unit", "World" ...) at start. The table
// is a project setting: it survives Engine::Reset; LayerMask::Reset() restores the built-in one.
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

class LayerMask {
 public:
  static constexpr int kLayers = 32;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kUI = 5;
  // Every layer but "Ignore Raycast": what ray casts see unless told otherwise.
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);

  // -1 for a name not in the table.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names are logged and left out.
  static int GetMask(std::initializer_list<std::string_view> names);
  static bool Contains(int mask, int layer) { return layer >= 0 && layer < kLayers && ((mask >> layer) & 1) != 0; }
  // As Contains, but the all-layers mask (~0) also takes objects of no valid layer.
  static bool Admits(int mask, int layer) { return mask == ~0 || Contains(mask, layer); }

  // Names a layer. False (and a log line) when the index is out of range or the name already
  // names another layer; renaming a layer is allowed.
  static bool Define(int layer, std::string name);
  // The layer of NAME, defining it in the first free user layer (8 and up) when it is new;
  // -1 when the table is full.
  static int Add(std::string name);
  static void Reset();
};

}  // namespace eng
