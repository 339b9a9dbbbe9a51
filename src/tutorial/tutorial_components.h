#pragma once
// The hint pointers' components, for templates and scene files.
namespace sky {
void RegisterTutorialComponents();
}  // namespace sky
