#pragma once
// The small bar inside a bubble or over a character: the fill object's x scale is the progress.
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

class ProgressBar : public eng::Component {
  SKY_COMPONENT(ProgressBar)
 public:
  eng::Handle<eng::GameObject> FillBar;
  float Progress = 0;

  void SetProgress(float prog);
  void SwitchBar(bool on_off);

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override { SetProgress(0); }
};

}  // namespace sky
