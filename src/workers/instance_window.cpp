#include "workers/instance_window.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "core/time_converter.h"
#include "engine/json.h"
#include "engine/ui/label.h"
#include "production/production_ui.h"
#include "units/unit.h"

namespace sky {

using namespace window_services;

void InstanceWindow::VisitFields(eng::FieldVisitor& v) {
  Window::VisitFields(v);
  v.Field("titleLabel", titleLabel);
  v.Field("roomLabel", roomLabel);
  v.Field("leftTimeLabel", leftTimeLabel);
  v.Field("closeButton", closeButton);
}

void InstanceWindow::Awake() {
  production_ui::OnButton(closeButton.get(), [this] { CloseWindow(); });
}

void InstanceWindow::Initialization(int room_, bool cantClick_) {
  room = room_;
  cantClick = cantClick_;
  leftTime = 0;
  const Unit* house = Unit::Picked();
  production_ui::SetText(titleLabel, house ? Text(house->unitName) : std::string());
  const boost::json::value* storage = App::GetJsonData("storage");
  const boost::json::value* entry = storage ? eng::json::find(*storage, std::to_string(room)) : nullptr;
  production_ui::SetText(roomLabel, entry ? Text(eng::json::getString(*entry, "title")) : std::string());
  production_ui::SetShown(leftTimeLabel, cantClick);
  StopCoroutine("CountDown");
  if (cantClick) StartCoroutine(CountDown(), "CountDown");
}

void InstanceWindow::ShowLeftTime() { production_ui::SetText(leftTimeLabel, TimeConverter::timeToString(leftTime)); }

// The house sets the time left right after this window opens; from then on it counts here.
eng::Routine InstanceWindow::CountDown() {
  for (;;) {
    co_await eng::Wait(1);
    if (leftTime > 0) --leftTime;
    ShowLeftTime();
  }
}

void InstanceWindow::OnShown() {
  PlaySound(kOpenSound);
  Window::OnShown();
  AddToOpenWindows();
  Unit::FocusPicked();
}

void InstanceWindow::OnHidden() {
  StopCoroutine("CountDown");
  Unit::UnfocusPicked();
  RemoveFromOpenWindows();
  Window::OnHidden();
}

}  // namespace sky
