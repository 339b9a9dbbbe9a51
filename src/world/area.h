#pragma once
// The footprint record the configuration readers pass around, its dictionary for data assets, and a
// grid cell component that remembers a wall flag and an object. Nothing in the game fills the
// dictionary or reads the component; they keep the shapes the data assets may carry.
#include <map>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/templates.h"

namespace sky {

struct Area {
  int x = 1;  // width, cells along the grid's x
  int y = 1;  // height, cells along the grid's y

  Area() = default;
  Area(int width, int height) : x(width), y(height) {}
  // Both components truncated toward zero.
  static Area ToArea(eng::Vec2 v) { return {int(v.x), int(v.y)}; }
  static eng::Vec2 AreaToVector2(Area a) { return {float(a.x), float(a.y)}; }
  bool operator==(const Area&) const = default;
};

// Item id to footprint, as a data asset stores it.
using AreaDataCollection = std::map<int, Area>;

class Grid : public eng::Component {
  SKY_COMPONENT(Grid)
 public:
  bool IsWall() const { return isWall_; }
  void setIsWall(bool wall) { isWall_ = wall; }
  eng::GameObject* Obj() const { return obj_.get(); }
  void setObj(eng::GameObject* obj) { obj_ = obj; }

 private:
  bool isWall_ = false;
  eng::Handle<eng::GameObject> obj_;
};

}  // namespace sky
