#pragma once
// WorkerController: picks a free worker for the player and shows it, and settles a worker's job on
// a map resource at both ends (released over the resource; its result collected). It keeps no
// state: the workers and the free list are the player state's.
#include <mutex>

namespace sky {

class FurryCollect;
class Resource;
class Unit;
class WorkerUnit;

class WorkerController {
 public:
  static WorkerController* Instance();

  // The first free ordinary worker (level 0), else the first free one; null when none is free.
  WorkerUnit* GetFreeFurry() const;
  // The camera goes to WORKER.
  void ShowFurry(WorkerUnit* worker) const;
  // GetFreeFurry, the camera going to the one found.
  WorkerUnit* ShowFreeFurry() const;
  // ShowFreeFurry, with an arrow over the one found for 3 s.
  WorkerUnit* ShowFreeFurryArrow() const;
  // FURRY's worker was released over RESOURCE: a one-job worker or a collector that is not a temp
  // collector gives the job to a free ordinary worker when there is one; the chosen one's job
  // window opens.
  void FurryOnResource(FurryCollect* furry, Resource* resource) const;
  // FURRY's result was collected: an ordinary worker is free again; a temp collector spends a use
  // a take and goes when none is left.
  void FurryFinished(FurryCollect* furry) const;

 private:
  static inline std::mutex lock_obj;
  static inline WorkerController* _instance = nullptr;
};

}  // namespace sky
