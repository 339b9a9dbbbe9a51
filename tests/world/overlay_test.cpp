/*
 * Loads an island, lets the markup collect its containers, then flips SwitchGrid and looks at the
 * cells. The switch is read when a frame runs, so each change is followed by one. The container
 * stays empty until the first switch, and later ones toggle the same cells.
 */
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "world/island.h"
#include "world/island_markup.h"
#include "world/map_editor_scene.h"
#include "world/world_fixture.h"

namespace sky::test {
namespace {

class OverlayTest : public WorldTest {};

TEST_F(OverlayTest, TheOverlayIsBuiltOnTheFirstSwitchOnlyAndThenShownAndHidden) {
  AddMap("TestIsland", 3, 2, 4);
  RegisterScene("world");
  eng::SceneManager::LoadScene("world");
  RunFrames(2);
  auto* markupGo = eng::GameObject::Create("Markup");
  auto* markup = markupGo->AddComponent<IslandMarkup>();
  markup->Initialize();
  ASSERT_EQ(markup->containers.size(), 1u);
  MapContainer* cont = markup->containers[0].mapCont;
  auto* sw = eng::FindObject("TestIsland")->GetComponent<IslandGridSwitcher>();
  ASSERT_TRUE(sw);
  RunFrames(3);
  EXPECT_FALSE(eng::FindObject("Markup"));  // the markup lives one frame
  EXPECT_FALSE(sw->isInit);
  EXPECT_EQ(cont->gameObject()->childCount(), 0u);

  sw->SwitchGrid = true;
  RunFrames(1);
  EXPECT_TRUE(sw->isInit);
  // The map is 3 by 2, hence six children. Grid and Cells take the row first, so [1][2] is the
  // last cell.
  ASSERT_EQ(cont->gameObject()->childCount(), 6u);
  EXPECT_EQ(cont->map.Grid[1][2], 4);
  EXPECT_EQ(cont->Cells[1][2]->color(), IslandMarkup::ColorOf(4));
  eng::GameObject* firstCell = cont->gameObject()->child(0);
  sw->SwitchGrid = false;
  RunFrames(1);
  EXPECT_FALSE(firstCell->activeSelf());
  sw->SwitchGrid = true;
  RunFrames(1);
  EXPECT_TRUE(firstCell->activeSelf());
  EXPECT_EQ(cont->gameObject()->child(0), firstCell);  // not built again
}

}  // namespace
}  // namespace sky::test
