#pragma once
// Floating texts of a sign and a count, over a unit in the world or over the HUD; each text object
// destroys itself when its animation is over.
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace sky {

class TextMesh;

class HUDText {
 public:
  static TextMesh* createTextMesh(int sortingOrder, eng::GameObject* parent);
  static eng::GameObject* CreateText(const std::string& text, int sortingOrder, eng::GameObject* parent);
  static eng::GameObject* CreateTextUnparent(const std::string& text, int sortingOrder, eng::Vec3 localOffset,
                                             eng::GameObject* parent, bool moveUp);
  static void SetTextParams(eng::GameObject* text, eng::Color color, float characterSize);
  static void AttachSprite(eng::GameObject* text, int spriteSid, eng::Vec3 spriteScale);
  static eng::GameObject* PutTextOnScreenFly(const std::string& text, eng::Vec3 viewportPos, float waitTime);
  static eng::GameObject* PutTextOnGUIFly(const std::string& text, eng::GameObject* parent, eng::Vec3 posOnRoot);
  // The caller starts the routine on a component of its own.
  static eng::Routine PutTextOnGUIFlyUp(std::string text, eng::Handle<eng::GameObject> parent, eng::Vec3 posOnRoot,
                                        float waitTime);
  static eng::Routine fly(eng::Handle<eng::GameObject> text, float waitTime);

  // The loss-label template of the top panel (TopPanel.rubiesLoss); the built-in template when unset.
  static eng::Handle<eng::GameObject>& lossLabelTemplate();
  static constexpr const char* kLossLabelTemplate = "Hud/RubiesLoss";
};

}  // namespace sky
