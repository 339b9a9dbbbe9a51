// The day's statistics of a real session: on the home island, through the pointer stream, the
// player spends gems on a speed-up and coins on a zone; the game goes to the background and comes
// back, and the local server then holds today's costs while the store begins a fresh record.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "core/unix_time.h"
#include "engine/device.h"
#include "engine/json.h"
#include "engine/net/http.h"
#include "engine/store.h"
#include "engine/time.h"
#include "input/replace.h"
#include "periphery/statistics_collector.h"
#include "playthrough_fixture.h"
#include "production/production_window.h"
#include "save/user_controller.h"
#include "stock/stock.h"
#include "ui/window_manager.h"
#include "units/building.h"
#include "units/unit_pool.h"
#include "world/island.h"
#include "world/open_zone_window.h"

namespace sky::test {
namespace {

namespace json = boost::json;

constexpr const char* kEmptyRecord =
    R"({"total":{},"actions":{},"objects":{},"FB":{},"session":{},"crafts":{},"rewardedvideo":{}})";

class StatisticsPlaythrough : public PlaythroughTest {
 protected:
  StatisticsPlaythrough() { keepShots_ = true; }
  // What the local server kept of this device.
  json::value Kept() {
    eng::net::HttpClient client;
    const auto r = testsupport::postAndWait(
        client, server.url("/"),
        testsupport::signedBody({{"ctr", "statistics"}, {"act", "read"}, {"uID", eng::Device::UniqueId()}}));
    EXPECT_TRUE(r.ok) << r.text;
    return r.ok ? json::parse(r.text).at("data") : json::value();
  }
  static std::int64_t Counter(const json::value& v, std::initializer_list<std::string_view> path) {
    const json::value* at = eng::json::path(v, path);
    return at ? eng::json::asInt64(*at, -1) : -1;
  }
};

TEST_F(StatisticsPlaythrough, TheSessionsSpendsReachTheServerAfterAResume) {
  ASSERT_TRUE(StartGame());
  StatisticsCollector* stats = StatisticsCollector::instance();
  const std::int32_t today = static_cast<std::int32_t>(UnixTime::instance()->GetTodayTime());
  ASSERT_EQ(stats->statLog, std::vector<std::int32_t>{today}) << "the first run opens today";
  EXPECT_FALSE(stats->sendStatistics) << "and sends nothing";
  // The recipe and the zone ask for wheat; the harvests that bring it are the main play-through's.
  const int wheat = 10;
  Stock::instance()->Add(wheat, 20, false);
  // The zone opens from level 2, which the main play-through reaches by its harvests and boxes.
  uc->userLevel = 2;

  // ---- Gems on a speed-up: a recipe queued in the bakery, its speed-up button ----
  std::string bakeryType;
  int gemsSpent = 0;
  {
    SCOPED_TRACE("speed up a recipe");
    Building* bakery = nullptr;
    for (Building* b : All<Building>())
      if (b->sid == "200" && b->replace()->blockState == IReplace::BlockState::FREE && b->unitLevel >= 1) bakery = b;
    ASSERT_TRUE(bakery);
    bakeryType = bakery->type;
    BringIntoView(bakery);
    Tap(ScreenOfUnit(bakery));
    RunSeconds(1);
    auto* window = WindowManager::instance()->GetTyped<ProductionWindow>("ProductionWindow");
    ASSERT_TRUE(window && window->isShown());
    ProductionItem* recipe = nullptr;
    for (ProductionItem* i : window->prodItems)
      if (i->fId == "1000") recipe = i;
    ASSERT_TRUE(recipe);
    DoubleTap(ScreenOfWidget(recipe->gameObject()));
    RunFrames(2);
    ASSERT_EQ(bakery->formulaId, std::vector<std::string>{"1000"});
    ASSERT_TRUE(window->speedUpButton && window->speedUpButton->activeInHierarchy());
    const int gems = Held(Stock::GEMS);
    Tap(ScreenOfWidget(window->speedUpButton));
    RunFrames(2);
    gemsSpent = gems - Held(Stock::GEMS);
    ASSERT_GT(gemsSpent, 0) << "the speed-up took gems";
    window->CloseWindow();
    RunSeconds(1);
  }

  // ---- Coins on a zone: a tap on its clouds, its button ----
  {
    SCOPED_TRACE("open a zone");
    Island* island = Home();
    // The closed unit nearest the open land, where a player meets the clouds first.
    Replace* blocked = nullptr;
    float nearest = 1e9f;
    for (const auto& [id, unit] : UnitPool::Instance()->Units())
      if (Replace* r = unit->replace();
          r && r->blockState == IReplace::BlockState::BLOCKED && island->GetUnitMapId(r->positionInGrid) == "3") {
        const eng::Vec2 d = r->positionInGrid - eng::Vec2{17, 9};
        if (const float n = d.x * d.x + d.y * d.y; n < nearest) nearest = n, blocked = r;
      }
    ASSERT_TRUE(blocked);
    const int coins = Held(Stock::COINS);
    BringIntoView(blocked->GetComponent<Unit>());
    Tap(ScreenOfPicture(blocked->gameObject()));
    RunSeconds(1);
    auto* window = WindowManager::instance()->GetTyped<OpenZoneWindow>(OpenZoneWindow::kTemplateName);
    ASSERT_TRUE(window && window->isShown());
    ASSERT_TRUE(window->enoughToOpen);
    Tap(ScreenOfWidget(window->openButton));
    RunSeconds(2);
    ASSERT_EQ(Held(Stock::COINS), coins - 500);
  }
  const std::string day = std::to_string(today);
  EXPECT_EQ(stats->Counter("actions", {"zone", "open", "3"}), 500);
  EXPECT_EQ(stats->Counter("actions", {bakeryType, "speedUp", "5"}), gemsSpent);

  // ---- To the background and back: the upload ----
  eng::Application::SetPaused(true);
  RunFrames(1);
  EXPECT_NE(eng::Prefs::GetString(day).find(R"("zone":{"open":{"3":500,"count":1}})"), std::string::npos)
      << "the pause stored the day";
  eng::Application::SetPaused(false);
  ASSERT_TRUE(RunUntil([&] { return stats->sendStatistics; }, 30)) << "the resume starts the upload";
  ASSERT_TRUE(RunUntil([&] { return !stats->sendStatistics; }, 30)) << "and it comes through";
  // The day's six sections travel side by side; the watched last one may be answered first.
  ASSERT_TRUE(RunUntil([&] {
    const json::value now = Kept();
    const json::value* sent = eng::json::path(now, {"sent"});
    return sent && sent->is_array() && sent->as_array().size() == 6;
  }, 30));

  const json::value kept = Kept();
  const json::value* record = eng::json::path(kept, {"days", day});
  ASSERT_TRUE(record) << json::serialize(kept);
  EXPECT_EQ(Counter(*record, {"actions", "zone", "open", "3"}), 500);
  EXPECT_EQ(Counter(*record, {"actions", "zone", "open", "count"}), 1);
  EXPECT_EQ(Counter(*record, {"actions", bakeryType, "speedUp", "5"}), gemsSpent);
  EXPECT_GE(Counter(*record, {"total", "3"}), 500);
  EXPECT_GE(Counter(*record, {"total", "5"}), gemsSpent);

  EXPECT_EQ(stats->statLog, std::vector<std::int32_t>{today});
  EXPECT_EQ(eng::json::serialize(json::value(*stats->currStat)), kEmptyRecord) << "a fresh record for today";
  EXPECT_FALSE(eng::Prefs::HasKey(StatisticsCollector::kLogKey)) << "the sent log is gone from the store";
  eng::Application::SetPaused(true);
  RunFrames(1);
  EXPECT_EQ(eng::Prefs::GetString(day), kEmptyRecord);
  EXPECT_EQ(eng::Prefs::GetString(StatisticsCollector::kLogKey), day);
  eng::Application::SetPaused(false);
  RunFrames(2);
}

}  // namespace
}  // namespace sky::test
