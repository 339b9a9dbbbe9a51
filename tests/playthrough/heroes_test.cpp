// The heroes of a new player's home island, played through the pointer stream: they stroll on the
// island's open cells, the prince can be held, carried and put down elsewhere, and a building put
// down where the princess stands sends her off to a free cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include "core/random.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/frame.h"
#include "input/raycast_to_unit.h"
#include "input/confirm_replace.h"
#include "input/confirm_replace_panel.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "save/user_controller.h"
#include "support/golden.h"
#include "ui/sprite_renderer.h"
#include "workers/hero.h"
#include "workers/walk.h"
#include "world/island.h"

namespace sky::test {
namespace {

class HeroesInPlay : public PlaythroughTest {
 protected:
  HeroesInPlay() { keepShots_ = true; }
  // The frame as build/heroes_in_play/NAME.png.
  static void Picture(const std::string& name) {
    const auto file = std::filesystem::path(SKY_BINARY_DIR) / "heroes_in_play" / (name + ".png");
    EXPECT_TRUE(eng::ui::RenderFrameToPng(file, 720, 1280)) << file;
  }
  static Hero* HeroOf(const char* sid) {
    for (Hero* h : All<Hero>())
      if (h->sid == sid) return h;
    return nullptr;
  }
  static bool OnOpenCell(const Hero* hero) {
    const eng::Vec2 at = hero->replace()->positionInGrid;
    const Island::GridNode* n = Home()->Node(int(at.x), int(at.y));
    return n && n->zoneId != 0 && !n->isWall && Home()->IsThisGridIsOpen(int(at.x), int(at.y));
  }
  // Runs SECONDS; every cell a hero steps on is an open cell of a zone. The cells each one stood on.
  static std::map<const Hero*, int> CellsVisited(const std::vector<Hero*>& heroes, double seconds) {
    std::map<const Hero*, std::optional<eng::Vec2>> last;
    std::map<const Hero*, int> visited;
    for (int frame = 0; frame < int(seconds * 60); ++frame) {
      RunFrames(1);
      for (const Hero* h : heroes) {
        const eng::Vec2 at = h->replace()->positionInGrid;
        if (last[h] == at) continue;
        last[h] = at;
        ++visited[h];
        EXPECT_TRUE(OnOpenCell(h)) << h->sid << " at " << at.x << "," << at.y;
      }
    }
    return visited;
  }
};

TEST_F(HeroesInPlay, TheyStrollOnOpenCellsTheyCanBeCarriedAndTheyStepAsideForABuilding) {
  Rng().seed(63);  // the same strolls every run, for the picture
  ASSERT_TRUE(StartGame()) << "stuck in " << eng::SceneManager::ActiveSceneName();
  Hero* prince = HeroOf(UserController::PRINCE);
  Hero* princess = HeroOf(UserController::PRINCESS);
  ASSERT_TRUE(prince && princess) << "both heroes live on a new player's island";
  EXPECT_EQ(uc->heros.count(162), 1u);
  EXPECT_EQ(uc->heros.count(163), 1u);
  EXPECT_TRUE(uc->CheckCharacter(162) && uc->CheckCharacter(163)) << "and in the roster";

  // ---- 30 s of strolls; the picture the first time both are on their way ----
  {
    SCOPED_TRACE("strolls");
    const double start = eng::Time::time();
    auto visited = CellsVisited({prince, princess}, 0);
    while (!(prince->GetComponent<Walk>()->walk && princess->GetComponent<Walk>()->walk) && eng::Time::time() - start < 60)
      for (auto [h, n] : CellsVisited({prince, princess}, 0.1)) visited[h] += n;
    ASSERT_LT(eng::Time::time() - start, 60) << "both set out within their first strolls";
    for (auto [h, n] : CellsVisited({prince, princess}, 0.3)) visited[h] += n;  // between two cells
    Picture("heroes_mid_step");
    ExpectFrameMatchesGolden("heroes_mid_step", 720, 1280);
    for (auto [h, n] : CellsVisited({prince, princess}, std::max(30.0 - (eng::Time::time() - start), 10.0))) visited[h] += n;
    EXPECT_GE(visited[prince], 3) << "the prince walked a path of cells";
    EXPECT_GE(visited[princess], 3) << "the princess walked a path of cells";
    ASSERT_TRUE(RunUntil([&] { return !prince->GetComponent<Walk>()->walk && !princess->GetComponent<Walk>()->walk; }, 30));
    EXPECT_TRUE(OnOpenCell(prince));
    EXPECT_TRUE(OnOpenCell(princess));
  }

  // ---- The prince held and put down elsewhere strolls around his new cell ----
  {
    SCOPED_TRACE("carry the prince");
    ASSERT_TRUE(BringIntoView(prince));
    // A walker walks out from under a finger: the player waits until he stands.
    ASSERT_TRUE(RunUntil([&] { return !prince->GetComponent<Walk>()->walk; }, 30));
    Replace* r = prince->replace();
    const eng::Vec2 at = ScreenOfUnit(prince);
    Down(at);
    RunSeconds(0.75);  // 0.7 s from the frame the press is seen
    ASSERT_TRUE(r->isUp) << "holding lifts the prince";
    const std::optional<eng::Vec2> spot = FreeSpot({1, 1}, r->positionInGrid + eng::Vec2{4, 3});
    ASSERT_TRUE(spot);
    eng::Vec2 there = FingerFor(*spot, {1, 1});
    DragThrough(at, {there}, 10);
    RunFrames(3);
    for (int i = 0; i < 4 && r->positionInGrid != *spot; ++i) {
      const eng::Vec2 next = there + FingerFor(*spot, {1, 1}) - FingerFor(r->positionInGrid, {1, 1});
      DragThrough(there, {next}, 4);
      there = next;
      RunFrames(3);
    }
    ASSERT_EQ(r->positionInGrid, *spot);
    Up(there);
    RunSeconds(1);
    auto* panel = eng::FindObject("ConfirmReplaceBar")->GetComponent<ConfirmReplacePanel>();
    if (r->isUp && panel && panel->confirm) Tap(ScreenOfPicture(panel->confirm->gameObject()));
    RunFrames(2);
    EXPECT_FALSE(r->isUp);
    Walk* walk = prince->GetComponent<Walk>();
    EXPECT_EQ(walk->walkCenter, *spot) << "his strolls centre on the new cell";
    EXPECT_FALSE(walk->walkStoped);
    RunSeconds(1);
    Picture("prince_carried");
    const auto visited = CellsVisited({prince}, 30);
    EXPECT_GE(visited.at(prince), 2) << "he strolls on";
    const eng::Vec2 now = r->positionInGrid;
    EXPECT_LE(std::abs(now.x - spot->x), walk->radius);
    EXPECT_LE(std::abs(now.y - spot->y), walk->radius);
  }

  // ---- A well put down over the cell where the princess stands ----
  {
    SCOPED_TRACE("a building on the princess's cell");
    uc->userLevel = 3;  // the shop sells the well from there
    Walk* walk = princess->GetComponent<Walk>();
    // The well's 2 x 2 cells over hers, where they are free; she strolls on until she rests where
    // they are.
    std::optional<eng::Vec2> corner;
    eng::Vec2 cell;
    for (int stroll = 0; stroll < 8 && !corner; ++stroll) {
      ASSERT_TRUE(RunUntil([&] { return !walk->walk; }, 30));
      cell = princess->replace()->positionInGrid;
      for (eng::Vec2 d : {eng::Vec2{0, 0}, {-1, 0}, {0, -1}, {-1, -1}})
        if (!corner && FreeSpot({2, 2}, cell + d) == cell + d) corner = cell + d;
      if (!corner) {
        ASSERT_TRUE(RunUntil([&] { return walk->walk; }, 30));
      }
    }
    walk->walkStoped = true;  // she stands still while the player builds
    ASSERT_TRUE(corner) << "room for the well around " << cell.x << "," << cell.y;
    Unit* well = BuyAndPlace("204", *corner);
    ASSERT_TRUE(well);
    ASSERT_EQ(well->replace()->positionInGrid, *corner);
    ASSERT_TRUE(walk->walk && walk->path && !walk->path->empty()) << "she walks off";
    const GridCell to = walk->path->back();
    EXPECT_FALSE(to.x >= corner->x && to.x <= corner->x + 1 && to.y >= corner->y && to.y <= corner->y + 1)
        << "to a cell off the well";
    ASSERT_TRUE(RunUntil([&] { return !walk->walk; }, 30));
    EXPECT_EQ(princess->replace()->positionInGrid, (eng::Vec2{float(to.x), float(to.y)}));
    EXPECT_TRUE(OnOpenCell(princess)) << "on a free cell";
    Picture("princess_stepped_aside");
  }
}

}  // namespace
}  // namespace sky::test
