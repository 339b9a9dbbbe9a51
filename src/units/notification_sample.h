#pragma once
// The notice bubble over a unit: a build, enough-to-build, hand, bomb or lily picture, or any named
// item picture. A tap on it taps the unit.
#include <string>

#include "engine/object.h"
#include "ui/cloud.h"

namespace sky {

class SpriteRenderer;

class NotificationSample : public Cloud {
  SKY_COMPONENT(NotificationSample)
 public:
  eng::Handle<SpriteRenderer> itemSprite;
  // Picture names of the fixed notices (template values).
  std::string handSprite = "hand";
  std::string buildSprite = "build";
  std::string bombSprite = "bomb";
  std::string lilySprite = "lily";
  std::string enoghToBuildSprite = "enoughToBuild";

  void MakeBuildNotification() { Show(buildSprite); }
  void MakeEnoughToBuildNotification() { Show(enoghToBuildSprite); }
  void MakeHandNotification() { Show(handSprite); }
  void MakeBombNotification() { Show(bombSprite); }
  void MakeLilyNotification() { Show(lilySprite); }
  void SetSpriteBuyName(const std::string& spriteName);
  // The picture of a notice type (lower-cased): "bomb"; "floors", "mfloors", "castle" the hand;
  // "lily"; "enoughtobuild"; anything else the build picture.
  void MakeForType(const std::string& type);
  void StartRotation();
  // The picture shown now ("" for none).
  std::string shownSprite() const;

  void MouseUp() override;
  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 private:
  void Show(const std::string& name);
  bool rotating_ = false;
};

void RegisterUnitComponents();

}  // namespace sky
