#include "offers/actions_stock.h"

#include <memory>

#include "core/lang.h"
#include "core/locale.h"
#include "ui/simple_args.h"
#include "ui/window_manager.h"

namespace sky {

void ActionsStock::CreateHoldWindow(std::function<void()> callback) {
  WindowManager* wm = WindowManager::instance();
  if (!wm) {
    if (callback) callback();
    return;
  }
  // The dialog may call its callbacks more than once; the offer's caller hears the first.
  auto once = std::make_shared<std::function<void()>>(std::move(callback));
  wm->CreateHoldWindow(Locale::e_(kTitleKey), Locale::e_(kMessageKey),
                       CloseDelegate{{this, "StockWarning"},
                                     [once](eng::GameObject*, const SimpleArgs&) {
                                       if (auto f = std::exchange(*once, nullptr)) f();
                                     }},
                       kStorehouseSid);
}

}  // namespace sky
