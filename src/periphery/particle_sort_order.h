#pragma once
// Stand-in for the particle sorter until the scene effects land; that issue replaces this file. It
// gives every particle system under it the unit sprite's sorting layer and the sprite's order plus
// its own addition, so that a unit's effects stay with the unit when it is re-sorted.
#include <string>

#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class ParticleSortOrder : public eng::Component {
  SKY_COMPONENT(ParticleSortOrder)
 public:
  int addition = 1;          // over the sprite's order
  std::string fixedLayer;    // when set, the layer every system takes instead of the sprite's
  int sorts = 0;             // how often it sorted

  void SortOrder();
  void VisitFields(eng::FieldVisitor& v) override {
    v.Field("addition", addition);
    v.Field("fixedLayer", fixedLayer);
  }
};

}  // namespace sky
