#pragma once
// Registers the component types of the walking units, heroes and workers.
namespace sky {

void RegisterWorkerComponents();

}  // namespace sky
