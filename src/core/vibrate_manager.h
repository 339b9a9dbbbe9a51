#pragma once
// The vibration switch ("isVibrationOn" in the key-value store: on only when 1), read once per run,
// and the one short vibration of the device.
namespace sky {

class VibrateManager {
 public:
  static constexpr const char* kKey = "isVibrationOn";
  static bool IsVibrationOn();
  static void SetVibrationOn(bool on);
  // One short vibration when the switch is on.
  static void Vibrate();
};

}  // namespace sky
