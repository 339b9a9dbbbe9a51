/*
 * Lays a coloured zone grid over each island as a debugging view and tints clouds by the zone they
 * stand in. Initialize gives each island a container and a switcher; the switcher polls its flag
 * and builds the cells the first time the grid is shown. The markup object destroys itself a frame
 * after its start, and the switchers carry on with their own copy of the container and island
 * pair.
 */
#include "world/island_markup.h"

#include "core/serializable.h"
#include "engine/log.h"
#include "input/replace.h"
#include "save/user_controller.h"
#include "ui/sprite_renderer.h"
#include "world/island.h"
#include "world/map_editor_scene.h"

namespace sky {

// An id outside the colour table gives half-transparent black, so unknown zones still show up.
eng::Color IslandMarkup::ColorOf(int mapId) {
  if (mapId < 0 || mapId >= int(Colors::colors.size())) return {0, 0, 0, 0.5f};
  return Colors::HexToColor(Colors::colors[std::size_t(mapId)]);
}

void IslandMarkup::Initialize() {
  IDColor.clear();
  for (int i = 0; i < int(Colors::colors.size()); ++i) IDColor[i] = ColorOf(i);
  UserController* uc = UserController::instance();
  if (!uc) return;
  for (const auto& handle : uc->Islands) {
    Island* island = handle.get();
    if (!island) continue;
    auto* go = eng::GameObject::Create("Grid Container", island->gameObject());
    auto* cont = go->AddComponent<MapContainer>();
    cont->Initialize(IDColor);
    containers.push_back({cont, island});
    island->gameObject()->AddComponent<IslandGridSwitcher>()->Initialize(containers.back(), this);
  }
}

void IslandMarkup::CreateGrid(MapContainer* mapCont, Island* island) {
  if (!mapCont || !island) return;
  mapCont->CreateNewMap(island->cells, island->rows, &mapCont->map);
  mapCont->gameObject()->setLocalPosition({0, 0, 0});
  mapCont->gameObject()->setLocalScale({0.01f, 0.01f, 0.01f});
  // The loops stay within cells and rows, so Node cannot return null here.
  for (int r = 0; r < island->rows; ++r)
    for (int c = 0; c < island->cells; ++c) mapCont->map.SetMapBlock(c, r, island->Node(c, r)->zoneId);
}

void IslandMarkup::ShowGrid(MapContainer* mapCont, bool show) {
  if (!mapCont) return;
  // The cells are switched one by one, and the container itself stays active.
  for (eng::GameObject* cell : mapCont->gameObject()->children()) cell->SetActive(show);
}

void IslandMarkup::Start() { StartCoroutine(RemoveSelf(), "RemoveSelf"); }

eng::Routine IslandMarkup::RemoveSelf() {
  co_await eng::NextFrame();
  eng::Destroy(gameObject());
}

void IslandGridSwitcher::Initialize(const IslandMarkup::Grid& g, IslandMarkup* mark) {
  grid = g;
  islMark = mark;
  StartCoroutine(Watch(), "Watch");
}

eng::Routine IslandGridSwitcher::Watch() {
  for (;;) {
    // Comparing the flag with the state last applied means the cells are touched on a change, not
    // every frame.
    if (SwitchGrid != isShown) {
      isShown = SwitchGrid;
      Apply(isShown);
    }
    co_await eng::NextFrame();
  }
}

void IslandGridSwitcher::Apply(bool show) {
  // The grid is built once, from the zone ids at that moment; later switches just show or hide it.
  if (!isInit) {
    IslandMarkup::CreateGrid(grid.mapCont, grid.island.get());
    isInit = true;
  }
  IslandMarkup::ShowGrid(grid.mapCont, show);
}

void IslandGridSwitcher::VisitFields(eng::FieldVisitor& v) { v.Field("SwitchGrid", SwitchGrid); }

// Removes this component alone; the cloud's object stays.
void PaintCloud::Start() { eng::Destroy(this); }

void PaintCloud::setColor() {
  // A missing part or a cell outside the grid ends as a log line, and the sprite keeps the colour
  // it had.
  try {
    Replace* r = replace.get();
    Island* island = r ? r->unitIsland.get() : nullptr;
    if (!r || !island || !rend) throw std::runtime_error("no placement, island or sprite");
    const int x = int(r->positionInGrid.x), y = int(r->positionInGrid.y);
    if (!island->IsCorrectPosition(x, y)) throw std::out_of_range("the unit stands outside its island");
    eng::Color c = IslandMarkup::ColorOf(island->Node(x, y)->zoneId);
    // Full alpha replaces the 0.5 that ColorOf gives for an unknown id, so the cloud is drawn
    // opaque.
    c.a = 1;
    rend->color = c;
  } catch (const std::exception& e) {
    eng::log::error(std::string("PaintCloud: ") + e.what());
  }
}

eng::Routine PaintCloud::mark() {
  for (;;) {
    // Repainting every frame lets the colour follow the unit as it is moved from zone to zone.
    setColor();
    co_await eng::NextFrame();
  }
}

void RegisterMarkupComponents() {
  eng::ComponentTypes::Register<IslandMarkup>();
  eng::ComponentTypes::Register<IslandGridSwitcher>();
  eng::ComponentTypes::Register<PaintCloud>();
}

}  // namespace sky
