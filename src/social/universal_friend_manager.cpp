/*
 * Chooses the placeholder picture for a friend's photo and puts it on a texture. The scene
 * component and the static holder keep separate sets of five paths, but both go through the same
 * two helpers: one turns a state pair into a path, the other loads that path or releases the
 * texture. The paths must be filled in before a photo is set, since an empty path clears the
 * picture.
 */
#include "social/universal_friend_manager.h"

#include <utility>

#include "engine/singleton.h"
#include "engine/ui/sprite.h"

namespace sky {

namespace {

// Lives as long as the program, so a reference to it can be returned when no picture fits.
const std::string kNoPicture;

using State = UniversalFriendManager::stateIcon;
using AddState = UniversalFriendManager::additionalState;

// The one rule of both holders: which of the five pictures a state shows.
const std::string& pictureFor(State state, AddState addState, const std::string& fb, const std::string& downloading,
                              const std::string& blank, const std::string& add, const std::string& question) {
  // The additional state counts only for DEFAULT. Neither switch has a default label, so an
  // out-of-range value of either enum drops through to the empty path at the end; a case added
  // after DEFAULT would catch the unknown additional states instead.
  switch (state) {
    case State::DEFAULTFBICON:
      return fb;
    case State::DOWNLOADING:
      return downloading;
    case State::DEFAULT:
      switch (addState) {
        case AddState::QUESTIONMARK:
          return question;
        case AddState::ADDICON:
          return add;
        case AddState::NONE:
          return blank;
      }
  }
  return kNoPicture;
}

// A null photo is ignored. An empty path releases the texture, so a cell does not go on showing
// its previous picture.
void showPicture(eng::ui::Texture* photo, const std::string& picture) {
  if (!photo) return;
  if (picture.empty())
    photo->Release();
  else
    photo->Load(picture);
}

}  // namespace

UniversalFriendManager* UniversalFriendManager::instance() { return eng::SceneInstance<UniversalFriendManager>::Get(); }

const std::string& UniversalFriendManager::PictureOf(stateIcon state, additionalState addState) const {
  return pictureFor(state, addState, defaultFBSprite, downloadingSprite, defaultSprite, defaultAddSprite,
                    defaultQuestionMark);
}

void UniversalFriendManager::SetPhoto(eng::ui::Texture* photo, stateIcon state, additionalState addState) const {
  showPicture(photo, PictureOf(state, addState));
}

const std::string& UniversalFriendManager::GetAdditionalTexture(additionalState addState) const {
  return PictureOf(stateIcon::DEFAULT, addState);
}

void UniversalFriendManager::VisitFields(eng::FieldVisitor& v) {
  v.Field("defaultFBSprite", defaultFBSprite);
  v.Field("downloadingSprite", downloadingSprite);
  v.Field("defaultSprite", defaultSprite);
  v.Field("defaultAddSprite", defaultAddSprite);
  v.Field("defaultQuestionMark", defaultQuestionMark);
}

void UniversalFriendItem::SetTextures(std::string fb, std::string downloading, std::string blank, std::string add,
                                      std::string question) {
  defaultFBSprite = std::move(fb);
  downloadingSprite = std::move(downloading);
  defaultSprite = std::move(blank);
  defaultAddSprite = std::move(add);
  defaultQuestionMark = std::move(question);
}

// The reference leads to the static string itself, so a later SetTextures changes what it reads.
const std::string& UniversalFriendItem::GetAdditionalTexture(AddState addState) {
  return pictureFor(State::DEFAULT, addState, defaultFBSprite, downloadingSprite, defaultSprite, defaultAddSprite,
                    defaultQuestionMark);
}

void UniversalFriendItem::SetPhoto(eng::ui::Texture* photo, State state, AddState addState) {
  showPicture(photo, pictureFor(state, addState, defaultFBSprite, downloadingSprite, defaultSprite, defaultAddSprite,
                                defaultQuestionMark));
}

}  // namespace sky
