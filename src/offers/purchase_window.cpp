#include "offers/purchase_window.h"

#include "ui/window_manager.h"

namespace sky {

void BankWindowSpecial::Show(const std::string& page) {
  if (WindowManager* wm = WindowManager::instance())
    if (eng::GameObject* bank = wm->GetGoWindow("BankWindowSpecial")) bank->SetActive(true);
  instance()->OpenBank(page);
}

}  // namespace sky
