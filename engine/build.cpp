/*
 * Holds one flag that starts from NDEBUG; the first write also registers a single callback with
 * Engine that restores that default.
 */
#include "engine/build.h"

#include "engine/engine.h"

namespace eng::Build {
namespace {

constexpr bool kDefault =
#ifdef NDEBUG
    false;
#else
    true;
#endif

bool on = kDefault;

void hookBuildReset() {
  static const bool hooked = [] {
    Engine::RegisterStaticReset([] { on = kDefault; });
    return true;
  }();
  (void)hooked;
}

}  // namespace

bool isDebugBuild() { return on; }
void setDebugBuild(bool value) {
  hookBuildReset();
  on = value;
}

}  // namespace eng::Build
