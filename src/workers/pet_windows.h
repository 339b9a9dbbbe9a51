#pragma once
// The pet's window (its joy, a feed and a play button) and the window of one of its toys or foods
// (its name, a description, the uses left, its picture and its pet's). Feed and play close the
// window before they run the pet's callback, so what the callback opens has no pet window behind it.
#include <functional>
#include <string>

#include "ui/window.h"

namespace eng::ui {
class Label;
class Sprite;
}  // namespace eng::ui

namespace sky {

class PetWindow : public Window {
  SKY_COMPONENT(PetWindow)
 public:
  static constexpr const char* kTemplateName = "PetWindow";
  static PetWindow* instance();

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* joyLabel = nullptr;
  eng::ui::Label* feedLabel = nullptr;
  eng::ui::Label* playLabel = nullptr;
  eng::ui::Label* feedCaption = nullptr;
  eng::ui::Label* playCaption = nullptr;
  eng::ui::Sprite* petSprite = nullptr;
  eng::GameObject* feedButton = nullptr;
  eng::GameObject* playButton = nullptr;
  eng::GameObject* closeButton = nullptr;
  std::function<void()> onPlay, onFeed;

  // The pet PETSID at JOY; its first toy TOY and first food FOOD (their "count" on the buttons).
  void Init(int joy, int petSid, const std::string& toy, const std::string& food, std::function<void()> play,
            std::function<void()> feed);
  void Feed();
  void Play();

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

class PetToyFoodWindow : public Window {
  SKY_COMPONENT(PetToyFoodWindow)
 public:
  static constexpr const char* kTemplateName = "PetToyFoodWindow";
  static PetToyFoodWindow* instance();

  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::ui::Label* usesLabel = nullptr;
  eng::ui::Sprite* itemSprite = nullptr;
  eng::ui::Sprite* petSprite = nullptr;
  eng::GameObject* okButton = nullptr;

  // Pictures by item id (the goods' pictures).
  void Init(const std::string& title, const std::string& description, int usesLeft, const std::string& itemSid,
            const std::string& petSid);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;

 protected:
  void OnShown() override;
  void OnHidden() override;
};

}  // namespace sky
