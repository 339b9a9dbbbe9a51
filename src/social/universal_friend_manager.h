#pragma once
// The placeholder pictures of friends' photos, set in the scene: the network's default avatar, the
// picture shown while a photo downloads, a blank avatar, one that invites to add a friend and one
// with a question mark. Every friend cell and card that shows a photo puts them on its picture.
#include <string>

#include "engine/object.h"
#include "engine/templates.h"

namespace eng::ui {
class Texture;
}

namespace sky {

class UniversalFriendManager : public eng::Component {
  SKY_COMPONENT(UniversalFriendManager)

 public:
  enum class stateIcon { DEFAULTFBICON = 0, DOWNLOADING = 1, DEFAULT = 2 };
  enum class additionalState { QUESTIONMARK = 0, ADDICON = 1, NONE = 2 };

  // The scene's manager, or null when the scene has none.
  static UniversalFriendManager* instance();

  // Picture resource paths.
  std::string defaultFBSprite;
  std::string downloadingSprite;
  std::string defaultSprite;
  std::string defaultAddSprite;
  std::string defaultQuestionMark;

  // The picture of STATE (of ADDSTATE for DEFAULT) becomes PHOTO's picture; any other value none.
  void SetPhoto(eng::ui::Texture* photo, stateIcon state, additionalState addState) const;
  // The picture of ADDSTATE as DEFAULT shows it; "" for any other value.
  const std::string& GetAdditionalTexture(additionalState addState) const;
  // The picture path of STATE and ADDSTATE; "" when none.
  const std::string& PictureOf(stateIcon state, additionalState addState) const;

  void VisitFields(eng::FieldVisitor& v) override;
};

// The same pictures held statically; nothing sets or calls them.
class UniversalFriendItem {
 public:
  static inline std::string defaultFBSprite, downloadingSprite, defaultSprite, defaultAddSprite, defaultQuestionMark;
  static void SetTextures(std::string fb, std::string downloading, std::string blank, std::string add,
                          std::string question);
  static const std::string& GetAdditionalTexture(UniversalFriendManager::additionalState addState);
  static void SetPhoto(eng::ui::Texture* photo, UniversalFriendManager::stateIcon state,
                       UniversalFriendManager::additionalState addState);
};

}  // namespace sky
