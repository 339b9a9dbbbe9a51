#pragma once
// Stand-in for the field until the farming lands; that issue replaces this file.
// It holds what the drag hand reads of a field.
#include <string>

#include "units/unit.h"

namespace sky {

class FieldTile : public Unit {
 public:
  std::string manureId;  // the fertilizer's item id
  bool IsFieldTile() const override { return true; }
};

}  // namespace sky
