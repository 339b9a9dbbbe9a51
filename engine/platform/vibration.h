/*
 * Declares the vibration call and a local version that only records and counts, so Count() is the
 * number of Vibrate() calls made.
 */
#pragma once
// One short vibration of the device.
#include "engine/platform/call_log.h"

namespace eng::platform {

class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual void Vibrate() = 0;
};

class LocalVibration final : public Vibration, public StandIn {
 public:
  void Vibrate() override {
    Record("Vibrate");
    ++count_;
  }
  int Count() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace eng::platform
