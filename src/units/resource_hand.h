#pragma once
// ResourceHand: the scene's one capacity badge over the resource being worked ("kicks left/of").
// It hides itself 2 s after it was filled.
#include <string>

#include "ui/cloud.h"

namespace sky {

class SpriteRenderer;
class TextMesh;

class ResourceHand : public Cloud {
  SKY_COMPONENT(ResourceHand)
 public:
  eng::Handle<eng::GameObject> calledUnit;
  int replaceID = 0;
  eng::Handle<SpriteRenderer> spriteShadow;
  eng::Handle<SpriteRenderer> background;
  eng::Handle<TextMesh> text;
  eng::Handle<TextMesh> textShadow;
  float showTime = 0;

  void Initialization(const std::string& sid, int capacity, int max_capacity);
  void UpdateCapacity(int capacity, int max_capacity);
  void OnFirstFrame() override {}
  void MouseUp() override;
  void FixedUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

}  // namespace sky
