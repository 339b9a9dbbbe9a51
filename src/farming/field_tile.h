#pragma once
// Stand-in for the field until the farming lands; that issue replaces this file.
// It holds what the drag hand and the speed-up window read of a field.
#include <string>

#include "units/unit.h"

namespace sky {

class SpeedWindow;

class FieldTile : public Unit {
 public:
  std::string manureId;       // the fertilizer's item id
  std::string productSid = "0";  // the seed growing, "0" when none
  int productTime = 0;        // seconds of growth left
  std::string outSid;         // the crop the seed gives
  bool IsFieldTile() const override { return true; }
  // The speed-up window's button on a field: the manure hand follows once the window has closed.
  // The stand-in only counts the calls.
  void CreateManureHand(SpeedWindow*) { ++manureHandRequests; }
  int manureHandRequests = 0;
};

}  // namespace sky
