#pragma once
// The window entry of a trading building while its construction runs: the camera held without a
// fade, the HUD's coins, experience and workers away, and the speed-up window over the building.
namespace sky {

class Unit;

void OpenConstructionSpeedUp(Unit& unit, int startTime, int finishTime);

}  // namespace sky
