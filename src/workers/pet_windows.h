#pragma once
// The pet's window (its picture, name and joy bar, a feed, a play and a help button) and the window of
// one of its toys or foods (its name, a description, the uses left, its picture and its pet's). Feed
// and play close the window before they run the pet's callback, so what the callback opens has no pet
// window behind it.
#include <functional>
#include <string>

#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class Pet;

class PetWindow : public Window {
  SKY_COMPONENT(PetWindow)
 public:
  static constexpr const char* kTemplateName = "PetWindow";
  static PetWindow* instance();

  eng::ui::Sprite* petSprite = nullptr;
  eng::ui::Sprite* progressBarSprite = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* feedLabel = nullptr;
  eng::ui::Label* playLabel = nullptr;
  eng::ui::Label* progressBarLabel = nullptr;
  eng::ui::Label* countLabel = nullptr;
  eng::ui::Label* playDescriptionLabel = nullptr;
  eng::ui::Label* feedDescriptionLabel = nullptr;
  eng::GameObject* feedShine = nullptr;
  eng::GameObject* playShine = nullptr;
  int constHappiness = 0;
  std::function<void()> OnPlayButtonClick, OnFeedButtonClick;
  int petSid = 0;
  eng::GameObject* feedButton = nullptr;
  eng::GameObject* playButton = nullptr;
  eng::GameObject* helpButton = nullptr;
  eng::GameObject* closeButton = nullptr;

  // The pet PETSID at joy PROGRESSBARVALUE; its first toy TOYSID and first food FOODSID.
  void Init(int progressBarValue, int petSid, const std::string& toySid, const std::string& foodSid,
            std::function<void()> onPlay, std::function<void()> onFeed);
  // The bar and its count; a CURPET other than the picked pet changes nothing.
  void UpdateProgressBar(int happiness, const Pet* curPet);
  // Quest 502 open lights the feed button, else quest 506 the play button.
  void CheckButtonShine();
  void FeedClick();
  void PlayClick();
  void HelpClick();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

class PetToyFoodWindow : public Window {
  SKY_COMPONENT(PetToyFoodWindow)
 public:
  static constexpr const char* kTemplateName = "PetToyFoodWindow";
  static PetToyFoodWindow* instance();

  eng::ui::Label* okButtonLabel = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::ui::Label* leftCountLabel = nullptr;
  eng::ui::Sprite* foodToySprite = nullptr;
  eng::ui::Sprite* foodToyTargetSprite = nullptr;
  eng::GameObject* okButton = nullptr;

  // TITLE is a text key; the pictures are the goods' of ITEMSID and PETSID.
  void Init(const std::string& title, const std::string& description, int leftCount, const std::string& itemSid,
            const std::string& petSid);
  // Fits a picture as the window's two are fitted (nothing calls it).
  static void MakeCuteSprite(eng::ui::Sprite* spritForCute);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace sky
