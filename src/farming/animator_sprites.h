#pragma once
// AnimatorSprites: the picture of a unit follows its animator's state: state i of STATES shows
// sprite i of SPRITES on the unit's sprite renderer (a state not listed keeps the picture). A name
// may hold an integer parameter of the animator in braces: "field_160_ripe_{SID}" shows the ripe
// picture of the crop the field's "SID" names, so a new seed needs only its pictures.
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/templates.h"

namespace eng {
class Animator;
}  // namespace eng

namespace sky {

class SpriteRenderer;

class AnimatorSprites : public eng::Component {
  SKY_COMPONENT(AnimatorSprites)
 public:
  std::vector<std::string> states;
  std::vector<std::string> sprites;

  // The sprite of STATE, or null when it is not listed.
  const std::string* SpriteOf(const std::string& state) const;
  // NAME with each "{PARAM}" replaced by the animator's integer PARAM (0 without an animator).
  static std::string Expand(const std::string& name, const eng::Animator* animator);

  void Update() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  std::string shown_;
  // Found on the first frames and kept: every growing unit runs this each frame.
  eng::Handle<eng::Animator> animator_;
  eng::Handle<SpriteRenderer> look_;
};

}  // namespace sky
