/*
 * Ranks sorting layers by their index in a list fixed at construction, so lookups read it without
 * a lock; only the record of unknown names changes later, under a mutex.
 */
#include "engine/gfx/sorting_layers.h"

#include <algorithm>

#include "engine/log.h"

namespace eng::gfx {

std::vector<std::string> SortingLayers::defaultNames() {
  return {"Background", "Default", "Island1", "Island2", "Island3", "Island4",
          "Island5",    "UnderAll", "ObjectsTop", "LevelTop", "OverIslands", "UI"};
}

SortingLayers::SortingLayers() : SortingLayers(defaultNames()) {}

SortingLayers::SortingLayers(std::vector<std::string> backToFront) : names_(std::move(backToFront)) {
  auto it = std::find(names_.begin(), names_.end(), "Default");
  defaultRank_ = it == names_.end() ? 0 : static_cast<int>(it - names_.begin());
}

bool SortingLayers::has(std::string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

int SortingLayers::rank(std::string_view name) const {
  // With duplicate names the first, rearmost index wins.
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  bool first = false;
  {
    std::lock_guard lock(warnedMutex_);
    // emplace reports true only for a name's first insertion, so concurrent callers log it once,
    // after the lock is released.
    first = warned_.emplace(name).second;
  }
  if (first) log::warning("Unknown sorting layer \"" + std::string(name) + "\"; drawn in \"Default\"");
  return defaultRank_;
}

std::shared_ptr<const SortingLayers> SortingLayers::standard() {
  // Built on the first call; C++ makes this initialisation thread-safe.
  static const auto table = std::make_shared<const SortingLayers>();
  return table;
}

}  // namespace eng::gfx
