// Buildings drawn headless and compared with the stored pictures: one under construction with its
// bubble, one with ready products waiting in its queue bubble.
#include <gtest/gtest.h>

#include "building_fixture.h"
#include "engine/camera.h"
#include "support/golden.h"

namespace sky::test {
namespace {

class BuildingScreenshot : public BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    LoadIsland();
    MainCamera({0, 1, -10})->orthographicSize = 2.5f;
  }
};

TEST_F(BuildingScreenshot, UnderConstructionWithItsBubble) {
  Building* b = Restore(UnitData("200", 7, 0, 0, 1, 0, 0, 0, {"0"}, 0, "Island1"));
  b->Go(Now() + 60, 0, "0");
  RunSeconds(10);
  ExpectFrameMatchesGolden("units_construction", 720, 1280);
}

TEST_F(BuildingScreenshot, ReadyProductsInTheQueueBubble) {
  SetNow(kT0 + 200);
  Restore(UnitData("200", 7, 0, 0, 1, 2, 0, kT0, {"1001", "1002", "1003"}, 3, "Island1"));
  RunSeconds(1);
  ExpectFrameMatchesGolden("units_ready_products", 720, 1280);
}

}  // namespace
}  // namespace sky::test
