#pragma once
// ThreadSave: an older, smaller form of the periodic save that nothing starts. Placed in a scene, it
// writes "User" and "UserCurrendWorld" every 30 seconds, building the JSON texts on a worker thread.
//
// The worker never reads the player's state: the main thread copies what the texts need into a
// snapshot when it queues a preparation, the worker only turns the snapshot into text, and the
// prepared texts pass back under a lock. A save is skipped while the tutorial runs or while
// UserController::DontSave is set.
#include <boost/json/fwd.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace sky {

class ThreadSave : public eng::Component {
  SKY_COMPONENT(ThreadSave)

 public:
  static constexpr float kWaitTime = 30;
  // Frames between two tries after a failed preparation.
  static constexpr int kRetryFrames = 30;

  std::string loadedLevelName;
  float waitTime = kWaitTime;

  // What a preparation works from: copies taken on the main thread.
  struct Snapshot;

  ThreadSave();
  ~ThreadSave() override;

  // Takes the snapshot and queues the preparation on a worker; false when nothing was queued
  // (the tutorial runs, DontSave is set, or a preparation is still running).
  bool serializeAsync();
  // Turns a snapshot into the two texts (the worker's part; callable directly).
  static void SerializeData(const Snapshot& snapshot, std::string& userData, std::optional<std::string>& currWorldData);
  // The snapshot of the current state; none while the tutorial runs (after which the routine queues
  // nothing more in this scene) or while DontSave is set.
  std::unique_ptr<Snapshot> TakeSnapshot() const;
  eng::Routine listenDataReady();
  // Writes the prepared texts when there are any; true when it wrote.
  bool WritePrepared();

  bool isDataReady() const;
  // Joins a running preparation (tests, destruction).
  void WaitForWorker();

  void VisitFields(eng::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
  mutable bool tutorialSeen_ = false;
};

}  // namespace sky
