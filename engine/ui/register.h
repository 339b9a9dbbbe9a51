#pragma once
// Makes the widget toolkit's components (and the widget tweens) known to templates.
namespace eng::ui {

// Registers every type: "UIRoot", "UIWidget", "UIWidgetCollider", "UIPanel", "UILabel", "UISprite",
// "UITexture", "UIButton", "UIToggle", "UIInput", "UIProgressBar", "UIScrollBar", "UIScrollView",
// "UISpringPanel", "UICenterOnChild", "UIDragScrollView", "UIGrid", "UITable", "UIDragDropItem",
// "UIEventListener", "UIWrapContent" and "UITweenPosition", "UITweenScale", "UITweenRotation", "UITweenAlpha",
// "UITweenColor", "UITweenWidth", "UITweenHeight". Calling it again does no harm.
void RegisterComponents();

}  // namespace eng::ui
