#pragma once
// Keeps the particle systems under it in the draw order of the sprite they belong to: the sprite's
// sorting layer (or a layer of its own) and the sprite's order plus an addition. A unit's placement
// sorts it again whenever it re-sorts the unit's sprites.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/templates.h"

namespace eng {
class ParticleEmitter;
}

namespace sky {

class ParticleSortOrder : public eng::Component {
  SKY_COMPONENT(ParticleSortOrder)
 public:
  std::int32_t addToOrder = 0;
  std::string setOrderName;                   // empty: the sprite's layer
  std::vector<eng::Handle<eng::ParticleEmitter>> partSyst;  // collected at the first frame
  int sorts = 0;                              // how often it sorted

  void Start() override;
  // The sprite is the one on the parent, else the first among the parent's children. Does nothing
  // before the first frame collected the systems.
  void SortOrder();
  void VisitFields(eng::FieldVisitor& v) override {
    v.Field("addToOrder", addToOrder);
    v.Field("setOrderName", setOrderName);
  }

 private:
  bool collected_ = false;
};

}  // namespace sky
