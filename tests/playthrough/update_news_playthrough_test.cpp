// The news of the newest update as a player of level 10 meets it: the home island loads, the news
// opens two seconds later, its items scroll under the finger, a tap on one shows its tooltip and OK
// closes it; the next load on the same UTC day shows nothing.
#include <gtest/gtest.h>

#include "engine/store.h"
#include "engine/ui/scroll_view.h"
#include "periphery/update_news_manager.h"
#include "periphery/update_news_window.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "ui/tool_tip_manager.h"
#include "ui/window_manager.h"

namespace sky::test {
namespace {

class UpdateNewsPlaythrough : public PlaythroughTest {
 protected:
  UpdateNewsPlaythrough() { keepShots_ = true; }
  static UpdateNewsWindow* News() {
    WindowManager* wm = WindowManager::instance();
    UpdateNewsWindow* w = wm ? wm->GetTyped<UpdateNewsWindow>(UpdateNewsWindow::kTemplateName) : nullptr;
    return w && w->isShown() ? w : nullptr;
  }
};

TEST_F(UpdateNewsPlaythrough, ALevelTenPlayerMeetsTheNewsOnceADay) {
  ASSERT_TRUE(StartGame());
  EXPECT_FALSE(News()) << "a new player below level 10 sees no news";
  uc->userLevel = 10;
  ASSERT_TRUE(RestartGame());
  ASSERT_TRUE(RunUntil([] { return News() != nullptr; }, 5)) << "the news opens";
  UpdateNewsWindow* w = News();
  EXPECT_EQ(UpdateNewsManager::instance()->UpdateId(), "1");
  ASSERT_EQ(w->itemsCount, 4) << ::testing::PrintToString(w->openItems);
  ASSERT_TRUE(w->scroll->enabled()) << "four items scroll";
  RunSeconds(0.6);
  Shot("update_news");

  eng::GameObject* first = w->objectsToClear.front();
  eng::GameObject* last = w->objectsToClear.back();
  const float before = ScreenOfWidget(last).x;
  Drag(ScreenOfWidget(w->objectsToClear[2]), ScreenOfWidget(first), 12);
  RunSeconds(0.5);
  EXPECT_LT(ScreenOfWidget(last).x, before - 50) << "the list follows the finger";
  Shot("update_news_scrolled");

  Tap(ScreenOfWidget(last));
  RunFrames(2);
  ToolTipWindow* tip = ToolTipManager::instance()->TipRef();
  ASSERT_TRUE(tip && tip->gameObject()->activeInHierarchy()) << "a tap shows the item's tooltip";
  Shot("update_news_tooltip");
  RunSeconds(2.5);

  Tap(ScreenOfWidget(w->okBttn));
  RunSeconds(0.5);
  EXPECT_FALSE(News()) << "OK closes it";

  ASSERT_TRUE(RestartGame());
  RunSeconds(4);
  EXPECT_FALSE(News()) << "the same UTC day shows it no more";
  EXPECT_EQ(eng::Prefs::GetInt(UpdateNewsManager::kOpenCountKey), 1);
}

}  // namespace
}  // namespace sky::test
