#pragma once
// The window of a floors tower while its levels fill: the tower's level pictures (the filled ones
// whole, the current one fading in with its progress), the bar of the level's points, one item per
// material of the set (find, buy one piece for gems, put one piece in) and the two fills: the
// exchange once every material is in, and the fill bought for the level's gems.
#include <boost/json/fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "kick_buildings/bfloors.h"
#include "ui/window.h"

namespace eng {
class ParticleEmitter;
}
namespace eng::ui {
class Label;
class Sprite;
class Texture;
}  // namespace eng::ui

namespace sky {

class BFloorsWindow;

class BFloorsItem : public eng::Component {
  SKY_COMPONENT(BFloorsItem)
 public:
  // Shown when the material is in; the price of a piece whose "price" cannot be read.
  static constexpr int kUnreadablePrice = 7;
  static constexpr eng::Vec3 kParticleHome{-6, 34, 0};
  static constexpr float kParticleSeconds = 2.5f;

  eng::GameObject* findButton = nullptr;
  eng::GameObject* addButton = nullptr;
  eng::GameObject* buyButton = nullptr;
  eng::GameObject* completeGO = nullptr;
  eng::GameObject* particleGO = nullptr;
  eng::ui::Label* title = nullptr;
  eng::ui::Label* findButtonLabel = nullptr;
  eng::ui::Label* addButtonLabel = nullptr;
  eng::ui::Label* buyButtonLabel = nullptr;
  eng::ui::Label* buyButtonPriceLabel = nullptr;
  eng::ui::Sprite* itemSprite = nullptr;
  const boost::json::value* data = nullptr;  // "storage".<sid>
  int priceCount = 0;
  int sid = 0;
  BFloorsWindow* window = nullptr;
  eng::Vec3 particleTravelPath{};

  void Initialization(int materialSid, bool isAlreadyAdd, BFloorsWindow* owner);
  void UpdateElements(bool isAlreadyAdd);
  // 1: the particle flies to the tower's picture; 0: it is back home.
  void SetParticleState(int state);
  void FindButtonPress();
  void BuyButtonPress();
  void AddButtonPress();
  // The first entry of the material's "price", when it reads as a whole number.
  static std::optional<int> FirstPrice(const boost::json::value* material);

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
};

class BFloorsWindow : public Window {
  SKY_COMPONENT(BFloorsWindow)
 public:
  static constexpr const char* kPictureFolder = "BigSprites/BFloors/";
  static constexpr float kPictureSize = 350;
  static constexpr eng::Vec3 kLevelPictureAt{0, 38, 0};
  static constexpr eng::Vec3 kBasePictureAt{5.8f, 56.21f, 0};
  static constexpr float kEffectSeconds = 0.85f;

  eng::ui::Label* title = nullptr;
  eng::ui::Label* fillCountLabel = nullptr;
  eng::ui::Label* exchangeButtonLabel = nullptr;
  eng::GameObject* exchangeButtongGO = nullptr;
  eng::ui::Label* rubyExchangeButtonLabel = nullptr;
  eng::ui::Label* rubyExchangePriceLabel = nullptr;
  eng::ui::Label* stateLabel = nullptr;
  eng::ui::Sprite* fillSprite = nullptr;
  eng::Handle<BFloors> curUnit;
  std::vector<BFloorsItem*> materialsItems;
  eng::GameObject* spriteAnchor = nullptr;
  std::vector<eng::ui::Texture*> itemSprites;
  eng::ui::Texture* baseSprite = nullptr;
  std::vector<std::string> spritesForLoad;  // the level pictures, then the base
  eng::ParticleEmitter* particle = nullptr;
  // The buttons the template binds.
  eng::GameObject* rubyExchangeButton = nullptr;
  eng::GameObject* helpButton = nullptr;
  eng::GameObject* tipButton = nullptr;
  eng::GameObject* closeButton = nullptr;

  using Window::Initialization;
  void Initialization(BFloors* unit);

  void CompleteWithEffect();
  void CompleteAll();
  void BuyAll();
  void HelpButtonPress();
  void OpenTipWindow();
  void Find(const std::string& materialSid);
  void BuyConcreteItem(const std::string& materialSid);
  void AddConcreteItem(const std::string& materialSid);
  void UpdateAllMaterialItems();
  void UpdateConcreteMaterialItem(const std::string& materialSid);
  void UpdateButtons();
  void UpdateProgressBar();
  void UpdateStateText();
  // The current level's progress, 0 to 1: (capacity - previous) / (need - previous).
  float LevelFraction() const;
  bool IsAdded(int materialSid) const;

  void CloseWindow() override;
  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  void OnShown() override;
  void OnHidden() override;

 private:
  void CreateItems();
  void LoadItemSprite();
  void UpdateFillSprite();
  void GetLocales();
  void ClearPictures();
  eng::Routine CompleteWithEffectCoro();
  // A picture of this tower's folder among the built-in pictures; "" (logged) when there is none.
  std::string KnownPicture(const std::string& name) const;
  eng::ui::Texture* AddPicture(const std::string& path, int depth, eng::Vec3 at);

  eng::EventToken stockToken_ = 0;
};

}  // namespace sky
