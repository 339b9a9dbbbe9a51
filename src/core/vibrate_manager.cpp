/*
 * Keeps the vibration switch in one state that is loaded from the store on first access; a static
 * reset empties it, so the next access loads it again.
 */
#include "core/vibrate_manager.h"

#include "engine/engine.h"
#include "engine/platform/platform.h"
#include "engine/platform/vibration.h"
#include "engine/store.h"

namespace sky {
namespace {

struct VibrateState {
  bool isVibrationOn = false;
  bool isInitialize = false;
};

VibrateState& vibrateState() {
  static VibrateState s;
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Engine::RegisterStaticReset([] { s = VibrateState{}; });
  }
  if (!s.isInitialize) {
    s.isInitialize = true;
    s.isVibrationOn = eng::Prefs::GetInt(VibrateManager::kKey, 0) == 1;
  }
  return s;
}

}  // namespace

bool VibrateManager::IsVibrationOn() { return vibrateState().isVibrationOn; }

void VibrateManager::SetVibrationOn(bool on) {
  // vibrateState() loads the stored value before this assignment, so a later first load cannot
  // overwrite the new one.
  vibrateState().isVibrationOn = on;
  eng::Prefs::SetInt(kKey, on ? 1 : 0);
}

void VibrateManager::Vibrate() {
  if (IsVibrationOn()) eng::Platform::Vibrator().Vibrate();
}

}  // namespace sky
