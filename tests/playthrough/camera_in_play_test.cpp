// The camera's pan over the home island, through the pointer stream: a player pans as far as the
// island lets them, and what stands at each of its edges (the north corner's decorations, the port,
// the far meadow) comes out from under the HUD's bars and strips, where a finger reaches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/json.hpp>

#include "engine/json.h"
#include "engine/resources.h"
#include "engine/store.h"
#include "input/replace.h"
#include "playthrough_fixture.h"
#include "units/unit.h"
#include "world/island.h"

namespace sky::test {
namespace {

namespace json = boost::json;

class CameraInPlay : public PlaythroughTest {};

TEST_F(CameraInPlay, WhatStandsAtEachEdgeOfTheGrownIslandComesOutFromUnderTheHud) {
  // A new player's home after the tutorial, the grown island with all of its zones open, and a
  // decoration on the farthest cell of each of its corners.
  struct Corner {
    const char* side;
    int id;
    eng::Vec2 cell;
  };
  const Corner corners[] = {{"north", 3001, {2, 2}}, {"south", 3002, {35, 44}}, {"east", 3003, {34, 3}}, {"west", 3004, {1, 44}}};
  ASSERT_TRUE(StartGame([&] {
    json::value world = eng::json::parse(eng::Resources::LoadText("DefaultSaveData/TutorialWorldSave").value_or("")).value_or(nullptr);
    ASSERT_TRUE(eng::json::path(world, {"81", "units"}));
    json::object& units = world.at("81").at("units").as_object();
    for (const Corner& c : corners)
      units[std::to_string(c.id)] = json::object{
          {"sid", "500"}, {"id", c.id}, {"x", int(c.cell.x)}, {"z", int(c.cell.y)}, {"rotation", 1}, {"level", 1}, {"upgrade", 0},
          {"crafted", 0}, {"formulaId", json::array{}}, {"capacity", 0}, {"islandName", "StartIsland"}};
    eng::Prefs::SetString("UserCurrendWorld", eng::json::serialize(world));
  }));
  ASSERT_EQ(Home()->mapName, "StartIslandTutorial");
  for (const Corner& c : corners) {
    SCOPED_TRACE(c.side);
    Unit* edge = nullptr;
    for (Unit* u : All<Unit>())
      if (const Replace* r = u->replace(); r && r->id == c.id) edge = u;
    ASSERT_TRUE(edge);
    BringIntoView(edge);
    const eng::Vec2 at = ScreenOfUnit(edge);
    EXPECT_TRUE(at.x > 0 && at.x < 720 && at.y > 0 && at.y < 1280) << edge->sid << " at " << at.x << "," << at.y;
    EXPECT_FALSE(UnderHud(at)) << edge->sid << " at cell " << edge->replace()->positionInGrid.x << ","
                               << edge->replace()->positionInGrid.y << " stays under the HUD at " << at.x << "," << at.y;
    Shot(std::string("edge_") + c.side);
  }
}

}  // namespace
}  // namespace sky::test
