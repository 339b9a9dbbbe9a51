#pragma once
// The character panels: single offers in a look of their own (a big character or chest picture,
// fixed texts, the offer's countdown) shown inside the promo window in place of its cards. Each
// panel's offer id is a setting of the promo window's template; the window shows the panel whose id
// is the offer's. A panel loads its picture at every showing and frees it when hidden; when its offer
// runs out it has the offers re-evaluated and closes the promo window.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "offers/offer_cards.h"
#include "offers/promo_window.h"

namespace eng::ui {
class Label;
class Texture;
}  // namespace eng::ui

namespace sky {

class ClickTipOnCollider;

class CharacterPanel : public eng::Component {
 public:
  enum class Countdown { None, Hours, Days };
  // Where a fixed text comes from: a language key, or an item's configuration title or description
  // (shown as the configuration has it).
  enum class Source { Lang, StorageTitle, StorageDescription };
  struct Text {
    eng::ui::Label* CharacterPanel::*label;
    const char* key;  // the language key, or the item id
    Source source = Source::Lang;
  };
  // The item tips of the chest panels: the item and, when named, the sprite shown (else the item's).
  struct Tip {
    int sid;
    const char* sprite;
  };
  struct Look {
    const char* picture;  // "" for none
    offer_cards::BigPictureSize size;
    float length;
    Countdown countdown;
    std::vector<Text> firstFrameTexts;
    std::vector<Text> everyShowingTexts;
    std::vector<Tip> tips;  // set up at every showing
  };
  static constexpr const char* kTimeKey = "flash:1393581955601";
  static constexpr const char* kOfferKey = "flash:1382952379793";
  static constexpr const char* kDescriptionKey = "flash:1406900643082";

  std::string actionId;
  std::int32_t leftTime = 0;
  eng::ui::Label* timerTitle = nullptr;
  eng::ui::Label* timer = nullptr;
  eng::ui::Label* titleLabel = nullptr;
  eng::ui::Label* subTitleLabel = nullptr;
  eng::ui::Label* descriptionLabel = nullptr;
  eng::ui::Label* chestName = nullptr;
  eng::ui::Label* ribbonDescription = nullptr;
  eng::ui::Label* starDescription = nullptr;
  eng::ui::Label* star1Description = nullptr;
  eng::ui::Label* star2Description = nullptr;
  eng::ui::Label* star3Description = nullptr;
  eng::ui::Label* star4Description = nullptr;
  eng::ui::Label* star5Description = nullptr;
  eng::ui::Label* additionalDescription = nullptr;
  // The panel's picture widget (each panel names it its own way) and the picture of this showing.
  eng::ui::Texture* picture = nullptr;
  std::string loadedSprite;
  std::vector<ClickTipOnCollider*> clickTip;

  virtual const Look& look() const = 0;
  // Recomputes the time left from the offer's start and (re)starts the countdown.
  void SetTimer();
  // The countdown's text of SECONDS in this panel's format.
  std::string TimeText(std::int32_t seconds) const;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 protected:
  // The fields every panel has, under the name its template gives its picture widget.
  void VisitCommon(eng::FieldVisitor& v, const char* pictureField);
  // Those of the gift sales (the pig, the sheep): a picture, a description and the good's own.
  void VisitGiftPanel(eng::FieldVisitor& v);

 private:
  void SetTexts(const std::vector<Text>& texts);
  void SetTips();
  eng::Routine Check();
  eng::RoutineHandle check_;
};

// A panel the promo window hosts by its offer id.
class HostedCharacterPanel : public CharacterPanel, public IUniqueWindowId {
 public:
  std::string GetId() const override { return actionId; }
  eng::GameObject* GetUniqueWindowGo() override { return gameObject(); }
};

#define SKY_CHARACTER_PANEL(Name, Base)                  \
  class Name : public Base {                             \
    SKY_COMPONENT(Name)                                  \
   public:                                               \
    static const Look& Table();                          \
    const Look& look() const override { return Table(); } \
    void VisitFields(eng::FieldVisitor& v) override;     \
  };

SKY_CHARACTER_PANEL(ValentineWindow, HostedCharacterPanel)
SKY_CHARACTER_PANEL(DragonWindow, HostedCharacterPanel)
SKY_CHARACTER_PANEL(ZerozazuWindow, HostedCharacterPanel)
SKY_CHARACTER_PANEL(NewYearChestWindow, HostedCharacterPanel)
SKY_CHARACTER_PANEL(MarlouWindow, HostedCharacterPanel)
SKY_CHARACTER_PANEL(SpringChestWindow, HostedCharacterPanel)
SKY_CHARACTER_PANEL(CaracalWindow, HostedCharacterPanel)
SKY_CHARACTER_PANEL(SalePigWindow, HostedCharacterPanel)
SKY_CHARACTER_PANEL(SaleSheepWindow, HostedCharacterPanel)
// Has no offer id: the promo window never chooses it.
SKY_CHARACTER_PANEL(UnicornWindow, CharacterPanel)

#undef SKY_CHARACTER_PANEL

void RegisterCharacterPanelComponents();

}  // namespace sky
