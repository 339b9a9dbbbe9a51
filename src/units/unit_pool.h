#pragma once
// The registry of the units the islands place from saved records, by placement id, with the load
// count that tells the scene when every announced unit stands. Units bought, spawned or created
// otherwise during the scene are not registered; destroyed units remove themselves.
#include <map>

#include "engine/event.h"

namespace sky {

class Unit;

class UnitPool {
 public:
  using unitPoolDelegate = eng::Event<>;

  static UnitPool* Instance();

  // Raised when the registered units reach the count the islands announced, and again at every
  // later registration while they stay there; subscribers that want it once remove themselves.
  static unitPoolDelegate& OnAllUnitsLoad();

  const std::map<int, Unit*>& Units() const { return units_; }
  int allUnitsCount = 0;
  int loadedUnitsCount = 0;

  // An island announces how many records it is going to place.
  void RegistrateLoadUnits(int unitsCount);
  // Registers UNIT under ID. A second unit with a registered id is not stored and lowers the
  // announced count, so the load can still complete. Then checks the load.
  void AddUnit(int id, Unit* unit);
  // An announced unit that the island could not place: the load stops waiting for it (and may
  // complete with it, as with a duplicate).
  void SkipLoadUnit();
  // A new scene counts its units from 0; the table empties itself as units are destroyed.
  void RefreshUnitsCount();
  Unit* GetUnit(int id) const;
  Unit* GetUnitByReplaceID(int rep_id) const { return GetUnit(rep_id); }
  void Remove(int id);
  // Removes ID only while UNIT is the one registered under it (a duplicate's tear-down keeps the
  // original's entry).
  void Remove(int id, const Unit* unit);

 private:
  void CheckLoad();
  std::map<int, Unit*> units_;
};

}  // namespace sky
