#pragma once
// The islands of the home scene "81": the island object "StartIsland" with its zone table, and the
// clouds over its closed zones.
namespace sky {

class Island;

// Builds them in the scene being built; returns the island.
Island* BuildHomeIslands();

}  // namespace sky
