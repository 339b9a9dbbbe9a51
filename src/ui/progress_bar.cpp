/*
 * Turns a progress value into the x scale of the fill object, leaving y and z as they are.
 */
#include "ui/progress_bar.h"

#include <algorithm>
#include <cmath>

namespace sky {

void ProgressBar::SetProgress(float prog) {
  // NaN is caught first because clamp would let it through.
  prog = std::isnan(prog) ? 0.f : std::clamp(prog, 0.f, 1.f);
  if (auto* fill = FillBar.get()) {
    eng::Vec3 s = fill->localScale();
    s.x = prog;
    fill->setLocalScale(s);
  }
  Progress = prog;
}

void ProgressBar::SwitchBar(bool on_off) { gameObject()->SetActive(on_off); }

void ProgressBar::VisitFields(eng::FieldVisitor& v) {
  v.Field("FillBar", FillBar);
  v.Field("Progress", Progress);
}

}  // namespace sky
