#include <gtest/gtest.h>

#include "engine/templates.h"
#include "support/engine_fixture.h"
#include "ui/widget_kit.h"

namespace {

class KitRegistration : public sky::test::EngineTest {};

// Window and unit templates name these types; each must build by name into its own class.
TEST_F(KitRegistration, TemplatesCanNameEveryKitComponent) {
  sky::RegisterWidgetKitComponents();
  for (const char* name : {"Cloud", "ToolTipManager", "ToolTipWindow", "AlphaMask", "UIFadeController",
                           "GlowController", "RibbonAnimation", "PanelsSwitcher", "UIObjectsPool", "CenterItems",
                           "ProgressBar", "FontOutline", "SharpScroll", "PaginatorScroll", "CWScrollView",
                           "CarouselScroll", "SpriteRenderer", "TextMesh"}) {
    SCOPED_TRACE(name);
    auto c = eng::ComponentTypes::Create(name);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->TypeName(), name);
  }
}

}  // namespace
