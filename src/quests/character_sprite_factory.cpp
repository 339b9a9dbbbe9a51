/*
 * Looks up the character code of a quest in a fixed table and shows that row's picture on a
 * widget. SetCharacterSprite stores the widget in a static pointer and SetCharackterSprite works
 * on whichever was stored last, so the widget must be set first; SizeToHeight needs no stored
 * state.
 */
#include "quests/character_sprite_factory.h"

#include <boost/json/value.hpp>

#include "core/app.h"
#include "engine/json.h"
#include "engine/object.h"
#include "engine/ui/sprite.h"

namespace sky {

// Not owned and not reset after use: the widget has to live until the last SetCharackterSprite
// call that relies on it.
eng::ui::Sprite* CharacterSpriteFactory::_characterSprite = nullptr;

const std::vector<CharacterSpriteFactory::Row>& CharacterSpriteFactory::Rows() {
  static const std::vector<Row> rows = {
      {"1", "druid", 81, {0.72f, 4.99f}},         {"2", "minion", 81, {4.16f, 4.99f}},
      {"3", "dragon", 120, {0.11f, 24.98f}},      {"4", "engineer", 85, {3.9f, 7.77f}},
      {"5", "ranger", 101, {-5.7f, 15.1f}},       {"6", "evil", 96, {-1.16f, 5.23f}},
      {"7", "KingIco", 78, {-1, 3.8f}},           {"8", "FrostWitchIco", 108, {2.3f, 18.46f}},
      {"9", "kitsuneIco", 93, {5, 10}},           {"10", "HeadPrince2", 87, {-2.4f, 7.5f}},
      {"11", "HeadPrincess2", 84, {-1.3f, 7.1f}}, {"12", "SantaClaus_ico", 84, {2.2f, -1.1f}},
  };
  return rows;
}

void CharacterSpriteFactory::SetCharacterSprite(const std::string& questId, eng::ui::Sprite* characterSprite) {
  // Stored before the lookup, so even a quest without a character makes this widget the current
  // one.
  _characterSprite = characterSprite;
  const boost::json::value* quests = App::GetJsonData("quests");
  const boost::json::value* character = quests ? eng::json::path(*quests, {questId, "character"}) : nullptr;
  if (!character || character->is_null()) return;
  const std::string code = eng::json::asString(*character);
  for (const Row& row : Rows())
    if (code == row.character) {
      SetCharackterSprite(row.sprite, row.height, {row.position.x, row.position.y, 0});
      return;
    }
}

void CharacterSpriteFactory::SetCharackterSprite(const std::string& spriteName, float spriteHeigth, eng::Vec3 position) {
  if (!_characterSprite) return;
  SizeToHeight(*_characterSprite, spriteName, spriteHeigth);
  _characterSprite->gameObject()->setLocalPosition(position);
}

void CharacterSpriteFactory::SizeToHeight(eng::ui::Sprite& sprite, const std::string& spriteName, float height) {
  sprite.setSpriteName(spriteName);
  sprite.MakePixelPerfect();
  const eng::Vec2 native = sprite.nativeSize();
  // A 60 x 120 picture at height 81 becomes 40.5 wide. Without a native height the widget's
  // present proportions are used, and the floor of 1 prevents a division by zero.
  const float width = native.y > 0 ? native.x * height / native.y : sprite.width() * height / std::max(1.0f, sprite.height());
  sprite.SetDimensions(width, height);
}

}  // namespace sky
