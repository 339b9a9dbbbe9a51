/*
 * Keeps the process-wide table of layer names and turns names into layer numbers and bit masks.
 * Every access goes through one static table under its mutex, and names are handed out as copies.
 * An empty string marks a layer without a name. Define names a chosen layer, Add picks a free one,
 * and Reset returns to the built-in names.
 */
#include "engine/physics/layers.h"

#include <array>
#include <mutex>

#include "engine/log.h"

namespace eng {
namespace {

struct Table {
  std::mutex mutex;
  std::array<std::string, LayerMask::kLayers> names;
  Table() { builtIn(); }
  void builtIn() {
    names = {};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
  }
  // Takes no lock itself: callers must already hold the mutex.
  int find(std::string_view name) const {
    // Otherwise an empty name would match the first unnamed layer, such as 3.
    if (name.empty()) return -1;
    for (int i = 0; i < LayerMask::kLayers; ++i)
      if (names[i] == name) return i;
    return -1;
  }
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  return t.find(name);
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayers) return {};
  auto& t = table();
  std::lock_guard lock(t.mutex);
  return t.names[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto n : names) {
    // NameToLayer locks for each name, so this method must not hold the mutex itself. "Default"
    // and "UI" give 1 | 32 = 33.
    int l = NameToLayer(n);
    if (l < 0)
      log::warning("Unknown layer \"" + std::string(n) + "\" left out of a mask");
    else
      mask |= 1 << l;
  }
  return mask;
}

bool LayerMask::Define(int layer, std::string name) {
  if (layer < 0 || layer >= kLayers) {
    log::warning("Layer " + std::to_string(layer) + " is out of range 0..31; \"" + name + "\" not defined");
    return false;
  }
  auto& t = table();
  std::lock_guard lock(t.mutex);
  int other = t.find(name);
  // Giving a layer its own name again is allowed, and an empty name passes too, which clears the
  // layer.
  if (other >= 0 && other != layer) {
    log::warning("Layer name \"" + name + "\" already names layer " + std::to_string(other));
    return false;
  }
  t.names[layer] = std::move(name);
  return true;
}

int LayerMask::Add(std::string name) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  if (int l = t.find(name); l >= 0) return l;
  if (name.empty()) return -1;
  // The search begins at 8, so unnamed layers below it, such as 3, are left for Define.
  for (int i = 8; i < kLayers; ++i) {
    if (t.names[i].empty()) {
      t.names[i] = std::move(name);
      return i;
    }
  }
  log::warning("No free layer left for \"" + name + "\"");
  return -1;
}

void LayerMask::Reset() {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  t.builtIn();
}

}  // namespace eng
