#include "workers/instance_window.h"

#include "engine/ui/label.h"

namespace sky {

void InstanceWindow::Initialization(int room_, bool cantClick_) {
  room = room_;
  cantClick = cantClick_;
  if (leftTimeLabel) leftTimeLabel->gameObject()->SetActive(cantClick);
}

void InstanceWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("leftTimeLabel", leftTimeLabel);
}

}  // namespace sky
