#pragma once
// The fortress's building order on an island that has one: walls, gates, towers and igloos rise
// together and never above the castle, and the castle takes its next level only once all of them
// stand above it. A tap on a house that may not rise yet leads the player to the one that must come
// first. One tap on a ready house also collects every other ready house.
#include <vector>

#include "engine/object.h"
#include "engine/templates.h"
#include "workers/tribute.h"

namespace sky {

class TributeManager : public eng::Component {
  SKY_COMPONENT(TributeManager)
 public:
  using List = std::vector<eng::Handle<Tribute>>;
  // Held by handle: a house removed after the lists were made is passed over.
  List allCastles, allWalls, allGates, allTowers, allIgloos;
  List allTributes;
  bool listed = false;  // the lists are made (once all units are restored)

  // The scene's manager; none when the scene has no fortress.
  static TributeManager* instance();

  void TryCollectAllTributes();
  // Whether TRIBUTE may take its next level now; when not, the player is led to the house that
  // must rise first.
  bool CanBuild(Tribute* tribute);
  bool CanBuildCastle();
  bool CanBuildTribute(Tribute* toBuild);
  void GoToNeedTribute(Tribute* toFly);
  void FindAllTributes();
  void SortAllTributesByType();
  // The castle (the first live one), or null.
  Tribute* Castle() const;

  void Start() override;
  void OnDestroy() override;

 private:
  eng::EventToken loadToken_ = 0;
};

}  // namespace sky
