#pragma once
// Stand-in for the announcement window of a timed event until the seasonal events land; their issue
// completes this class. It keeps what it was last asked to show and whether it stands open.
#include <functional>
#include <string>

#include "engine/singleton.h"

namespace sky {

class EventMessageWindow {
 public:
  static EventMessageWindow* instance() { return &eng::Lazy<EventMessageWindow>::Get(); }
  // Shows the event of item SID ending at ENDTIME (Unix seconds); its go button runs CLICKMETHOD.
  void Initialization(const std::string& sid, int endTime, std::function<void()> clickMethod) {
    lastSid = sid;
    lastEndTime = endTime;
    goMethod = std::move(clickMethod);
    shown = true;
    ++opened;
  }
  bool isShown() const { return shown; }
  void Close() { shown = false; }
  // The go button.
  void Go() {
    Close();
    if (goMethod) goMethod();
  }

  std::string lastSid;
  int lastEndTime = 0;
  std::function<void()> goMethod;
  bool shown = false;
  int opened = 0;
};

}  // namespace sky
