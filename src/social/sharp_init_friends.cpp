/*
 * A coroutine begun in Start waits one frame, then initializes the scroll; a handle that gives
 * null by then is skipped.
 */
#include "social/sharp_init_friends.h"

#include "ui/sharp_scroll.h"

namespace sky {

void SharpInitFriends::Start() { StartCoroutine(InitNextFrame(), "InitNextFrame"); }

eng::Routine SharpInitFriends::InitNextFrame() {
  co_await eng::NextFrame();
  if (SharpScroll* scroll = shScroll.get()) scroll->InitializeScroll();
}

void SharpInitFriends::VisitFields(eng::FieldVisitor& v) { v.Field("shScroll", shScroll); }

}  // namespace sky
