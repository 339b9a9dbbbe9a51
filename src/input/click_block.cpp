#include "input/click_block.h"

#include "core/app.h"

namespace sky {

void ClickBlock::OnPress(bool pressed) {
  // No fade overlay, and the HUD stays as it is.
  if (App* app = App::instance()) app->EnableDisableCamera(pressed, false, false);
}

void RegisterClickBlockComponents() { eng::ComponentTypes::Register<ClickBlock>(); }

}  // namespace sky
