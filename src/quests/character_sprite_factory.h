#pragma once
// The heads of the quest strip: the character who gives a quest ("quests".<id>."character") as a
// sprite of the characters' atlas, at its own height and place on the strip item. Characters
// without a row (among them "13") leave the widget as it was.
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng::ui {
class Sprite;
}

namespace sky {

class CharacterSpriteFactory {
 public:
  struct Row {
    const char* character;
    const char* sprite;
    float height;
    eng::Vec2 position;
  };
  static const std::vector<Row>& Rows();

  // Sets the head of quest QUESTID on CHARACTERSPRITE (remembered for SetCharackterSprite).
  static void SetCharacterSprite(const std::string& questId, eng::ui::Sprite* characterSprite);
  // Applies one row to the remembered widget: the sprite at its own proportions, SPRITEHEIGTH high.
  static void SetCharackterSprite(const std::string& spriteName, float spriteHeigth, eng::Vec3 position);
  // The widget shows SPRITENAME at HEIGHT with the width its picture's proportions give.
  static void SizeToHeight(eng::ui::Sprite& sprite, const std::string& spriteName, float height);

 private:
  static eng::ui::Sprite* _characterSprite;
};

}  // namespace sky
