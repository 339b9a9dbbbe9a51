#pragma once
// The close record of the two generic dialogs, and the callback shape of the choice dialog's own
// close callbacks.
#include <functional>
#include <string>

#include "engine/event.h"

namespace eng {
class GameObject;
}

namespace sky {

struct SimpleArgs {
  enum class button { OK = 0, CANCEL = 1, HOLD = 2, SHOP = 3 };
  button buttonID = button::OK;
  std::string sid;  // the choice dialog's item id; the message window leaves it empty
};

// A close callback: the sender (the dialog's object) and the record. KEY names the target and the
// method, so the same callback can be found again and removed.
struct CloseDelegate {
  eng::HandlerKey key;
  std::function<void(eng::GameObject* sender, const SimpleArgs& args)> fn;
  explicit operator bool() const { return static_cast<bool>(fn); }
};

}  // namespace sky
