#pragma once
// Rocks of the island scenery: a random scatter of rock sprites (PlaceRocks) and a rock the player can
// drag over the layer "RockArea" and flick (RockThrow). RocksPath and RotateRocks do nothing.
#include <string>
#include <vector>

#include "engine/input/world_input.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics/physics.h"
#include "engine/templates.h"

namespace sky {

class PlaceRocks : public eng::Component {
  SKY_COMPONENT(PlaceRocks)
 public:
  std::vector<eng::GameObject*> rocks;  // templates
  int rockCount = 0;
  eng::GameObject* first = nullptr;   // two corners of the scatter box
  eng::GameObject* second = nullptr;
  std::string sortingLayerName;
  int sortingOrderMin = 0;  // not read
  int sortingOrderMax = 0;

  void Start() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

class RockThrow : public eng::Component, public eng::IPointerHandler {
  SKY_COMPONENT(RockThrow)
 public:
  static constexpr const char* kManager = "RocksManager";
  static constexpr const char* kArea = "RockArea";

  eng::RaycastHit hit;
  eng::Vec3 point;
  eng::Ray ray;
  bool throwRock = false;
  eng::Vec3 start, finish, force, direction;
  eng::GameObject* thisTransform = nullptr;
  float time = 0;

  bool dragging() const { return pointer_ >= 0; }

  void Start() override;
  void Update() override;
  void OnPointerDown(const eng::PointerEventData& e) override;
  void OnPointerUp(const eng::PointerEventData& e) override;

 private:
  // Casts the pointer's ray from the main camera against the rock layer; true (and HIT) on a hit.
  bool Cast(eng::Vec2 screen);
  int pointer_ = -1;
};

class RocksPath : public eng::Component {
  SKY_COMPONENT(RocksPath)
};

class RotateRocks : public eng::Component {
  SKY_COMPONENT(RotateRocks)
 public:
  void FixedUpdate() override {}
};

// Also names the layer "RockArea".
void RegisterSceneRockComponents();

}  // namespace sky
