#pragma once
// The quest-mark bubble: a picture over a unit (the daily sender's scroll, a map resource's wish, a
// feeder's hunger) that bobs now and then; a tap on it taps the unit below. Hidden with
// ShowHideMaterial(false), it stays hidden when the HUD comes back.
#include <cstdint>
#include <string>

#include "engine/math.h"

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
  // Its collider and picture on or off.
  void ShowHideMaterial(bool show) override;
  // Only while it can be tapped: a bubble hidden on purpose stays hidden.
  void SetVisible(bool isVisible) override;
  void Resize(float scale) override;
  void MouseDown() override {}
  // Picks the unit below and taps it as a tap on the unit would (never in the placement mode, nor
  // on a unit in a closed zone; a frozen unit shows the freezer's notice first).
  void MouseUp() override;
  // Hides the bubble; nothing calls it.
  void Initialization(std::int64_t startTime, std::int64_t finishTime);
  void OnFirstFrame() override;

  eng::Vec3 itemScale{1, 1, 1};
  eng::Handle<eng::GameObject> cam;
  eng::Handle<eng::GameObject> thisTransform;
};

}  // namespace sky
