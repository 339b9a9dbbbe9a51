// A recipe finger in the production window as a player sees it: the hand presses on the first
// recipe and slides it towards the queue.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/lang.h"
#include "engine/device.h"
#include "production/production_window.h"
#include "production_fixture.h"
#include "support/golden.h"
#include "tutorial/finger_tip.h"
#include "tutorial/finger_window_tips.h"
#include "tutorial/tutorial_components.h"
#include "ui/window_manager.h"
#include "units/building.h"

namespace sky::test {
namespace {

// Where WORLD lies in GO's own space (no turn on the way).
eng::Vec3 LocalOf(const eng::GameObject* go, eng::Vec3 world) {
  const eng::Vec3 o = go->position(), s = go->lossyScale();
  return {(world.x - o.x) / s.x, (world.y - o.y) / s.y, 0};
}

class RecipeFingerPicture : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    RegisterTutorialComponents();
    std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/bundles/lang/en.json");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(Lang::SetTableFromJson(text.str(), "en"));
    eng::Device::SetDpi(160);
    LoadIsland();
  }
};

TEST_F(RecipeFingerPicture, TheSlidingFingerInTheProductionWindowMatchesTheStoredPicture) {
  Building* bakery = Restore(UnitData("200", 7, 0, 0, 1, 1, 0, 0, {"0"}, 2, "Island1"));
  ProductionWindow* w = wm_->productWindow();
  ASSERT_NE(w, nullptr);
  auto* hint = eng::GameObject::Create("RecipeHint")->AddComponent<FingerSlideProdWnd>();
  // Laid out once, so the hint knows where the first recipe and the first slot stand.
  Pick(bakery);
  bakery->OpenWindow();
  RunSeconds(1);
  ASSERT_FALSE(w->prodItems.empty());
  ASSERT_FALSE(w->queueElements.empty());
  const eng::Vec3 recipe = LocalOf(w->scrollView, w->prodItems.front()->gameObject()->position());
  const eng::Vec3 slot = LocalOf(w->scrollView, w->queueElements.front()->gameObject()->position());
  w->CloseWindow();
  RunFrames(1);
  hint->Initialize(w, bakery, "Hud/FingerSlideUI", recipe, slot - recipe, 0);
  hint->Handle();
  Pick(bakery);
  bakery->OpenWindow();
  ASSERT_EQ(eng::FindObjectsOfType<FingerTip>().size(), 1u);
  RunSeconds(1.4);  // pressed, the ring punched, half way to the slot
  ExpectFrameMatchesGolden("hint_recipe_finger", 720, 1280);
}

}  // namespace
}  // namespace sky::test
