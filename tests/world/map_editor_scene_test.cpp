/*
 * Works the map editor through its palette buttons, pointer events, right mouse button and arrow
 * keys, then checks the grid, the cell colours, the saved file and the camera. The fixture sets
 * the file path before the scene is loaded, so saving and loading stay in the test's own
 * directory. Input is queued and takes effect when a frame runs, which is why the helpers step a
 * frame after pushing it. The mouse state is static and has to be put back after a test.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/input/pointer.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "support/golden.h"
#include "world/map_editor_scene.h"
#include "world/world_fixture.h"

namespace sky::test {
namespace {

class MapEditorSceneTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SetMapEditorFile(TempDir() / "StartIsland.json");
    eng::SceneManager::Register(kMapEditorScene, [](eng::Scene&) { BuildMapEditorScene(); });
    eng::SceneManager::LoadScene(kMapEditorScene);
    RunFrames(2);
    editor = eng::FindObject("Map")->GetComponent<MapEditor>();
  }
  void TearDown() override {
    // A failed assertion can leave the test while the button is still held; the next test would
    // then erase wherever it points.
    EditorMouse::right = false;
    WorldTest::TearDown();
  }
  // Presses the palette button NAME (the first of that name) whose label reads TEXT.
  void Press(const std::string& path) { eng::FindObject(path)->GetComponent<eng::ui::Button>()->onClick(); }
  // Takes the column first, as the painting calls do, while Cells is indexed by row and then
  // column.
  eng::Vec2 ScreenOf(int col, int row) {
    CellEdit* cell = editor->mapCont->Cells[row][col];
    const eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(cell->gameObject()->position());
    return {s.x, s.y};
  }
  // Presses on the first cell, moves through all of them and releases on the last, with a frame
  // per event so that no two positions merge into one. The list must not be empty.
  void Drag(std::vector<std::pair<int, int>> cells) {
    eng::Input::Push({0, eng::PointerPhase::Down, ScreenOf(cells[0].first, cells[0].second)});
    RunFrames(1);
    for (auto [c, r] : cells) {
      eng::Input::Push({0, eng::PointerPhase::Move, ScreenOf(c, r)});
      RunFrames(1);
    }
    eng::Input::Push({0, eng::PointerPhase::Up, ScreenOf(cells.back().first, cells.back().second)});
    RunFrames(1);
  }
  MapEditor* editor = nullptr;
};

TEST_F(MapEditorSceneTest, PaintFromThePaletteEraseSaveAndLoad) {
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->mapCont->map.MapWidth, 34);
  EXPECT_EQ(editor->IDColor.size(), 7u);  // no wall colour and six zones
  Press("UI Root/Palette/Fill");          // the first swatch: id 1
  EXPECT_EQ(editor->mapCont->selectedID, 1);
  Drag({{2, 2}, {3, 2}, {4, 2}, {4, 3}});
  // A reference, so the checks after Reset and Load below read the grid as it is then and not a
  // copy from here.
  const auto& grid = editor->mapCont->map.Grid;
  EXPECT_EQ(grid[2][2], 1);
  EXPECT_EQ(grid[2][4], 1);
  EXPECT_EQ(grid[3][4], 1);
  EXPECT_EQ(grid[3][3], 0);
  EXPECT_EQ(editor->mapCont->Cells[2][2]->color(), editor->IDColor.at(1));

  // The right button erases whatever is selected; the larger brush paints a diamond.
  EditorMouse::right = true;
  // Held for a single frame over one painted cell: (3, 2) goes back to 0 although id 1 is still
  // selected.
  EditorMouse::position = ScreenOf(3, 2);
  RunFrames(1);
  EditorMouse::right = false;
  EXPECT_EQ(grid[2][3], 0);
  Press("UI Root/Palette/Radius_5");
  Press("UI Root/Palette/Clear");
  EXPECT_EQ(editor->mapCont->selectedID, 0);
  // All swatches are named Fill and a lookup by path gives the first, so the one for zone 3 is
  // picked by its label.
  for (eng::GameObject* b : eng::FindObject("UI Root/Palette")->children())
    if (b->name() == "Fill" && b->Find("Label")->GetComponent<eng::ui::Label>()->text() == "3")
      b->GetComponent<eng::ui::Button>()->onClick();
  Drag({{16, 16}});
  // The brush paints cells whose column and row distances add up to 5 at most: column 21 is 5 away
  // and painted, 22 is 6 away and not, and (19, 18) is 3 + 2 = 5 away.
  EXPECT_EQ(grid[16][16], 3);
  EXPECT_EQ(grid[16][21], 3);
  EXPECT_EQ(grid[16][22], 0);
  EXPECT_EQ(grid[18][19], 3);
  ExpectFrameMatchesGolden("world_map_editor", 720, 1280);

  Press("UI Root/Palette/Save");
  // Clearing the map between Save and Load shows that the cells come back from the file and were
  // not simply left standing.
  Press("UI Root/Palette/Reset");
  EXPECT_EQ(grid[16][16], 0);
  Press("UI Root/Palette/Load");
  EXPECT_EQ(grid[16][16], 3);
  EXPECT_EQ(grid[2][2], 1);
  const MapSave ms = MapHelper::Instance().LoadMap(TempDir() / "StartIsland.json");
  EXPECT_EQ(ms.modelName, "StartIsland");
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

TEST_F(MapEditorSceneTest, TheArrowKeysTakeTheCameraAllTheWayInAndOut) {
  eng::Camera* cam = eng::Camera::main();
  ASSERT_TRUE(cam && cam->GetComponent<EditorCameraControl>());
  const float start = cam->orthographicSize;
  struct Case {
    eng::Key key;
    float size;
  };
  // One frame with the key down must take the camera the whole way to its limit, and exactly
  // there, hence EXPECT_EQ on floats.
  for (const Case& c : {Case{eng::Key::LeftArrow, EditorCameraControl::kNearestSize},
                        Case{eng::Key::RightArrow, EditorCameraControl::kFarthestSize}}) {
    eng::Input::PushKey(c.key, true);
    RunFrames(1);
    EXPECT_EQ(cam->orthographicSize, c.size);
    // Released before the next case, or both arrows would be held at once.
    eng::Input::PushKey(c.key, false);
    RunFrames(1);
  }
  cam->orthographicSize = start;
  RunFrames(1);
  EXPECT_EQ(cam->orthographicSize, start) << "without a key the camera stays";
}

}  // namespace
}  // namespace sky::test
