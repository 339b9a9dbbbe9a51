// The login notice: its check box and the button's place, the sparkles, the button that logs in
// when online and closes, and its close event; and its look against the stored picture.
#include <gtest/gtest.h>

#include "core/lang.h"
#include "core/network_manager.h"
#include "engine/input/pointer.h"
#include "engine/particles/particles.h"
#include "engine/platform/platform.h"
#include "engine/platform/social.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "engine/ui/frame.h"
#include "engine/ui/widget.h"
#include "periphery/login_notice_window.h"
#include "social/social_friends_manager.h"
#include "social_fixture.h"
#include "support/golden.h"
#include "support/ui_tap.h"
#include "ui/no_internet_window.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

// The tests open the notice themselves instead of reaching it through another window, so the two
// flags of its Initialization can be chosen freely.
class LoginNotice : public SocialTest {
 protected:
  // Returns null when the window manager has no notice, so the caller asserts on the result before
  // it touches a member.
  LoginNoticeWindow* Open(bool checkBox, bool particles) {
    LoginNoticeWindow* notice = wm->loginNoticeWindow();
    if (!notice) return nullptr;
    notice->gameObject()->SetActive(true);
    notice->Initialization(checkBox, particles);
    return notice;
  }
  // A tap through the pointer stream on a widget of the notice.
  static void Tap(eng::GameObject* widget) { TapWidget(widget); }
};

// The button's height depends on the check box alone: -139.8 with it, -167.0 without, whatever the
// sparkles do. All four pairs of flags run to prove that.
TEST_F(LoginNotice, TheCheckBoxMovesTheButtonAndTheSparklesFollowTheirFlag) {
  struct Case {
    bool checkBox, particles;
    float buttonY;
  };
  LoadIsland();
  // The island is loaded once for all cases, so each one starts from what the last left behind.
  // Every step changes at least one flag: the second case flips both, the third only the sparkles.
  for (const Case& c : {Case{true, false, -139.8f}, Case{false, true, -167.0f}, Case{false, false, -167.0f},
                        Case{true, true, -139.8f}}) {
    SCOPED_TRACE(std::to_string(c.checkBox) + " " + std::to_string(c.particles));
    LoginNoticeWindow* notice = Open(c.checkBox, c.particles);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->checkBox->activeSelf(), c.checkBox);
    EXPECT_FLOAT_EQ(notice->connectButton->localPosition().y, c.buttonY);
    EXPECT_EQ(notice->buttonParticles->activeSelf(), c.particles);
    // An active object is not enough, since its emitter could still be stopped.
    if (c.particles) EXPECT_TRUE(notice->buttonParticles->GetComponent<eng::ParticleEmitter>()->isPlaying());
    EXPECT_EQ(wm->openWindows.size(), 1u);
    notice->CloseWindow();
    EXPECT_TRUE(wm->openWindows.empty());
  }
}

// Each case loads the island anew, with the player logged out before the load.
TEST_F(LoginNotice, ItsButtonLogsInWhenOnlineAndClosesEitherWay) {
  struct Case {
    const char* name;
    bool online;
  };
  for (const Case& c : {Case{"online", true}, Case{"offline", false}}) {
    SCOPED_TRACE(c.name);
    Network().SetLoggedIn(false);
    eng::Prefs::SetInt("needConnectFB", 0);
    eng::Prefs::SetInt("needSyncSave", 1);  // no save-link check with its wait window
    LoadIsland();
    RunSeconds(SocialFriendsManager::kInitializationDelay + 0.1);
    // The lambda reads the case by reference; the override at the end of the loop body replaces it
    // with one that captures nothing.
    NetworkManager::SetQuickCheckOverride([&] { return c.online; });
    LoginNoticeWindow* notice = Open(false, false);
    ASSERT_NE(notice, nullptr);
    RunSeconds(0.6);  // its pop-in
    int closed = 0;
    notice->CloseWindowEvent.Add([&](Window*) { ++closed; });
    Tap(notice->connectButton);
    // Both checks come before another frame runs: the tap itself closes the notice, without
    // waiting for the login's answer.
    EXPECT_FALSE(notice->isShown());
    EXPECT_EQ(closed, 1);
    RunFrames(2);  // the service's answer
    EXPECT_EQ(Network().IsLoggedIn(), c.online);
    // Offline, the login is not made and the no-internet window shows instead.
    EXPECT_EQ(wm->noInternetWindow()->isShown(), !c.online);
    NetworkManager::SetQuickCheckOverride([] { return true; });
  }
}

TEST_F(LoginNotice, TheCloseCrossClosesWithoutALogin) {
  LoadIsland();
  LoginNoticeWindow* notice = Open(true, false);
  ASSERT_NE(notice, nullptr);
  RunSeconds(0.6);
  int closed = 0;
  notice->CloseWindowEvent.Add([&](Window*) { ++closed; });
  Tap(notice->closeButton);
  EXPECT_FALSE(notice->isShown());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(eng::Platform::LocalSocial()->Count("LogIn"), 0u);
}

// The English table is set before the island loads. A missing language file falls back to an empty
// table.
TEST_F(LoginNotice, MatchesTheStoredPicture) {
  Lang::SetTableFromJson(eng::Resources::LoadText("bundles/lang/en").value_or("{}"), "en");
  LoadIsland();
  ASSERT_NE(Open(true, false), nullptr);
  RunSeconds(0.7);
  ExpectFrameMatchesGolden("social_login_notice", 720, 1280);
}

}  // namespace
}  // namespace sky::test
