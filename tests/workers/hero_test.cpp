// Heroes: their size, their strolls, when they become the scene's heroes and join the roster, and
// the senders the prince brings along.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <cmath>
#include <limits>

#include "core/app.h"
#include "core/templates_manager.h"
#include "engine/object.h"
#include "input/replace.h"
#include "minigames/clicker_manager.h"
#include "minigames/clicker_spawner.h"
#include "quests/daily_quest_manager.h"
#include "quests/quest_reward_window.h"
#include "save/user_controller.h"
#include "walk_fixture.h"
#include "workers/hero.h"
#include "workers/walk.h"
#include "world/island.h"

namespace sky::test {
namespace {

// Puts heroes on the walk fixture's island and watches what their arrival changes: their own
// scale, the scene's heroes in uc->heros, the roster read by InRoster, and the senders that appear
// beside the prince. AddToScene supplies the managers and the two sender templates those arrivals
// need. The tests set flags such as the friend's world or the daily stage before MakeHero, because
// a hero acts on them as it comes into the scene.
class HeroTest : public WalkTest {
 protected:
  void AddToScene(eng::GameObject*, eng::GameObject*) override {
    // The component types are registered before the templates that name them are added.
    RegisterMinigameComponents();
    RegisterQuestComponents();
    auto* tm = eng::GameObject::Create("TemplatesManager")->AddComponent<TemplatesManager>();
    // The tap game's character: a bare walking unit is enough to be placed.
    tm->AddUnit("2251", std::make_shared<const boost::json::value>(boost::json::parse(R"({"name": "2251",
        "components": [{"type": "ClickerSender", "sid": "2251"}, {"type": "Replace"}]})")));
    eng::GameObject::Create("ClickerSpawner")->AddComponent<ClickerSpawner>();
    tm->AddUnit("DailyQuest", std::make_shared<const boost::json::value>(boost::json::parse(R"({"name": "DailyQuest",
        "components": [{"type": "DailySender", "sid": "DailyQuest"}, {"type": "Replace"}]})")));
  }
  void TearDown() override {
    // The stage is set back before the base class takes the scene down, while the manager can
    // still be reached.
    DailyQuestManager::instance()->stage = 0;
    WalkTest::TearDown();
  }
  int Characters(const std::string& name = "2251(Clone)") const {
    int n = 0;
    // Only direct children of the island with exactly this name are counted.
    for (eng::GameObject* c : island->gameObject()->children()) n += c->name() == name;
    return n;
  }
  Hero* MakeHero(const std::string& sid, eng::Vec2 cell = {10, 10}, float scale = 1) {
    Walk* walk = Walker(cell, sid, [scale](eng::GameObject* go) {
      // The scale is set before the Hero is added, so the hero starts from its template's size.
      go->setLocalScale({scale, scale, scale});
      return go->AddComponent<Hero>();
    });
    return walk->GetComponent<Hero>();
  }
  bool InRoster(int sid) const { return uc->CheckCharacter(sid); }
};

TEST_F(HeroTest, ThePrincessIsDrawnAtEightTenthsAndThePrinceAtHisTemplatesSize) {
  struct Case {
    const char* sid;
    float templateScale, drawn;
  };
  // 163 comes out at 0.8 from a template of 1 and of 1.5 alike, so the size is set and not
  // multiplied; 162 keeps its 1.25.
  for (const Case& c : {Case{"163", 1, 0.8f}, Case{"163", 1.5f, 0.8f}, Case{"162", 1.25f, 1.25f}}) {
    SCOPED_TRACE(testing::Message() << c.sid << " at " << c.templateScale);
    const eng::Vec3 s = MakeHero(c.sid, {10, 10}, c.templateScale)->gameObject()->localScale();
    // Only x is compared without its sign, so a figure mirrored to face the other way passes too.
    EXPECT_FLOAT_EQ(std::abs(s.x), c.drawn);
    EXPECT_FLOAT_EQ(s.y, c.drawn);
    EXPECT_FLOAT_EQ(s.z, c.drawn);
  }
}

TEST_F(HeroTest, AHeroStrollsEveryTenToFifteenSecondsAroundItsCell) {
  Hero* hero = MakeHero("163", {10, 10});
  Walk* walk = hero->GetComponent<Walk>();
  EXPECT_EQ(walk->walkCenter, (eng::Vec2{10, 10}));
  int strolls = 0;
  bool was = false;
  // 3000 frames are 50 seconds at 60 frames a second.
  for (int frame = 0; frame < 60 * 50; ++frame) {
    RunFrames(1);
    // Counts the frame in which a stroll begins: walk is true now and was false a frame ago.
    // Without the second half each frame of a stroll would count.
    strolls += walk->walk && !was;
    was = walk->walk;
    const eng::Vec2 at = hero->replace()->positionInGrid;
    // Checked in every frame, so a hero that leaves its radius and comes back is noticed as well.
    EXPECT_LE(std::abs(at.x - 10), walk->radius);
    EXPECT_LE(std::abs(at.y - 10), walk->radius);
  }
  EXPECT_GE(strolls, 4);
  EXPECT_LE(strolls, 6);
}

TEST_F(HeroTest, OnlyAHeroOfTheLoadsFirstTenSecondsIsTheScenesHeroAndFriendsIslandsKeepTheRoster) {
  struct Case {
    const char* what;
    double after;
    bool friendWorld, inHeros, inRoster;
  };
  const Case cases[] = {
      {"at the load", 0, false, true, true},
      {"on a friend's island", 0, true, true, false},
      {"12 s after the load", 12, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadIsland();  // a fresh scene and player state
    // Every cell gets the same zone and no wall, so the map does not stand in the way of the
    // hero's place.
    for (auto& n : island->nodes) n.zoneId = 1, n.isWall = false;
    // The flag has to be set before the hero is made, as its arrival decides whether it joins the
    // roster.
    app->isFriendWorld = c.friendWorld;
    RunSeconds(c.after);
    // 162 and 163 are in every roster from the start: another hero shows the joining.
    Hero* hero = MakeHero("292");
    // The two memberships are separate: on a friend's island the hero is one of the scene's but
    // stays out of the player's roster.
    EXPECT_EQ(uc->heros.count(292) == 1, c.inHeros);
    if (c.inHeros) EXPECT_EQ(uc->heros.at(292).get(), hero);
    EXPECT_EQ(InRoster(292), c.inRoster);
  }
  // Bought later: it joins the roster once it is put down, and the scene's heroes at the next load.
  Hero* bought = MakeHero("532", {5, 5});
  // The scene is still the last case's, over ten seconds old, so the purchase changes the roster
  // and not the scene's heroes.
  bought->AfterPurchase();
  EXPECT_TRUE(InRoster(532));
  EXPECT_EQ(uc->heros.count(532), 0u);
}

TEST_F(HeroTest, ThePrinceBringsTheSendersThatAreDueExceptOnTheTreasureIsland) {
  DailyQuestManager* daily = DailyQuestManager::instance();
  ClickerSpawner* clicker = ClickerSpawner::instance();
  ASSERT_NE(clicker, nullptr);
  struct Case {
    const char* what;
    const char* sid;
    bool treasure, dailyStage, clickerDue;
    int dailySenders, clickerSenders;
  };
  const Case cases[] = {
      {"both due", "162", false, true, true, 1, 1},
      {"none due", "162", false, false, false, 0, 0},
      {"on the treasure island while a daily stage runs", "162", true, true, true, 0, 0},
      {"the princess brings none", "163", false, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uc->isTreasureIsland = c.treasure ? 1 : 0;
    daily->stage = c.dailyStage ? 1 : 0;
    // At 0 the tap game is due at once; the largest int is a level the player does not reach.
    clicker->levelFromSpawn = c.clickerDue ? 0 : std::numeric_limits<int>::max();
    // Senders of earlier cases stay on the island, so the case is judged by how many were added.
    const int dailyBefore = Characters("DailyQuest(Clone)"), clickerBefore = Characters();
    MakeHero(c.sid);
    RunFrames(5);  // the template loads answer in a later frame
    EXPECT_EQ(Characters("DailyQuest(Clone)") - dailyBefore, c.dailySenders);
    EXPECT_EQ(Characters() - clickerBefore, c.clickerSenders);
  }
}

}  // namespace
}  // namespace sky::test
