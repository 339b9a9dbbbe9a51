#pragma once
namespace sky {
// The farming kinds, their bubbles and the stroll, for templates.
void RegisterFarmingComponents();
}  // namespace sky
