// The level-up window's share: logged in, the post goes out with the store page, the share rewards
// are paid and the window closes; logged out, the login notice opens above it and nothing is paid.
#include <gtest/gtest.h>

#include "core/network_manager.h"
#include "engine/input/pointer.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget.h"
#include "periphery/login_notice_window.h"
#include "progression/level_up_window.h"
#include "save/user_controller.h"
#include "social/social_networking.h"
#include "social_fixture.h"
#include "stock/stock.h"
#include "support/ui_tap.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// Level 2 pays 10 coins and, shared, 3 gems and 7 energy.
constexpr std::string_view kShareConfig = R"({
  "storage": {"2": {"type": "Energy"}, "3": {"type": "Coins"}, "4": {"type": "Exp"}, "5": {"type": "Gems"}},
  "crafting": {},
  "levels": [{"experience": 0}, {"experience": 10, "bonus": {"3": "10"}, "extra": {"5": "3", "2": "7"}},
             {"experience": 1000}]
})";

class LevelUpShare : public SocialTest {
 protected:
  LevelUpShare() : SocialTest(kShareConfig) {}
  // Experience to level 2, and the window's effects played out.
  LevelUpWindow* Rise() {
    stock->Add(Stock::EXP, 10, false);
    LevelUpWindow* w = wm->levelWindow();
    if (!w || !w->isShown()) return nullptr;
    RunSeconds(2.0);
    return w;
  }
  static void Tap(eng::GameObject* widget) { TapWidget(widget); }
};

TEST_F(LevelUpShare, LoggedInTheShareIsPostedAndPaysItsRewards) {
  Network().SetLoggedIn(true);
  LoadIsland();
  const int gems = stock->GetMaterialCount(Stock::GEMS), energy = stock->GetMaterialCount(Stock::FANTASY);
  LevelUpWindow* w = Rise();
  ASSERT_NE(w, nullptr);
  const eng::Handle<LevelUpWindow> shown(w);  // the window destroys itself once hidden
  Tap(w->fbBaitBttn);
  const auto* post = Network().Last("API");
  ASSERT_NE(post, nullptr);
  ASSERT_GE(post->args.size(), 4u);
  EXPECT_EQ(post->args[0], "/me/feed");
  EXPECT_EQ(post->args[3], "link=" + SocialNetworking::PLAY_MARKET());
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), gems + 3);
  EXPECT_EQ(stock->GetMaterialCount(Stock::FANTASY), energy + 7);
  EXPECT_FALSE(shown && wm->IsOpen(shown->gameObject())) << "the share closes the window";
}

TEST_F(LevelUpShare, LoggedOutTheLoginNoticeOpensAboveAndNothingIsPaid) {
  Network().SetLoggedIn(false);
  LoadIsland();
  const int gems = stock->GetMaterialCount(Stock::GEMS);
  LevelUpWindow* w = Rise();
  ASSERT_NE(w, nullptr);
  Network().ClearCalls();
  Tap(w->fbBaitBttn);
  LoginNoticeWindow* notice = wm->loginNoticeWindow();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isShown());
  EXPECT_TRUE(w->isShown()) << "the window stays";
  EXPECT_GT(notice->gameObject()->GetComponent<eng::ui::Panel>()->depth,
            w->gameObject()->GetComponent<eng::ui::Panel>()->depth);
  EXPECT_EQ(Network().Count("API"), 0u);
  EXPECT_EQ(stock->GetMaterialCount(Stock::GEMS), gems);
}

}  // namespace
}  // namespace sky::test
