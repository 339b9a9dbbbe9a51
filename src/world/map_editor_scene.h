#pragma once
// The island map editor's scene: a grid of coloured diamonds over the island's model, painted with
// the mouse from the palette (left paints the selected id, right erases), a brush radius, and the
// commands that clear, save and load the map file. The window executable starts it with a flag.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"
#include "world/map_editor.h"

namespace sky {

class SpriteRenderer;

// The mouse as the editor reads it: the window feeds the right and middle buttons, which the
// game's pointer input does not carry; the left button and the position come from the pointer.
struct EditorMouse {
  static bool right;
  static bool middle;
  static float wheel;  // notches this frame, forward positive
  static eng::Vec2 position;  // the mouse in frame pixels, buttons up or down
};

struct CellClickEventArgs {
  int button = 0;  // 0 left, 1 right
  int Col = 0;
  int Row = 0;
};

class CellEdit : public eng::Component {
  SKY_COMPONENT(CellEdit)
 public:
  int Row = 0;
  int Col = 0;
  SpriteRenderer* sprite = nullptr;
  eng::Event<const CellClickEventArgs&> CellClickedEvent;

  void Initialize(int col, int row);
  eng::Color color() const;
  void setColor(eng::Color c);
};

class MapContainer : public eng::Component {
  SKY_COMPONENT(MapContainer)
 public:
  Map map;
  std::vector<std::vector<CellEdit*>> Cells;  // [row][column]
  int selectedID = 0;
  std::unique_ptr<Brush> selectedBrush;
  std::map<int, eng::Color> idColor;

  void Initialize(const std::map<int, eng::Color>& colors);
  // A fresh grid of WIDTH x HEIGHT cells; MAPOLD's values where both sizes hold the cell.
  void CreateNewMap(int width, int height, const Map* mapOld);
  // The cell under a screen point, or none.
  CellEdit* CellAt(eng::Vec2 screen) const;
  void Update() override;

 private:
  void mapIdSetHandler(const SetMapBlockEventArgs& e);
  void cellClicked(const CellClickEventArgs& e);
};

class MapEditor : public eng::Component {
  SKY_COMPONENT(MapEditor)
 public:
  int MapWidth = 34;
  int MapHeight = 34;
  std::map<int, eng::Color> IDColor;
  eng::GameObject* MapObject = nullptr;  // the island model under the grid
  MapContainer* mapCont = nullptr;
  std::filesystem::path mapPath;  // where Save and Load go

  void Awake() override;
  void Start() override;
  void ResetMap();
  void LoadMap(const MapSave& ms);
  bool SaveMap(const std::filesystem::path& path);
  // Loads mapPath; false (logged) when it cannot be read.
  bool LoadFile();
};

// A palette or command button: its object's name says what it does.
class ChooseAction : public eng::Component {
  SKY_COMPONENT(ChooseAction)
 public:
  MapEditor* editor = nullptr;
  bool notColors = false;
  int id = 0;

  void Start() override;
  void OnClick();
};

class EditorCameraControl : public eng::Component {
  SKY_COMPONENT(EditorCameraControl)
 public:
  static constexpr float kNearestSize = 1, kFarthestSize = 60;  // the zoom's limits
  float MouseWheelSpeed = 0.1f;
  bool isDown = false;
  eng::Vec2 tempPosition;
  eng::Vec3 tempCameraPosition;

  bool GetIsDown() const { return isDown; }
  void Update() override;
};

inline constexpr const char* kMapEditorScene = "MapEditor";
// The path the editor saves to and loads from; set before the scene starts.
void SetMapEditorFile(std::filesystem::path path);
void BuildMapEditorScene();
void RegisterMapEditorComponents();

}  // namespace sky
