/*
 * Builds and runs the map editor. A click travels from MapContainer::Update through CellAt to the
 * cell's event, then to the brush, which writes into the Map; the Map's own event comes back to
 * the container and recolours the cell. Colours therefore follow the data, and code that changes
 * the grid should go through SetMapBlock. Palette buttons find the editor by the object name
 * "Map", register their colours with it and later act according to their own object names. The
 * file path must be set before MapEditor::Start copies it.
 */
#include "world/map_editor_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/input/pointer.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"
#include "ui/sprite_renderer.h"
#include "ui/window.h"
#include "world/grid_cell.h"
#include "world/island.h"
#include "world/island_ground.h"

namespace sky {

// Shared by the container, which reads the right button and position, and the camera control,
// which reads the middle button, position and wheel.
bool EditorMouse::right = false;
bool EditorMouse::middle = false;
float EditorMouse::wheel = 0;
eng::Vec2 EditorMouse::position;

namespace {

// Cells are laid out in the container's units: 22 across and 12 down per step, a diamond of 44 x 24.
constexpr float kStepX = 22, kStepY = 12;
// So that a cell lies over the island's own cell (half a cell across and down per step).
constexpr float kContainerScaleX = grid::kCellWidth / 2 / kStepX, kContainerScaleY = grid::kCellHeight / 2 / kStepY;
// Serves both as the colour of id 0 and as the fallback for ids without a palette entry.
const eng::Color kNoColor{0, 0, 0, 0.5f};

// A function static, so it exists by the first use, whichever caller comes first. The default is
// relative and resolves against the working directory.
std::filesystem::path& editorFile() {
  static std::filesystem::path p = "IslandMap.json";
  return p;
}

}  // namespace

// MapEditor::Start takes a copy, so a later call does not redirect an editor that is already
// running.
void SetMapEditorFile(std::filesystem::path path) { editorFile() = std::move(path); }

// ---- Cells ----

void CellEdit::Initialize(int col, int row) {
  Col = col;
  Row = row;
  // Looked up once, so the SpriteRenderer has to be on the object before this call, as
  // CreateNewMap arranges.
  sprite = GetComponent<SpriteRenderer>();
}

eng::Color CellEdit::color() const { return sprite ? sprite->color : kNoColor; }
void CellEdit::setColor(eng::Color c) {
  if (sprite) sprite->color = c;
}

// ---- Container ----

void MapContainer::Initialize(const std::map<int, eng::Color>& colors) {
  idColor = colors;
  map = Map();
  // Subscribed after the map is replaced, because the handler list lives inside the Map. The
  // handler captures this container, so the map must not outlive it.
  map.MapBlockSetEvent.Add([this](const SetMapBlockEventArgs& e) { mapIdSetHandler(e); });
  selectedBrush = std::make_unique<RadiusBrush>(1);
}

// The order matters: copy the old values, size the map, build the cells, and only then write the
// values back. SetMapBlock raises an event whose handler looks the cell up in Cells, so writing
// earlier would find no cell to colour.
void MapContainer::CreateNewMap(int width, int height, const Map* mapOld) {
  for (eng::GameObject* child : gameObject()->children()) eng::DestroyImmediate(child);
  Cells.clear();
  // The editor hands its own map, refilled below: copy it first so the old values survive.
  const Map old = mapOld ? Map{mapOld->mapDefaultID, mapOld->Grid, mapOld->MapWidth, mapOld->MapHeight, {}, {}} : Map();
  // Fills the grid with the default id; cells that the old map does not cover keep it.
  map.CreateMap(width, height);
  Cells.assign(std::size_t(std::max(height, 0)), std::vector<CellEdit*>(std::size_t(std::max(width, 0)), nullptr));
  for (int c = 0; c < width; ++c)
    for (int r = 0; r < height; ++r) {
      auto* go = eng::GameObject::Create("Cell_" + std::to_string(c) + "_" + std::to_string(r), gameObject());
      // Columns run down to the right and rows down to the left: cell (1, 0) sits at (22, -12) and
      // cell (0, 1) at (-22, -12). CellAt inverts this formula, so the two must change together.
      go->setLocalPosition({(c - r) * kStepX, -(c + r) * kStepY, 0});
      auto* sprite = go->AddComponent<SpriteRenderer>();
      sprite->sprite = std::string(kIslandArtAtlas) + "/GroundTile";
      sprite->bounds = {-kStepX, -kStepY, 2 * kStepX, 2 * kStepY};
      sprite->sortingLayerName = "ObjectsTop";
      // CreateMap raised no event, so a new cell gets its starting colour here.
      sprite->color = idColor.count(0) ? idColor.at(0) : kNoColor;
      auto* cell = go->AddComponent<CellEdit>();
      cell->Initialize(c, r);
      cell->CellClickedEvent.Add([this](const CellClickEventArgs& e) { cellClicked(e); });
      Cells[r][c] = cell;
    }
  // Only the overlap is copied: going from 34 x 34 to 20 x 40 keeps columns 0 to 19 and rows 0 to
  // 33. Each write recolours its cell through the event.
  if (mapOld)
    for (int r = 0; r < std::min(height, old.MapHeight); ++r)
      for (int c = 0; c < std::min(width, old.MapWidth); ++c) map.SetMapBlock(c, r, old.Grid[r][c]);
}

void MapContainer::mapIdSetHandler(const SetMapBlockEventArgs& e) {
  try {
    // The checked at() turns a mismatch between Map and Cells into a logged error instead of a
    // read out of bounds.
    CellEdit* cell = Cells.at(e.Row).at(e.Col);
    if (!cell) return;
    auto it = idColor.find(e.ID);
    // An unknown id is only drawn in the fallback colour; the grid keeps the id itself, and saving
    // writes it.
    cell->setColor(it == idColor.end() ? kNoColor : it->second);
  } catch (const std::exception& ex) {
    eng::log::error(std::string("MapContainer.mapIdSetHandler: ") + ex.what());
  }
}

void MapContainer::cellClicked(const CellClickEventArgs& e) {
  if (!selectedBrush) return;
  // Erasing is painting id 0 with the same brush, so the right button covers the same radius as
  // the left.
  selectedBrush->putMarker(map, e.Col, e.Row, e.button == 0 ? selectedID : 0);
}

// Undoes the container's position and scale and then the diamond layout, so it needs no colliders.
// It ignores rotation.
CellEdit* MapContainer::CellAt(eng::Vec2 screen) const {
  const eng::Camera* cam = eng::Camera::main();
  if (!cam || Cells.empty()) return nullptr;
  const eng::Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  const eng::Vec3 origin = gameObject()->position();
  const eng::Vec3 scale = gameObject()->lossyScale();
  if (scale.x == 0 || scale.y == 0) return nullptr;
  const float lx = (world.x - origin.x) / scale.x / kStepX;   // c - r
  const float ly = -(world.y - origin.y) / scale.y / kStepY;  // c + r
  // The sum and the difference of the two equations give c and r. Cell (3, 1) lies at local (44,
  // -48), so lx = 2 and ly = 4, hence c = (2 + 4) / 2 = 3 and r = (4 - 2) / 2 = 1. Rounding to the
  // nearest integer picks the diamond whose centre region holds the point.
  const int c = int(std::lround((lx + ly) / 2)), r = int(std::lround((ly - lx) / 2));
  if (r < 0 || c < 0 || r >= int(Cells.size()) || c >= int(Cells[r].size())) return nullptr;
  return Cells[r][c];
}

void MapContainer::Update() {
  const eng::Pointer* p = eng::Input::pointer(0);
  const bool left = p && p->down;
  // Runs every frame, so dragging with a button held keeps painting. When both buttons are down,
  // the left one wins.
  if (!left && !EditorMouse::right) return;
  const eng::Vec2 at = left ? p->position : EditorMouse::position;
  if (CellEdit* cell = CellAt(at)) cell->CellClickedEvent.Invoke(CellClickEventArgs{left ? 0 : 1, cell->Col, cell->Row});
}

// ---- Editor ----

void MapEditor::Awake() {
  // Id 0 is registered here, so a palette button labelled 0 would be refused as a duplicate.
  IDColor = {{0, kNoColor}};
  mapCont = gameObject()->AddComponent<MapContainer>();
  mapCont->selectedID = 0;
  mapCont->Initialize(IDColor);
  // The cells keep their whole-number layout of 22 by 12; this scale alone fits them to the
  // island's grid.
  gameObject()->setLocalScale({kContainerScaleX, kContainerScaleY, 1});
}

void MapEditor::Start() {
  mapCont->idColor = IDColor;  // the palette buttons filled it at their first frame
  mapPath = editorFile();
  std::error_code ec;
  // A missing file is a normal start and is not logged. A file that fails to load also ends in the
  // blank map below.
  if (std::filesystem::exists(mapPath, ec) && LoadFile()) return;
  mapCont->CreateNewMap(MapWidth, MapHeight, &mapCont->map);
}

// Writes cell by cell because the container listens only to MapBlockSetEvent; ClearMapWith raises
// a different event and would leave the colours as they were.
void MapEditor::ResetMap() {
  for (int r = 0; r < mapCont->map.MapHeight; ++r)
    for (int c = 0; c < mapCont->map.MapWidth; ++c) mapCont->map.SetMapBlock(c, r, 0);
}

// Expects mapArray in rows, as MapHelper::LoadMap returns it. The size fields change too, since a
// loaded map may differ from the default 34 x 34.
void MapEditor::LoadMap(const MapSave& ms) {
  MapWidth = ms.mapWidth;
  MapHeight = ms.mapHeight;
  mapCont->CreateNewMap(MapWidth, MapHeight, &mapCont->map);
  for (int r = 0; r < MapHeight; ++r)
    for (int c = 0; c < MapWidth; ++c) mapCont->map.SetMapBlock(c, r, ms.mapArray[std::size_t(r) * MapWidth + c]);
  if (MapObject) {
    MapObject->setPosition(ms.objPosition);
    MapObject->setLocalScale(ms.objScale);
    MapObject->setLocalEulerAngles(ms.objRotation);
  }
}

bool MapEditor::SaveMap(const std::filesystem::path& path) {
  const Map& m = mapCont->map;
  // The sizes come from the Map, not from the editor's own fields, so they match the grid being
  // written. Without a model, an empty name and a neutral placement are saved.
  return MapHelper::Instance().SaveMap(path, m.Grid, m.MapWidth, m.MapHeight, MapObject ? MapObject->name() : "",
                                       MapObject ? MapObject->position() : eng::Vec3{},
                                       MapObject ? MapObject->localScale() : eng::Vec3{1, 1, 1},
                                       MapObject ? MapObject->localEulerAngles() : eng::Vec3{});
}

bool MapEditor::LoadFile() {
  try {
    // The file is read and checked in full before the editor's LoadMap runs, so an unreadable or
    // malformed file leaves the current grid as it was.
    LoadMap(MapHelper::Instance().LoadMap(mapPath));
    return true;
  } catch (const std::exception& e) {
    eng::log::error("MapEditor: cannot load " + mapPath.string() + ": " + e.what());
    return false;
  }
}

// ---- Palette ----

void ChooseAction::Start() {
  eng::Scene* scene = gameObject()->scene();
  eng::GameObject* mapGo = scene ? scene->Find("Map", true) : nullptr;
  editor = mapGo ? mapGo->GetComponent<MapEditor>() : nullptr;
  // Command buttons need only the editor; the rest of the method reads an id and a colour for
  // palette buttons.
  if (notColors || !editor) return;
  try {
    auto* label = gameObject()->GetComponentInChildren<eng::ui::Label>(true);
    auto parsed = label ? eng::json::parseInt64(label->text()) : std::nullopt;
    if (!parsed) throw std::invalid_argument("the label is no integer");
    // Set before the duplicate check, so a second button with the same number still selects that
    // id, but the first button's colour stays.
    id = int(*parsed);
    eng::ui::Sprite* swatch = nullptr;
    // The button's own background is a Sprite too, hence the test on the object. If several
    // children have one, the last is used.
    for (auto* s : gameObject()->GetComponentsInChildren<eng::ui::Sprite>(true))
      if (s->gameObject() != gameObject()) swatch = s;
    if (editor->IDColor.count(id)) throw std::invalid_argument("the id " + std::to_string(id) + " is already there");
    editor->IDColor[id] = swatch ? swatch->color() : eng::Color::white();
    // Passed on at once, so it does not matter whether MapEditor::Start, which copies the whole
    // table, has already run.
    if (editor->mapCont) editor->mapCont->idColor = editor->IDColor;
  } catch (const std::exception& e) {
    eng::log::error(std::string("ChooseAction.Start: ") + e.what());
  }
}

void ChooseAction::OnClick() {
  if (!editor || !editor->mapCont) return;
  const std::string& name = gameObject()->name();
  auto setRadius = [&](int radius) {
    // A selected brush of another kind has no radius and is left alone.
    if (auto* brush = dynamic_cast<RadiusBrush*>(editor->mapCont->selectedBrush.get())) brush->Radius = radius;
  };
  if (name == "Clear") {
    // Only makes the left button paint id 0; wiping the whole grid is the Reset command. Names
    // matching no branch do nothing.
    editor->mapCont->selectedID = 0;
  } else if (name == "Fill") {
    editor->mapCont->selectedID = id;
    eng::log::info("Selected id = " + std::to_string(id));
  } else if (name == "Radius_1") {
    setRadius(1);
  } else if (name == "Radius_5") {
    setRadius(5);
  } else if (name == "Reset") {
    editor->ResetMap();
  } else if (name == "Save") {
    if (editor->SaveMap(editor->mapPath)) eng::log::info("MapEditor: saved " + editor->mapPath.string());
  } else if (name == "Load") {
    editor->LoadFile();
  }
}

// ---- Camera ----

void EditorCameraControl::Update() {
  eng::Camera* cam = GetComponent<eng::Camera>();
  if (!cam) return;
  const eng::Vec2 pointer = EditorMouse::position;
  // Remembers where the drag began. The block below then runs in the same frame with a zero
  // offset, so the camera does not jump.
  if (EditorMouse::middle && !isDown) {
    tempPosition = pointer;
    tempCameraPosition = gameObject()->position();
    isDown = true;
  }
  if (EditorMouse::middle && isDown) {
    // The map follows the pointer (screen y grows downwards).
    const float upp = cam->unitsPerPixel();
    // Measured from the start of the drag rather than from the last frame, so rounding does not
    // build up. A pointer 100 pixels to the right puts the camera 100 * upp to the left of its
    // start.
    gameObject()->setPosition({tempCameraPosition.x - (pointer.x - tempPosition.x) * upp,
                               tempCameraPosition.y + (pointer.y - tempPosition.y) * upp, tempCameraPosition.z});
  }
  if (!EditorMouse::middle) isDown = false;
  // The zoom is proportional: one notch forward at speed 0.1 takes size 7.5 to 7.5 * 0.9 = 6.75.
  // The clamp also catches a factor that large wheel values make zero or negative.
  if (EditorMouse::wheel != 0) {
    // An orthographic camera zooms by its size where a perspective one would move along z.
    cam->orthographicSize =
        std::clamp(cam->orthographicSize * (1 - EditorMouse::wheel * MouseWheelSpeed), kNearestSize, kFarthestSize);
    // Consumed here, so that one turn of the wheel does not zoom again on the next frame.
    EditorMouse::wheel = 0;
  }
  // The arrow keys jump the whole way in (left) or out (right); a far move along the view does that
  // for a perspective camera, the size's limits for this orthographic one.
  if (eng::Input::GetKey(eng::Key::LeftArrow))
    cam->orthographicSize = kNearestSize;
  else if (eng::Input::GetKey(eng::Key::RightArrow))
    cam->orthographicSize = kFarthestSize;
}

// ---- The scene ----

namespace {

// The number becomes the button's label, which ChooseAction::Start parses back into the id, so the
// numbers have to be unique. Id 0 is absent because MapEditor::Awake adds it.
const std::pair<int, eng::Color> kPalette[] = {
    {1, {0.35f, 0.75f, 0.30f, 0.8f}}, {2, {0.95f, 0.80f, 0.25f, 0.8f}}, {3, {0.30f, 0.55f, 0.95f, 0.8f}},
    {4, {0.90f, 0.35f, 0.35f, 0.8f}}, {5, {0.70f, 0.40f, 0.90f, 0.8f}}, {6, {0.30f, 0.85f, 0.85f, 0.8f}},
};

// The swatch pointer decides the kind of button: with one it is a palette entry, without one a
// command. The name must be one that ChooseAction::OnClick knows. Depths 1, 2 and 3 stack
// background, swatch and label.
eng::GameObject* makeButton(eng::GameObject* parent, const std::string& name, const std::string& text, eng::Vec3 at,
                            float width, const eng::Color* swatch) {
  auto* go = eng::GameObject::Create(name, parent);
  go->setLocalPosition(at);
  auto* back = go->AddComponent<eng::ui::Sprite>();
  back->setAtlas(kWindowAtlas);
  back->setSpriteName("GreyBttnSliced");
  back->setType(eng::ui::SpriteType::Sliced);
  back->setWidth(width);
  back->setHeight(56);
  back->setDepth(1);
  back->SetColliderEnabled(true);
  if (swatch) {
    auto* sgo = eng::GameObject::Create("Swatch", go);
    auto* s = sgo->AddComponent<eng::ui::Sprite>();
    s->setAtlas(kWindowAtlas);
    s->setSpriteName("WindowBg");
    s->setType(eng::ui::SpriteType::Sliced);
    s->setWidth(width - 14);
    s->setHeight(42);
    s->setDepth(2);
    s->setColor(*swatch);
  }
  auto* lgo = eng::GameObject::Create("Label", go);
  auto* label = lgo->AddComponent<eng::ui::Label>();
  label->setWidth(width);
  label->setHeight(40);
  label->setFontSize(22);
  label->setAlignment(eng::ui::Alignment::Center);
  label->setColor({0.15f, 0.1f, 0.05f, 1});
  label->setDepth(3);
  label->setText(text);
  auto* action = go->AddComponent<ChooseAction>();
  // Has to be set before the component's Start, which would otherwise try to parse a command's
  // caption as an id.
  action->notColors = swatch == nullptr;
  // Captures a handle instead of the raw pointer, so a click after the action is destroyed is
  // ignored.
  go->AddComponent<eng::ui::Button>()->onClick.Add([h = eng::Handle<ChooseAction>(action)] {
    if (h) h->OnClick();
  });
  return go;
}

}  // namespace

void BuildMapEditorScene() {
  EnsureWindowArt();
  EnsureIslandArt();
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->setTag("MainCamera");
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->backgroundColor = {0.2f, 0.24f, 0.3f, 1};
  cam->orthographicSize = 7.5f;
  camGo->AddComponent<EditorCameraControl>();

  // The model: the island as the game draws it, so the cells are painted over its ground.
  auto* model = eng::GameObject::Create("StartIsland");
  model->AddComponent<Island>();
  model->AddComponent<IslandGround>();

  // ChooseAction::Start searches for exactly this name.
  auto* mapGo = eng::GameObject::Create("Map");
  auto* editor = mapGo->AddComponent<MapEditor>();
  editor->MapObject = model;
  mapGo->setLocalPosition({0, -kStepY * kContainerScaleY, 0});  // cell centres over the island's cells
  // Aims at the middle of the default grid: c + r runs from 0 to 66, so its centre is 33 steps
  // down, and the container's shift adds one more, giving MapHeight = 34 steps. This holds for
  // square maps, and a file loaded later does not move the camera.
  camGo->setPosition({0, -editor->MapHeight * kStepY * kContainerScaleY, -10});

  auto* root = eng::ui::Root::Create();
  auto* bar = eng::GameObject::Create("Palette", root->gameObject());
  bar->setLocalPosition({0, -560, 0});
  makeButton(bar, "Clear", "Clear", {-300, 70, 0}, 100, nullptr);
  float x = -190;
  for (const auto& [id, color] : kPalette) {
    // Every palette button is named "Fill"; the label tells them apart. Six buttons 74 apart run
    // from x = -190 to x = 180.
    makeButton(bar, "Fill", std::to_string(id), {x, 70, 0}, 64, &color);
    x += 74;
  }
  makeButton(bar, "Radius_1", "R1", {-300, 0, 0}, 100, nullptr);
  makeButton(bar, "Radius_5", "R5", {-190, 0, 0}, 100, nullptr);
  makeButton(bar, "Reset", "Reset", {-70, 0, 0}, 120, nullptr);
  makeButton(bar, "Save", "Save", {70, 0, 0}, 120, nullptr);
  makeButton(bar, "Load", "Load", {210, 0, 0}, 120, nullptr);
}

void RegisterMapEditorComponents() {
  eng::ComponentTypes::Register<CellEdit>();
  eng::ComponentTypes::Register<MapContainer>();
  eng::ComponentTypes::Register<MapEditor>();
  eng::ComponentTypes::Register<ChooseAction>();
  eng::ComponentTypes::Register<EditorCameraControl>();
}

}  // namespace sky
