// The friends strip of the HUD's template: a ring of five cells from its background, slid in by the
// friends switch, drawn with five friends of whom one was visited today.
#include <gtest/gtest.h>

#include "support/golden.h"

#include "core/lang.h"
#include "core/material_sprite_manager.h"
#include "engine/ui/widget.h"
#include "hud_fixture.h"
#include "social/friends_manager.h"
#include "social/friends_panel.h"
#include "social/universal_friend_manager.h"
#include "ui/interface_manager.h"
#include "ui/top_panel.h"

namespace sky::test {
namespace {

// Puts the two picture managers the strip draws from into the scene. SetUp only stores the lambda:
// LoadIsland runs it after the HUD is built and before the first frame, so both managers exist
// when the strip first updates.
class FriendsStripHud : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    buildScene = [] {
      auto* pictures = eng::GameObject::Create("UniversalFriendManager")->AddComponent<UniversalFriendManager>();
      pictures->defaultFBSprite = "FriendFbAvatar";
      pictures->downloadingSprite = "FriendPhotoDownloading";
      pictures->defaultAddSprite = "FriendAddAvatar";
      auto* sprites = eng::GameObject::Create("MaterialSpriteManager")->AddComponent<MaterialSpriteManager>();
      sprites->zozudaPhoto = "ZozudaPhoto";
    };
  }
  // Usable only after LoadIsland, which sets top; the result is null if the panel object carries
  // no FriendsPanel.
  FriendsPanel* Strip() const { return top->friendPanel->GetComponent<FriendsPanel>(); }
};

TEST_F(FriendsStripHud, TheTemplatesStripBuildsItsRingAndTheSwitchSlidesItIn) {
  LoadIsland();
  RunSeconds(0.3);
  FriendsPanel* strip = Strip();
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(strip->Built());
  EXPECT_EQ(strip->Cells().size(), static_cast<std::size_t>(FriendsPanel::RingSize(520)));
  for (FriendScrollItem* cell : strip->Cells()) {
    EXPECT_NE(cell->photo, nullptr);
    EXPECT_NE(cell->levelLabel, nullptr);
    EXPECT_NE(cell->tracks, nullptr);
    EXPECT_NE(cell->freeBackSprite, nullptr);
  }
  EXPECT_LT(strip->minLimitX, strip->maxLimitX);
  // The closed place has to be read before the switch, because the last check compares the panel's
  // x with it after the slide.
  const eng::Vec3 hidden = top->friendPanel->localPosition();
  hud->SwitchFriendPanel();
  RunSeconds(1);
  EXPECT_TRUE(hud->friendPanelOn);
  EXPECT_NE(top->friendPanel->localPosition().x, hidden.x) << "slid in beside the switch";
}

TEST_F(FriendsStripHud, FiveFriendsOneVisitedToday) {
  Lang::SetTable({{"flash:1382952379733", "Zozuda"}}, "en");
  LoadIsland();
  RunSeconds(0.3);
  // One hour past the fixture's clock, 1'700'003'600, which still fits the 32-bit field. Only f2
  // gets such an entry, so it is the one friend drawn as visited.
  FriendsManager::instance()->fIdAndGiftData["f2"].refreshTime = static_cast<std::int32_t>(serverTime + 3600);
  FriendTable friends;
  friends.Set("1", FacebookFriendData("Zozuda", "1", 50, "", ""));
  friends.Set("f1", FacebookFriendData("Ann", "s1", 31, "", "u1"));
  friends.Set("f2", FacebookFriendData("Bob", "s2", 24, "", "u2"));
  friends.Set("f3", FacebookFriendData("Cid", "s3", 9, "", "u3"));
  friends.Set("f4", FacebookFriendData("Dee", "s4", 17, "", "u4"));
  top->UpdateFriendsScroll(friends);
  hud->SwitchFriendPanel();
  RunSeconds(1.5);
  std::vector<std::string> shown;
  // A free cell is written as "+", so a slot left without a friend would show up in the
  // comparison.
  for (FriendScrollItem* cell : Strip()->Cells()) shown.push_back(cell->isFree ? "+" : cell->id);
  // The order follows the third argument downwards, 50, 31, 24, 17, 9, not the order of the Set
  // calls: f4 with 17 comes before f3 with 9.
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "f1", "f2", "f4", "f3"}));
  sky::test::ExpectFrameMatchesGolden("hud_friends_strip", 720, 1280);
}

}  // namespace
}  // namespace sky::test
