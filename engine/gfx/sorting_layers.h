#pragma once
// The table of sorting layers, back to front. Everything in a later layer draws over everything in an
// earlier one, whatever the sorting orders.
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng::gfx {

class SortingLayers {
 public:
  // The game's table: twelve layers, "Default" second; "UnderAll" holds the effects drawn over the
  // units of the islands, "OverIslands" lies above the screen fade, "UI" above everything.
  static std::vector<std::string> defaultNames();

  SortingLayers();  // the default table
  explicit SortingLayers(std::vector<std::string> backToFront);

  // Rank of a layer (0 = back). An unknown name ranks as "Default" (or 0 without one) and is
  // reported once per name.
  int rank(std::string_view name) const;
  bool has(std::string_view name) const;
  const std::vector<std::string>& names() const { return names_; }
  int defaultRank() const { return defaultRank_; }

  // Shared default table.
  static std::shared_ptr<const SortingLayers> standard();

 private:
  std::vector<std::string> names_;
  int defaultRank_ = 0;
  mutable std::mutex warnedMutex_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace eng::gfx
