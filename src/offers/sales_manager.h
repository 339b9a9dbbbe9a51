#pragma once
// Stand-in for the timed offers until the feature that owns it lands;
// that issue replaces this file.
#include <boost/json/fwd.hpp>

#include <optional>
#include <string_view>

#include "engine/singleton.h"
#include "offers/actions_stock.h"

namespace sky {

class SalesManager {
 public:
  static SalesManager* instance() { return &eng::Lazy<SalesManager>::Get(); }
  void LoadActions() {}
  // Re-evaluates the timed offers; nothing to evaluate yet.
  void UpdateOffers() {}
  // Shows the offer before the last one again; nothing to show yet.
  void OpenPreLastAction() { ++preLastOpened; }
  int preLastOpened = 0;
  // Opens the offer the last update chose to push once no window is open; none is chosen yet, so
  // the calls are only counted.
  void OpenLastAction() { ++lastActionCalls; }
  int lastActionCalls = 0;
  // ARCHIVE is "actions", "sales", "bigsale" or "bulks". Nothing held: the saved offers are kept.
  std::optional<boost::json::value> ArchiveSaveData(std::string_view archive) const;
  // The stock offer (its notice of a full stock).
  ActionsStock actionStock;
};

}  // namespace sky
