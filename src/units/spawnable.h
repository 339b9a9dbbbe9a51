#pragma once
// ISpawnable: a unit that spawners count. It registers at its first frame and unregisters when it
// goes; SpawnInit runs once right after a spawner placed it.
namespace sky {

class ISpawnable {
 public:
  virtual ~ISpawnable() = default;
  virtual void AddToSpawner() = 0;
  virtual void Remove() = 0;
  virtual int GetSid() = 0;
  virtual void SpawnInit() = 0;
};

}  // namespace sky
