#pragma once

namespace sky {
// Registers the bubbles, tooltips, fades, tabs, pools, scrolls and the other kit components under
// their class names, so window and unit templates can name them.
void RegisterWidgetKitComponents();
}  // namespace sky
