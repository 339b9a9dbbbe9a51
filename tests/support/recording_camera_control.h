#pragma once
// The main camera's control as App drives it, recording every switch.
#include <vector>

#include "core/app.h"

namespace sky::test {

class RecordingCameraControl : public ICameraControl {
 public:
  eng::GameObject* GetFade() override { return nullptr; }
  void PlayFadeTween(bool) override {}
  eng::GameObject* GetTutorialFade() override { return nullptr; }
  void PlayTutorialFadeTween(bool) override {}
  void SetIsReplace(bool frozen) override {
    frozen_ = frozen;
    switches.push_back(frozen);
  }
  bool IsReplace() const override { return frozen_; }
  void SetCameraColliderEnabled(bool) override {}
  std::vector<bool> switches;  // every switch, true = camera off

 private:
  bool frozen_ = false;
};

}  // namespace sky::test
