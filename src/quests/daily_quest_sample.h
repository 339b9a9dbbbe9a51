#pragma once
// Stand-in for the quest-mark bubble until the quests land; their issue completes this class. It
// shows a picture over the unit a quest points at, and a tap on it taps that unit.
#include <string>

#include "ui/cloud.h"

namespace sky {

class Unit;

class DailyQuestSample : public Cloud {
  SKY_COMPONENT(DailyQuestSample)
 public:
  // The quest mark over UNIT: the scene's quest-mark template, or, in a scene without one, a bare
  // mark of the same shape (its picture on a bubble, its particles the first child). Mirrored with
  // the unit, drawn on its layer above it, 0.5 over the top of its picture.
  static eng::GameObject* CreateOver(Unit* unit);
  // The mark of a timed visitor or event building: CreateOver showing the picture ICONVIEW, its
  // particles green.
  static constexpr eng::Color kEventParticles{0, 0.85f, 0.09f, 0.5f};
  static eng::GameObject* CreateEventMark(Unit* unit, const std::string& iconView);
  // The picture by its full name among the item pictures.
  void SetSprite(const std::string& spriteView);
  // Picks the unit below and taps it.
  void MouseUp() override;
};

}  // namespace sky
