#pragma once
// Barter: a trading partner that a spawner puts on the island for a limited time. It carries a quest
// mark, goes (cells freed, record removed) once the server time leaves its ["tStart", "tEnd"], and a
// tap opens its window of swaps ("storage".<sid>."orders": each takes one item and gives another).
#include <boost/json/fwd.hpp>

#include "units/spawnable.h"
#include "units/unit.h"

namespace sky {

class Barter : public Unit, public ISpawnable {
  SKY_COMPONENT(Barter)
 public:
  static constexpr float kTickSeconds = 0.1f;
  // The quest mark's particles.
  static constexpr eng::Color kMarkParticles{0, 0.85f, 0.09f, 0.5f};

  const boost::json::value* data = nullptr;  // "storage".<sid>
  eng::Handle<eng::GameObject> material;     // the quest mark
  int startEventTime = 0;
  int endEventTime = 0;

  // Whether the server time lies in [startEventTime, endEventTime].
  bool IsActive() const;

  // ---- Unit ----
  void Clicked() override;
  void OpenWindow() override;

  // ---- ISpawnable ----
  void AddToSpawner() override;
  void Remove() override;
  int GetSid() override;
  void SpawnInit() override {}
  std::string GetSid() const override { return sid; }

  void Start() override;
  void OnDestroy() override;

 private:
  void CreateQuestMark();
  eng::Routine Tick();
  bool started_ = false;
  bool inSpawner_ = false;
};

}  // namespace sky
