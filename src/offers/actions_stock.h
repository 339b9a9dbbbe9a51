#pragma once
// The notice that goods paid on a treasure island went into the global stock, in the generic choice
// dialog, with an optional step of the payer's own once the player has closed it. One exists, on
// the offers' manager (SalesManager::actionStock).
#include <functional>
#include <optional>
#include <string>

#include "engine/event.h"
#include "ui/simple_args.h"

namespace eng {
class GameObject;
}

namespace sky {

class ActionsStock {
 public:
  static constexpr const char* kTitleKey = "flash:1382952379735";
  static constexpr const char* kMessageKey = "flash:1455716210064";
  static constexpr const char* kButtonKey = "flash:1382952380298";

  // HoldWindow::onMarketPurchase: the continuation of the notice now shown.
  std::function<void()> callback;
  std::string stockImage = "139";  // the item whose picture the dialog shows

  ActionsStock() = default;
  ActionsStock(const ActionsStock&) = delete;
  ActionsStock& operator=(const ActionsStock&) = delete;
  ~ActionsStock();

  // Freezes the camera and shows the notice; CALLBACK runs once when a choice dialog next closes,
  // by whichever button. A second notice before that replaces the first one's continuation.
  void CreateHoldWindow(std::function<void()> callback);
  void HoldWindow_CloseSimpleEvent(eng::GameObject* sender, const SimpleArgs& args);
  // Whether a notice is shown (its close not heard yet).
  bool IsShowing() const { return subscription_.has_value(); }

 private:
  std::optional<eng::EventToken> subscription_;
};

}  // namespace sky
